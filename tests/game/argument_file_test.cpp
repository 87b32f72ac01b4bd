// The argument file: the user's alone, in a folder that is the user's alone, and gone
// once the game is done with it.

#include "game/argument_file.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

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
      {"running, just before the end of its lifetime", false, kArgumentFileLifetime - std::chrono::seconds(1), false},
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

TEST(ArgumentFile, SweepRemovesOnlyFilesPastTheirLifetime) {
  TempDir home;
  auto fresh = ArgumentFile::write(home.path(), {"-Dx=1"});
  ASSERT_TRUE(fresh);
  home.write("game-args/1-0.args", "\"-Dvexmoor.launchtoken=left-by-a-crash\"\n");
  home.write("game-args/notes.txt", "not ours");
  const auto old = fs::file_time_type::clock::now() - kArgumentFileLifetime - std::chrono::seconds(5);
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
