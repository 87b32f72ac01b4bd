#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/files.hpp"
#include "base/output_file.hpp"
#include "base/system_files.hpp"

namespace vexmoor::files {
namespace {

// A closed file answers as a closed descriptor would.
constexpr DWORD kNotOpen = ERROR_INVALID_HANDLE;

std::string last_error_text() { return os_error(system::last_windows_error()); }

std::string not_open_text() {
  return os_error(std::error_code(static_cast<int>(kNotOpen), std::system_category()));
}

DWORD disposition(OutputFile::Mode mode) {
  switch (mode) {
    // Opened, then emptied: CREATE_ALWAYS would refuse a hidden file the player kept.
    case OutputFile::Mode::replace: return OPEN_ALWAYS;
    case OutputFile::Mode::append: return OPEN_EXISTING;
    case OutputFile::Mode::extend: return OPEN_ALWAYS;
    // Fails on any name already there, a link included.
    case OutputFile::Mode::create_new: return CREATE_NEW;
  }
  return OPEN_EXISTING;
}

}  // namespace

// Windows has no mode bits (a new file takes its folder's access rules), so `perms` is
// not used.
Result<OutputFile> OutputFile::open(const std::filesystem::path& path, Mode mode, unsigned) {
  // Others may read the file while it is written (a download's check follows it), and
  // rename or delete it, as on other systems.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(last_error_text());
  OutputFile out(file);
  BOOL placed = TRUE;
  if (mode == Mode::replace)
    placed = ::SetEndOfFile(file);
  else if (mode == Mode::append || mode == Mode::extend)
    placed = ::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END);
  if (!placed) return fail(last_error_text());
  return out;
}

Status OutputFile::write(std::string_view bytes) {
  if (handle_ == kClosed) return fail(not_open_text());
  while (!bytes.empty()) {
    // WriteFile takes at most 4 GiB less one per call.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD n = 0;
    if (!::WriteFile(handle_, bytes.data(), want, &n, nullptr)) return fail(last_error_text());
    bytes.remove_prefix(n);
    end_ += n;
  }
  return ok();
}

// Windows has no call that starts writing a range back without waiting for it
// (base/write_back_windows.cpp); the flush of the finished file or tree writes it all.
void OutputFile::write_behind(uint64_t) {}

// Left to the system, as before: its own allocation, untried here against NTFS.
void OutputFile::reserve(uint64_t) {}

Status OutputFile::set_permissions(unsigned) {
  if (handle_ == kClosed) return fail(not_open_text());
  return ok();
}

Status OutputFile::sync() {
  if (handle_ == kClosed) return fail(not_open_text());
  if (!::FlushFileBuffers(handle_)) return fail(last_error_text());
  return ok();
}

Status OutputFile::close() {
  if (handle_ == kClosed) return ok();
  if (!::CloseHandle(std::exchange(handle_, kClosed))) return fail(last_error_text());
  return ok();
}

}  // namespace vexmoor::files
