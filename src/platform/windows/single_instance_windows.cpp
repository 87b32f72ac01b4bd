// One launcher per user session: a named mutex of this session marks the running
// launcher, a named pipe that only this user may open carries a later start's arguments
// to it, and a lock on a file of the launcher home keeps launchers of other sessions off it.

// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/single_instance.hpp"
#include "platform/windows/win_text.hpp"

namespace vexmoor::platform {
namespace {

using Clock = std::chrono::steady_clock;
using win::UniqueHandle;

// How long a running launcher gives one later start to send its message.
constexpr std::chrono::milliseconds kReadLimit{5000};
constexpr size_t kMessageLimit = 256 * 1024;

// A launcher on its way out lets go of its home moments after its mutex.
constexpr std::chrono::milliseconds kHomeGrace{1000};

// "Local\\" is this session's namespace; pipes have one namespace for the whole machine,
// so the pipe's name carries the session too.
std::wstring mutex_name(const std::string& name) {
  return L"Local\\" + win::wide(name);
}
std::wstring pipe_name(const std::string& name) {
  DWORD session = 0;
  ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  return L"\\\\.\\pipe\\" + win::wide(name) + L"." + std::to_wstring(session);
}

DWORD remaining_ms(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<DWORD>(std::max<long long>(0, left));
}

std::wstring user_sid() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  UniqueHandle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<char> buffer(size);
  if (!size || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
    return {};
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
    return {};
  std::wstring sid = text;
  ::LocalFree(text);
  return sid;
}

// Waits for an overlapped operation on `h` until the deadline, or until `stop` is set.
// False when it did not complete (then it is cancelled).
bool finish(HANDLE h, OVERLAPPED& o, DWORD& moved, DWORD wait_ms, HANDLE stop = nullptr) {
  HANDLE events[2] = {o.hEvent, stop};
  DWORD got = ::WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, wait_ms);
  if (got != WAIT_OBJECT_0) {
    ::CancelIoEx(h, &o);
    ::GetOverlappedResult(h, &o, &moved, TRUE);
    return false;
  }
  return ::GetOverlappedResult(h, &o, &moved, FALSE) != 0;
}

enum class Read { line, silent, hung_up };

Read read_line(HANDLE pipe, std::string& out, Clock::time_point deadline) {
  char buffer[4096];
  UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  while (out.find('\n') == std::string::npos) {
    OVERLAPPED o{};
    o.hEvent = event.get();
    DWORD n = 0;
    if (!::ReadFile(pipe, buffer, sizeof buffer, &n, &o)) {
      DWORD err = ::GetLastError();
      if (err == ERROR_MORE_DATA) {
        ::GetOverlappedResult(pipe, &o, &n, FALSE);
      } else if (err != ERROR_IO_PENDING) {
        return Read::hung_up;
      } else if (!finish(pipe, o, n, remaining_ms(deadline))) {
        DWORD why = ::GetLastError();
        if (why == ERROR_MORE_DATA) continue;
        return Clock::now() >= deadline ? Read::silent : Read::hung_up;
      }
    }
    if (n == 0) return Read::hung_up;
    out.append(buffer, n);
    if (out.size() > kMessageLimit) return Read::hung_up;
  }
  out.resize(out.find('\n'));
  return Read::line;
}

bool write_all(HANDLE pipe, std::string_view data, Clock::time_point deadline) {
  UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  while (!data.empty()) {
    OVERLAPPED o{};
    o.hEvent = event.get();
    DWORD n = 0;
    if (!::WriteFile(pipe, data.data(), static_cast<DWORD>(data.size()), &n, &o)) {
      if (::GetLastError() != ERROR_IO_PENDING || !finish(pipe, o, n, remaining_ms(deadline)))
        return false;
    }
    if (n == 0) return false;
    data.remove_prefix(n);
  }
  return true;
}

// True when the process at the other end of `pipe` runs as this user.
bool same_user(HANDLE pipe, bool server_end) {
  ULONG pid = 0;
  BOOL known = server_end ? ::GetNamedPipeServerProcessId(pipe, &pid)
                          : ::GetNamedPipeClientProcessId(pipe, &pid);
  if (!known) return false;
  UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return false;
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(process.get(), TOKEN_QUERY, &raw)) return false;
  UniqueHandle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<char> buffer(size);
  if (!size || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
    return false;
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
    return false;
  bool same = user_sid() == text;
  ::LocalFree(text);
  return same;
}

enum class Hand { taken, no_holder, foreign_holder };

// Sends our start to the running launcher; `taken` also when it stays silent past the
// wait (a launcher runs either way). A pipe that is gone or hangs up before answering
// belongs to a launcher on its way out: `no_holder`, so the start tries the name again.
Hand hand_over(const std::string& name, const Handover& mine, Clock::time_point deadline) {
  const std::wstring path = pipe_name(name);
  UniqueHandle pipe;
  for (;;) {
    pipe.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                             nullptr));
    if (pipe) break;
    // Busy between two starts it serves: wait for its next turn, within our own wait.
    if (::GetLastError() != ERROR_PIPE_BUSY || Clock::now() >= deadline) return Hand::no_holder;
    ::WaitNamedPipeW(path.c_str(), std::max<DWORD>(1, remaining_ms(deadline)));
  }
  if (!same_user(pipe.get(), true)) return Hand::foreign_holder;
  std::string reply;
  const Read answer = write_all(pipe.get(), handover_line(mine), deadline)
                          ? read_line(pipe.get(), reply, deadline)
                          : Read::hung_up;
  return answer == Read::hung_up ? Hand::no_holder : Hand::taken;
}

// Owned by this user, full access for this user, nothing for anyone else.
class UserOnly {
 public:
  UserOnly() {
    const std::wstring sid = user_sid();
    const std::wstring sddl = L"O:" + sid + L"D:P(A;;GA;;;" + sid + L")";
    if (!sid.empty() && ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                               &descriptor_, nullptr))
      attributes_ = {sizeof attributes_, descriptor_, FALSE};
  }
  ~UserOnly() {
    if (descriptor_) ::LocalFree(descriptor_);
  }
  UserOnly(const UserOnly&) = delete;
  UserOnly& operator=(const UserOnly&) = delete;
  SECURITY_ATTRIBUTES* get() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// False when another user made the object first under our name, to stand in our way.
bool owned_by_this_user(HANDLE object) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
    return true;  // cannot tell: trust the name, as before
  wchar_t* text = nullptr;
  bool ours = true;
  if (owner && ::ConvertSidToStringSidW(owner, &text)) {
    ours = user_sid() == text;
    ::LocalFree(text);
  }
  ::LocalFree(descriptor);
  return ours;
}

// The home's lock: a byte of "launcher.lock", held through its handle until the guard goes.
enum class HomeLock { taken, held_elsewhere, impossible };

HomeLock lock_home(const std::filesystem::path& home, UniqueHandle& out) {
  UniqueHandle file(::CreateFileW((home / std::string(kHomeLock)).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return HomeLock::impossible;
  OVERLAPPED at{};
  if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? HomeLock::held_elsewhere : HomeLock::impossible;
  out = std::move(file);
  return HomeLock::taken;
}

// The pipe's only door: full access for this user, nothing for anyone else.
HANDLE open_pipe(const std::string& name) {
  UserOnly security;
  if (!security.get()) return nullptr;
  HANDLE pipe = ::CreateNamedPipeW(
      pipe_name(name).c_str(),
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096,
      0, security.get());
  return pipe == INVALID_HANDLE_VALUE ? nullptr : pipe;
}

}  // namespace

Result<std::filesystem::path> session_folder(const std::filesystem::path&) { return std::filesystem::path(); }

std::string instance_name(std::string_view app_id, std::string_view sid) {
  return std::string(app_id) + "." + std::string(sid);
}

GuardOutcome acquire_instance(const InstancePlace& place, const Handover& mine,
                              std::function<void(Handover)> on_handover,
                              std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  const std::string name = instance_name(place.name, win::narrow(user_sid()));
  const std::wstring lock_name = mutex_name(name);
  UserOnly security;
  UniqueHandle session;
  for (;;) {
    UniqueHandle lock(::CreateMutexW(security.get(), FALSE, lock_name.c_str()));
    const DWORD err = ::GetLastError();
    // Not ours to open: another user's object under our name. The home still holds.
    if (!lock) break;
    if (err != ERROR_ALREADY_EXISTS) {
      session = std::move(lock);
      break;
    }
    if (!owned_by_this_user(lock.get())) break;
    // Our handle would keep the holder's mutex alive after it ends.
    lock.reset();
    const Hand hand = hand_over(name, mine, deadline);
    if (hand == Hand::taken) return {nullptr, true, {}};
    if (hand == Hand::foreign_holder) break;
    if (Clock::now() >= deadline) return {nullptr, false, std::string(kNoAnswer)};
    ::Sleep(50);
  }

  // The home, whatever session the launcher on it runs in.
  UniqueHandle home;
  const auto home_until = std::min(deadline, Clock::now() + kHomeGrace);
  for (HomeLock got; !place.home.empty() && (got = lock_home(place.home, home)) != HomeLock::taken;) {
    if (got == HomeLock::impossible) break;
    if (Clock::now() >= home_until) return {nullptr, false, std::string(kHomeInUse)};
    ::Sleep(50);
  }

  if (!session && !home) return {};  // nothing could be made safe: the launcher runs unguarded
  // The mutex is the guard; a pipe someone else squats on only costs the hand-over.
  HANDLE pipe = session ? open_pipe(name) : nullptr;
  GuardOutcome out;
  out.guard.reset(new InstanceGuard(session.release(), pipe, home.release(), std::move(on_handover)));
  return out;
}

InstanceGuard::InstanceGuard(void* mutex, void* pipe, void* home_lock, std::function<void(Handover)> on_handover)
    : mutex_(mutex),
      pipe_(pipe),
      home_lock_(home_lock),
      stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      on_handover_(std::move(on_handover)) {
  if (pipe_ && stop_) thread_ = std::thread([this] { serve(); });
}

InstanceGuard::~InstanceGuard() {
  if (stop_) ::SetEvent(stop_);
  if (thread_.joinable()) thread_.join();
  if (pipe_) ::CloseHandle(pipe_);
  if (stop_) ::CloseHandle(stop_);
  if (mutex_) ::CloseHandle(mutex_);
  // Closing the file lets go of its lock.
  if (home_lock_) ::CloseHandle(home_lock_);
}

void InstanceGuard::serve() {
  UniqueHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  for (;;) {
    OVERLAPPED o{};
    o.hEvent = connected.get();
    bool ready = ::ConnectNamedPipe(pipe_, &o) != 0;
    if (!ready) {
      DWORD err = ::GetLastError();
      DWORD moved = 0;
      if (err == ERROR_PIPE_CONNECTED)
        ready = true;
      else if (err == ERROR_IO_PENDING)
        ready = finish(pipe_, o, moved, INFINITE, stop_);
      if (::WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return;
      if (!ready && err != ERROR_IO_PENDING && err != ERROR_NO_DATA) {
        ::Sleep(10);  // a failing pipe must not spin
        continue;
      }
    }
    std::string line;
    if (ready && same_user(pipe_, false) &&
        read_line(pipe_, line, Clock::now() + kReadLimit) == Read::line) {
      if (on_handover_) on_handover_(handover_of(line));
      write_all(pipe_, "ok\n", Clock::now() + kReadLimit);
      ::FlushFileBuffers(pipe_);
    }
    ::DisconnectNamedPipe(pipe_);
  }
}

}  // namespace vexmoor::platform
