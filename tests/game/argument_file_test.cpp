// The argument file: the user's alone, in a folder that is the user's alone, and gone
// once the game is done with it.

#include "game/argument_file.hpp"

#include <gtest/gtest.h>

#include "base/files.hpp"
#include "support/temp_dir.hpp"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vexmoor::game {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ArgumentFile, IsWrittenForTheUserAloneInAFolderOfTheirOwn) {
  // Also in a home with a space and non-ASCII letters, and a folder found open to all.
  TempDir home(" Zoë Łódź");
  fs::create_directory(home / "game-args");
  fs::permissions(home / "game-args", fs::perms::all, fs::perm_options::replace);
  auto file = ArgumentFile::write(home.path(), {"-Dvexmoor.launchtoken=t0k", "-Dx=a b"});
  ASSERT_TRUE(file) << file.error();
  const fs::path path = (*file)->path();
  EXPECT_EQ(path.parent_path(), home / "game-args");
  EXPECT_EQ(home.read("game-args/" + files::utf8_of(path.filename())),
            "\"-Dvexmoor.launchtoken=t0k\"\n\"-Dx=a b\"\n");
#if !defined(_WIN32)
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(home / "game-args").permissions(), fs::perms::owner_all);
#endif
  // Every game has a file of its own.
  auto second = ArgumentFile::write(home.path(), {"-Dy=1"});
  ASSERT_TRUE(second) << second.error();
  EXPECT_NE((*second)->path(), path);
  file->reset();
  EXPECT_FALSE(fs::exists(path)) << "the last owner takes the file along";
  EXPECT_TRUE(fs::exists((*second)->path()));
}

TEST(ArgumentFile, AFolderThatIsNotOneFailsWithTheSystemsSentence) {
  TempDir home;
  home.write("game-args", "a file where the folder goes");
  auto file = ArgumentFile::write(home.path(), {"-Dx=1"});
  ASSERT_FALSE(file);
  EXPECT_FALSE(file.error().empty());
}

TEST(ArgumentFile, GoesWhenTheGameEndedOrItsLifetimeIsOver) {
  struct Case {
    const char* name;
    bool ended;
    std::chrono::seconds later;
    bool gone;
  };
  const std::vector<Case> cases = {
      {"running, not read yet", false, std::chrono::seconds(0), false},
      {"running, just before the end of its lifetime", false,
       kArgumentFileLifetime - std::chrono::seconds(1), false},
      {"running, lifetime over", false, kArgumentFileLifetime, true},
      {"ended", true, std::chrono::seconds(0), true},
  };
  TempDir home;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = ArgumentFile::write(home.path(), {"-Dx=1"});
    ASSERT_TRUE(file) << file.error();
    // No process at all: it has loaded no Java; only the end or the clock count.
    const platform::ChildProcess game;
    EXPECT_EQ((*file)->settle(game, c.ended, ArgumentFile::Clock::now() + c.later), c.gone);
    EXPECT_EQ(fs::exists((*file)->path()), !c.gone);
    EXPECT_EQ((*file)->removed(), c.gone);
  }
}

#if !defined(_WIN32)
// A launcher closing while its game runs takes along the file of a game that is done with
// it, and leaves the one of a game that may still read it.
TEST(ArgumentFile, ALauncherThatExitsTakesAlongTheFilesOfGamesDoneWithThem) {
  TempDir home;
  const pid_t launcher = ::fork();
  ASSERT_GE(launcher, 0);
  if (launcher == 0) {
    // Held to the end, as the detached watchers hold theirs.
    auto* ended = new std::shared_ptr<ArgumentFile>(*ArgumentFile::write(home.path(), {"-Da=1"}));
    auto* unread = new std::shared_ptr<ArgumentFile>(*ArgumentFile::write(home.path(), {"-Db=2"}));
    (*ended)->belongs_to(platform::ChildProcess{});  // no process: it has ended
    // A game that runs and has loaded no Java.
    auto log = platform::LogFile::open(home / "client.log");
    auto game = platform::spawn_process({"/bin/sleep", {"30"}, home.path(), {}}, *log);
    if (!game) std::_Exit(3);
    home.write("game-pid", std::to_string(game->pid));
    (*unread)->belongs_to(*game);
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  ::kill(std::stoi(home.read("game-pid")), SIGKILL);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(home / "game-args"))
    left.push_back(files::read_all(entry.path()).value_or(""));
  EXPECT_EQ(left, std::vector<std::string>{"\"-Db=2\"\n"});
}
#endif

TEST(ArgumentFile, SweepRemovesOnlyFilesPastTheirLifetime) {
  TempDir home;
  auto fresh = ArgumentFile::write(home.path(), {"-Dx=1"});
  ASSERT_TRUE(fresh);
  home.write("game-args/1-0.args", "\"-Dvexmoor.launchtoken=left-by-a-crash\"\n");
  home.write("game-args/notes.txt", "not ours");
  const auto old =
      fs::file_time_type::clock::now() - kArgumentFileLifetime - std::chrono::seconds(5);
  fs::last_write_time(home / "game-args/1-0.args", old);
  fs::last_write_time(home / "game-args/notes.txt", old);
  sweep_argument_folder(home.path());
  EXPECT_FALSE(fs::exists(home / "game-args/1-0.args"));
  EXPECT_TRUE(fs::exists((*fresh)->path()));
  EXPECT_TRUE(fs::exists(home / "game-args/notes.txt"));
  // No folder yet: nothing to do.
  TempDir empty;
  sweep_argument_folder(empty.path());
}

}  // namespace
}  // namespace vexmoor::game
