// Known folders, the browser, and which errors mean "the file is in use".

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/environment.hpp"
#include "platform/platform.hpp"
#include "platform/windows/win_text.hpp"

namespace vexmoor::platform {
namespace {

std::optional<fs::path> known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  HRESULT hr = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
  std::optional<fs::path> out;
  if (SUCCEEDED(hr) && path && *path) out = fs::path(path);
  ::CoTaskMemFree(path);
  return out;
}

bool is_web_address(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

std::vector<std::string> java_executable_names() {
  return {"javaw.exe", "java.exe"};
}

std::optional<fs::path> profile_folder() {
  return known_folder(FOLDERID_Profile);
}

std::optional<fs::path> local_data_folder() {
  return known_folder(FOLDERID_LocalAppData);
}

std::optional<fs::path> program_files_folder() {
  // The variable first: it is what a 64-bit process of the user's session was given.
  if (auto named = environment_value("ProgramFiles"); named && !named->empty())
    return fs::path(win::wide(*named));
  return known_folder(FOLDERID_ProgramFiles);
}

std::optional<fs::path> user_programs_folder() {
  // FOLDERID_UserProgramFiles is this folder, but not every system answers for it.
  if (auto programs = known_folder(FOLDERID_UserProgramFiles)) return programs;
  if (auto local = local_data_folder()) return *local / L"Programs";
  return std::nullopt;
}

Status open_url(const std::string& url) {
  // ShellExecute would as gladly start a program named by the text: web addresses only.
  if (!is_web_address(url)) return fail("Only web addresses can be opened.");
  HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring target = win::wide(url);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Done before the call returns: the command-line front end may exit right after.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWNORMAL;
  BOOL opened = ::ShellExecuteExW(&info);
  DWORD err = opened ? 0 : ::GetLastError();
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (!opened) return fail(win::system_message(err));
  return ok();
}

bool is_file_in_use_error(int err) {
  return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
         err == ERROR_LOCK_VIOLATION;
}

std::optional<std::string> environment_value(std::string_view name) {
  std::wstring wname = win::wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n =
        ::GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return win::narrow(value);
    }
    value.resize(n);
  }
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> out;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (!block) return out;
  for (const wchar_t* e = block; *e; e += std::wcslen(e) + 1) out.push_back(win::narrow(e));
  ::FreeEnvironmentStringsW(block);
  return out;
}

std::tm local_time(std::time_t when) {
  std::tm out{};
  localtime_s(&out, &when);
  return out;
}

}  // namespace vexmoor::platform
