// The game's log: each game appends after a line with its start time, a game still
// running loses nothing, and a large log becomes the one old copy at the next start.

#include "game/client_log.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "platform/scratch.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::game {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Start time shared by these tests. It is fixed so that the expected separators can be written out
// by hand, and a second game gets a slightly later time so that its separator can be told from the
// first.
constexpr std::time_t kWhen = 1830640303;  // 2028-01-04 23:11:43 UTC

TEST(ClientLog, SeparatorNamesTheLocalTimeAndItsOffset) {
  // This check holds in whatever time zone the machine uses. The whole text has to match, so the
  // separator is one line and brings its own line break.
  const std::regex shape(R"(=== Game started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d ===\n)");
  EXPECT_TRUE(std::regex_match(log_separator(kWhen), shape)) << log_separator(kWhen);
#if !defined(_WIN32)
  struct Case {
    const char* tz;
    std::string line;
  };
  // POSIX zone strings count the offset westwards, so the sign is the reverse of the printed one:
  // "<+0530>-5:30" is 5:30 ahead of UTC, which takes 23:11:43 past midnight to 04:41:43 on the
  // next day.
  const std::vector<Case> cases = {
      {"UTC0", "=== Game started 2028-01-04 23:11:43 +00:00 ===\n"},
      {"<+0530>-5:30", "=== Game started 2028-01-05 04:41:43 +05:30 ===\n"},
      {"<-03>3", "=== Game started 2028-01-04 20:11:43 -03:00 ===\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    // The C library keeps the zone it read last, so a changed TZ counts only after tzset, and the
    // zone is read once more after the loop when this guard is gone.
    platform::test::ScopedEnv tz("TZ", std::string(c.tz));
    ::tzset();
    EXPECT_EQ(log_separator(kWhen), c.line);
  }
  ::tzset();
#endif
}

TEST(ClientLog, EachGameAppendsAfterItsSeparatorAndARunningGameLosesNothing) {
  TempDir home(" Zoë");
  auto first = open_client_log(home.path(), kWhen);
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first->write("first game, line 1\n"));
  // The first game still writes after the second one started.
  auto second = open_client_log(home.path(), kWhen + 60);
  ASSERT_TRUE(second) << second.error();
  ASSERT_TRUE(second->write("second game\n"));
  ASSERT_TRUE(first->write("first game, line 2\n"));
  // Lines stand in the order they were written, not grouped by game: the first game's second line
  // lands behind the second game's output. Opening the log again therefore neither truncates it
  // nor moves the first game's writes.
  EXPECT_EQ(home.read("client.log"), log_separator(kWhen) + "first game, line 1\n" +
                                         log_separator(kWhen + 60) + "second game\n" +
                                         "first game, line 2\n");
#if !defined(_WIN32)
  EXPECT_EQ(fs::status(home / "client.log").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_FALSE(fs::exists(home / "client.log.1"));
}

TEST(ClientLog, TenMegabytesOrMoreBecomeTheOneOldCopyAtTheNextStart) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    bool rotated;
  };
  // The limit itself already rotates; one byte less does not.
  const std::vector<Case> cases = {
      {"just below", kLogRotateBytes - 1, false},
      {"exactly", kLogRotateBytes, true},
      {"above", kLogRotateBytes + 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    // An older copy is there beforehand, so a rotation must replace it and a plain append must
    // leave it alone.
    home.write("client.log.1", "the copy before");
    const std::string old(c.size, 'x');
    home.write("client.log", old);
    auto log = open_client_log(home.path(), kWhen);
    ASSERT_TRUE(log) << log.error();
    ASSERT_TRUE(log->write("new game\n"));
    const std::string fresh = log_separator(kWhen) + "new game\n";
    if (c.rotated) {
      EXPECT_EQ(home.read("client.log"), fresh);
      // Exactly the old log's size, so the earlier copy was overwritten and not added to.
      EXPECT_EQ(fs::file_size(home / "client.log.1"), c.size);
    } else {
      EXPECT_EQ(fs::file_size(home / "client.log"), c.size + fresh.size());
      EXPECT_EQ(home.read("client.log.1"), "the copy before");
    }
  }
}

TEST(ClientLog, AGameStillWritingWhenTheLogRotatesKeepsItsLines) {
  TempDir home;
  auto first = open_client_log(home.path(), kWhen);
  ASSERT_TRUE(first) << first.error();
  // With its separator this puts the log above the limit while the first game still has it open.
  ASSERT_TRUE(first->write(std::string(kLogRotateBytes, 'x')));
  auto second = open_client_log(home.path(), kWhen + 1);
  ASSERT_TRUE(second) << second.error();
  ASSERT_TRUE(first->write("\nfirst game, later\n"));
  ASSERT_TRUE(second->write("second game\n"));
  // The first game's later line is missing here because its open log follows the file to its new
  // name, client.log.1.
  EXPECT_EQ(home.read("client.log"), log_separator(kWhen + 1) + "second game\n");
  const std::string old = home.read("client.log.1");
  EXPECT_TRUE(old.starts_with(log_separator(kWhen)));
  EXPECT_TRUE(old.ends_with("x\nfirst game, later\n"));
}

TEST(ClientLog, OpenFailureIsTheSystemsSentence) {
  TempDir home;
  // A folder in the log's place makes the open fail. The wording differs between systems, so the
  // test asks only for some text.
  fs::create_directory(home / "client.log");
  auto log = open_client_log(home.path(), kWhen);
  ASSERT_FALSE(log);
  EXPECT_FALSE(log.error().empty());
}

}  // namespace
}  // namespace vexmoor::game
