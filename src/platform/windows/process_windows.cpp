// The game as a child process: CreateProcessW with only the log and the null device
// handed down, and exit questions on the handle kept from the start.

#include <mutex>

#include "base/utf8_path.hpp"
#include "platform/command_line.hpp"
#include "platform/process.hpp"
#include "platform/windows/win_text.hpp"
// After windows.h (through win_text.hpp), which it needs.
#include <tlhelp32.h>

namespace vexmoor::platform {
namespace {

using win::UniqueHandle;

// Inheritable handles exist only while one start runs, so no other start takes them.
std::mutex start_mutex;

// "NAME=value\0...\0\0", sorted as the system expects.
std::wstring environment_block(const std::vector<std::string>& entries) {
  std::wstring block;
  for (const auto& entry : block_order(entries)) {
    if (entry.empty()) continue;
    block += win::wide(entry);
    block += L'\0';
  }
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

UniqueHandle inheritable_copy(HANDLE h) {
  HANDLE copy = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
    return {};
  return UniqueHandle(copy);
}

UniqueHandle open_null_input() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return UniqueHandle(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The attribute list that limits inheritance to `handles`.
class HandleList {
 public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~HandleList() {
    if (list_) ::DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

LogFile::Handle::~Handle() {
  if (native) ::CloseHandle(native);
}

Result<LogFile> LogFile::open(const std::filesystem::path& path, Start start) {
  // Append access alone (no FILE_WRITE_DATA) makes the system put every write at the
  // end, for the child's inherited copy too; another game holding the file shares it.
  const bool append = start == Start::append;
  const DWORD access = append ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_WRITE;
  // Not inheritable: the start hands the child a copy of its own.
  HANDLE h =
      ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(win::last_error_message());
  LogFile log;
  log.handle_ = std::shared_ptr<Handle>(new Handle{h});
  return log;
}

Status LogFile::write(std::string_view text) const {
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
      return fail(win::last_error_message());
    if (written == 0) return fail(win::system_message(ERROR_WRITE_FAULT));
    text.remove_prefix(written);
  }
  return ok();
}

struct ChildProcess::State {
  std::mutex mutex;
  UniqueHandle process;
  DWORD open_error = 0;
  std::optional<int> exit_code;
};

ChildProcess::ChildProcess(int pid_) : pid(pid_), state_(std::make_shared<State>()) {
  state_->process.reset(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                      static_cast<DWORD>(pid_)));
  if (!state_->process) state_->open_error = ::GetLastError();
}

ChildProcess::ChildProcess(int pid_, FileHandle process)
    : pid(pid_), state_(std::make_shared<State>()) {
  state_->process.reset(process);
}

Result<std::optional<int>> ChildProcess::try_exit_code() const {
  if (!state_) return fail("No process was started.");
  std::lock_guard lock(state_->mutex);
  if (state_->exit_code) return state_->exit_code;
  if (!state_->process) return fail(win::system_message(state_->open_error));
  // The exit code alone cannot tell: a process may end with STILL_ACTIVE (259) itself.
  DWORD waited = ::WaitForSingleObject(state_->process.get(), 0);
  if (waited == WAIT_TIMEOUT) return std::optional<int>{};
  if (waited != WAIT_OBJECT_0) return fail(win::last_error_message());
  DWORD code = 0;
  if (!::GetExitCodeProcess(state_->process.get(), &code)) return fail(win::last_error_message());
  // Codes of 2^31 and above (an NTSTATUS such as 0xC0000005) read as negative.
  state_->exit_code = static_cast<int>(static_cast<int32_t>(code));
  return state_->exit_code;
}

bool ChildProcess::running() const {
  auto exited = try_exit_code();
  return exited.ok() && !exited->has_value();
}

// Nothing lingers on Windows: the process object goes with the last copy's handle.
void ChildProcess::reap_in_background() const {}

bool ChildProcess::loaded_library(std::string_view file_name) const {
  if (!state_ || pid <= 0 || !running()) return false;
  UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, static_cast<DWORD>(pid)));
  if (!snapshot) return false;
  const std::wstring wanted = win::wide(file_name);
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL more = ::Module32FirstW(snapshot.get(), &module); more;
       more = ::Module32NextW(snapshot.get(), &module))
    if (::CompareStringOrdinal(module.szModule, -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL)
      return true;
  return false;
}

std::string argument_file_bytes(std::string_view utf8) {
  const std::wstring wide = win::wide(utf8);
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                          nullptr, nullptr);
  return out;
}

Result<ChildProcess> spawn_process(const SpawnRequest& request, const LogFile& log) {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::absolute(request.program, ec);
  if (ec) program = request.program;
  std::vector<std::string> words{files::utf8_of(program)};
  words.insert(words.end(), request.args.begin(), request.args.end());
  std::wstring command = win::wide(command_line(words));
  std::wstring env = environment_block(apply_env_changes(environment_entries(), request.env));
  std::wstring folder =
      request.working_folder.empty() ? std::wstring() : request.working_folder.wstring();

  std::lock_guard lock(start_mutex);
  UniqueHandle input = open_null_input();
  if (!input) return fail(win::last_error_message());
  UniqueHandle output = inheritable_copy(log.handle());
  if (!output) return fail(win::last_error_message());
  HandleList inherited({input.get(), output.get()});
  if (!inherited.get()) return fail(win::last_error_message());

  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof start;
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  start.StartupInfo.hStdInput = input.get();
  start.StartupInfo.hStdOutput = output.get();
  start.StartupInfo.hStdError = output.get();
  start.lpAttributeList = inherited.get();
  PROCESS_INFORMATION started{};
  const std::wstring application = program.wstring();
  if (!::CreateProcessW(
          application.c_str(), command.data(), nullptr, nullptr, TRUE,
          CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, env.data(),
          folder.empty() ? nullptr : folder.c_str(), &start.StartupInfo, &started))
    return fail(win::last_error_message());
  ::CloseHandle(started.hThread);
  return ChildProcess(static_cast<int>(started.dwProcessId), started.hProcess);
}

}  // namespace vexmoor::platform
