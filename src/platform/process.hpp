#pragma once
// Starting the game as a child process, and asking whether it has ended.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "platform/environment.hpp"
#include "platform/native_handle.hpp"

namespace vexmoor::platform {

// The file that receives the child's standard output and error, open for writing.
// Closed when the last copy goes away (after the child has its own handles).
class LogFile {
 public:
  enum class Start {
    empty,  // created or emptied
    // Created or kept; every write of anyone holding it lands at its end, so a child
    // still writing to it from an earlier start loses nothing and overwrites nothing.
    append,
  };
  // The file is the user's alone; the failure is the system's sentence.
  static Result<LogFile> open(const std::filesystem::path& path, Start start = Start::empty);
  FileHandle handle() const { return handle_ ? handle_->native : kNoFile; }
  // Writes all of `text` (at the end, for an appending file).
  Status write(std::string_view text) const;

 private:
  struct Handle {
    FileHandle native;
    ~Handle();
  };
  std::shared_ptr<Handle> handle_;
};

struct SpawnRequest {
  std::filesystem::path program;
  // Arguments after the program name.
  std::vector<std::string> args;
  std::filesystem::path working_folder;
  // Applied in order to a copy of this process's environment.
  std::vector<EnvChange> env;
};

// A started child. Copies share one record of the exit, so whoever asks first
// (the watcher or the "is it running" check) does not take the answer from the other.
struct ChildProcess {
  ChildProcess() = default;
  // A process already running: on Windows it is opened by its id, and answers only
  // while the system lets this process open it.
  explicit ChildProcess(int pid);
#if defined(_WIN32)
  // Takes over a handle of a process this one started.
  ChildProcess(int pid, FileHandle process);
#endif

  int pid = -1;

  // Without waiting: nothing while the child runs, its exit code once it ended
  // (128 + N when killed by signal N; on Windows codes of 2^31 and above come out
  // negative). Fails when the system cannot tell.
  Result<std::optional<int>> try_exit_code() const;
  // A failed question counts as not running.
  bool running() const;
  // Reaps the child on a thread of its own once it ends, for a child nobody watches
  // any more, so it does not linger as a zombie.
  void reap_in_background() const;
  // Whether the running child has a library of that file name loaded. False when it
  // has not, has ended, or the system cannot tell.
  bool loaded_library(std::string_view file_name) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The library a Java virtual machine lives in: the Java launcher loads it only after it
// has read its argument files.
#if defined(_WIN32)
inline constexpr std::string_view kJavaVmLibrary = "jvm.dll";
#else
inline constexpr std::string_view kJavaVmLibrary = "libjvm.so";
#endif

// UTF-8 text as bytes a program reads as its arguments: unchanged here; on Windows in
// the ANSI code page, which Java reads its command line and argument files in.
std::string argument_file_bytes(std::string_view utf8);

// Starts the program with standard input from the null device and standard output
// and error into `log`. The failure is the system's sentence.
Result<ChildProcess> spawn_process(const SpawnRequest& request, const LogFile& log);

}  // namespace vexmoor::platform
