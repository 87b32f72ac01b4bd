#pragma once
// The game's secrets (its launch token, the trust store's password) reach its Java through
// an argument file ("java @file") instead of its command line or JAVA_TOOL_OPTIONS: any
// user of the computer can read a command line, and Java prints the tool options it picks
// up into the game's log. The file is the user's alone and lives only until the game's
// Java has read it.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/process.hpp"

namespace vexmoor::game {

// The launcher home's folder for the files, the user's alone.
inline constexpr std::string_view kArgumentFolder = "game-args";
// A game that has not read its file by then never will; nor may it linger.
inline constexpr std::chrono::seconds kArgumentFileLifetime{60};

// One argument as the Java launcher's argument-file reader gives it back unchanged:
// always in double quotes, with backslash escapes for what the reader would otherwise
// take as the end of the argument or an escape of its own.
std::string java_argfile_quote(std::string_view arg);
// The whole file: one quoted argument a line.
std::string java_argfile_text(const std::vector<std::string>& args);

class ArgumentFile : public std::enable_shared_from_this<ArgumentFile> {
 public:
  using Clock = std::chrono::steady_clock;

  // Writes `args` into a new file of the home's argument folder (made the user's alone,
  // also when it was found wider). The failure is the system's sentence.
  static Result<std::shared_ptr<ArgumentFile>> write(const std::filesystem::path& home,
                                                     const std::vector<std::string>& args);
  ArgumentFile(const ArgumentFile&) = delete;
  ArgumentFile& operator=(const ArgumentFile&) = delete;
  // Whoever lets go of it last takes the file along: a start that failed leaves none.
  ~ArgumentFile();

  const std::filesystem::path& path() const { return path_; }
  bool removed() const { return removed_; }
  void remove();

  // One look from the game's watcher: removes the file once the game's Java has loaded
  // its virtual machine (it reads its argument files before that), once the game has
  // ended, or once the file's lifetime is over. True when the file is gone.
  bool settle(const platform::ChildProcess& game, bool ended, Clock::time_point now = Clock::now());

  // Names the game the file is for, so that a launcher that closes while the file is
  // still there takes it along when that game has read it or ended (the watcher, whose
  // thread ends with the launcher, would have).
  void belongs_to(const platform::ChildProcess& game);

 private:
  ArgumentFile(std::filesystem::path path, Clock::time_point deadline)
      : path_(std::move(path)), deadline_(deadline) {}

  std::filesystem::path path_;
  Clock::time_point deadline_;
  std::atomic<bool> removed_ = false;
};

// Removes the files that launchers which ended too early left behind: any older than a
// file's lifetime is of no use to a game any more.
void sweep_argument_folder(const std::filesystem::path& home);

}  // namespace vexmoor::game
