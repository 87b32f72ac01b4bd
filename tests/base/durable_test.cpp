#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "base/durable.hpp"
#include "base/files.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::files {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MakeCurrent, ReplacesAFileOrAFolder) {
  testing::TempDir dir;
  dir.write("new", "fresh");
  dir.write("current", "stale");
  EXPECT_FALSE(make_current(dir / "new", dir / "current"));
  EXPECT_EQ(read(dir / "current"), "fresh");
  EXPECT_FALSE(fs::exists(dir / "new"));

  fs::create_directories(dir / "staging" / "bin");
  dir.write("staging/bin/java", "#!");
  ASSERT_FALSE(flush_tree(dir / "staging"));
  EXPECT_FALSE(make_current(dir / "staging", dir / "runtime"));
  EXPECT_EQ(read(dir / "runtime" / "bin" / "java"), "#!");
}

TEST(MakeCurrent, FailureLeavesTheDestinationAsItWas) {
  testing::TempDir dir;
  dir.write("current", "kept");
  EXPECT_EQ(make_current(dir / "missing", dir / "current"), std::errc::no_such_file_or_directory);
  fs::create_directories(dir / "occupied" / "inside");
  dir.write("new", "x");
  EXPECT_EQ(make_current(dir / "new", dir / "occupied"), std::errc::is_a_directory);
  EXPECT_EQ(read(dir / "current"), "kept");
  EXPECT_EQ(read(dir / "new"), "x");
}

TEST(WriteAtomic, ReplacesWholeAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  dir.write("settings.json", "old");
  ASSERT_TRUE(write_atomic(dir / "settings.json", "new text", 0600).ok());
  EXPECT_EQ(read(dir / "settings.json"), "new text");
  struct stat st{};
  ASSERT_EQ(::stat((dir / "settings.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The number of a process that has ended.
pid_t ended_process() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(WriteAtomic, RemovesTheTemporaryFilesOfKilledWritersOnly) {
  testing::TempDir dir;
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(::getppid());
  const std::string mine = std::to_string(::getpid());
  const struct {
    std::string name;
    bool kept;
  } cases[] = {
      {"state.tmp-" + dead + "-0", false},
      {"state.tmp-" + dead + "-17", false},
      {"state.tmp-" + alive + "-0", true},      // a writer still at work
      {"state.tmp-" + mine + "-999", true},      // this process's own
      {"settings.json.tmp-" + dead + "-0", true},  // another file's
      {"state.tmp-" + dead, true},               // not a name write_atomic makes
      {"state.tmp-" + dead + "-0x", true},
  };
  for (const auto& c : cases) dir.write(c.name, "half");
  ASSERT_TRUE(write_atomic(dir / "state", "whole").ok());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
  EXPECT_EQ(read(dir / "state"), "whole");
}

TEST(WriteAtomic, FileThatCannotBeWrittenStaysRefused) {
  testing::TempDir dir;
  dir.write("state", "old");
  if (std::system(("chattr +i '" + (dir / "state").string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "this file system cannot mark a file immutable";
  auto written = write_atomic(dir / "state", "new");
  std::system(("chattr -i '" + (dir / "state").string() + "'").c_str());
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Operation not permitted");
  EXPECT_EQ(read(dir / "state"), "old");
}

}  // namespace
}  // namespace vexmoor::files
