#pragma once
// Everything tied to the operating system, kept in one place. Code above this
// layer takes these values as data, so tests can cover other platforms' lists.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vexmoor::platform {

namespace fs = std::filesystem;

#if defined(_WIN32)
inline constexpr std::string_view kPlatformName = "windows-x86_64";
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr std::string_view kPlatformName = "linux-x86_64";
inline constexpr char kPathListSeparator = ':';
#endif

// Java executables to look for in a runtime's bin folder, in order of preference.
std::vector<std::string> java_executable_names();

// The user's profile folder, when the system can tell it.
std::optional<fs::path> profile_folder();
// Per-user application data ($XDG_DATA_HOME, else ~/.local/share; on Windows the
// LocalAppData known folder).
std::optional<fs::path> local_data_folder();
// The folder that stands for "Program Files": /opt here; on Windows the folder named by
// the ProgramFiles variable, else the known folder.
std::optional<fs::path> program_files_folder();
// Where a per-user installation puts programs (~/.local/bin; %LOCALAPPDATA%\Programs).
std::optional<fs::path> user_programs_folder();

// Opens an address in the user's browser without waiting for it.
// The failure text says why no browser could be started.
Status open_url(const std::string& url);

// True when a rename failed because another process holds the file open: the errno
// value here, the GetLastError value on Windows.
bool is_file_in_use_error(int err);

// The local calendar time at `when`, in the system's own time zone.
std::tm local_time(std::time_t when);

}  // namespace vexmoor::platform
