// One launcher per user, with real second processes (platform_child) handing their
// start over, in both directions.

#include "platform/single_instance.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "base/utf8_path.hpp"
#include "platform/process.hpp"
#include "scratch.hpp"

namespace vexmoor::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Scratch;

const std::filesystem::path kChild = files::path_from_utf8(PLATFORM_CHILD_EXE);

// A name, a session folder and a launcher home that no other test or launcher uses.
struct FreshPlace {
  Scratch session{" session"};
  Scratch home{" Zoë home"};
  InstancePlace place;
  FreshPlace() {
    std::filesystem::permissions(session.path(), std::filesystem::perms::owner_all);
    place = {"com.vexmoor.launcher.test." + std::to_string(std::random_device{}()), session.path(),
             home.path()};
  }
  // The child's arguments for `place`, or for `other` as its session.
  std::vector<std::string> child_args(const std::string& name,
                                      const std::filesystem::path& session_folder) const {
    return {"instance", name, files::utf8_of(session_folder), files::utf8_of(place.home)};
  }
  std::vector<std::string> child_args() const { return child_args(place.name, place.session); }
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::optional<int> wait_for_exit(const ChildProcess& child) {
  for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(10ms)) {
    auto exited = child.try_exit_code();
    if (!exited) return std::nullopt;
    if (exited->has_value()) return **exited;
  }
  return std::nullopt;
}

// Waits until the file holds `text` (or a minute passed).
bool wait_for_text(const std::filesystem::path& file, const std::string& text) {
  for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(20ms))
    if (test::read_file(file).find(text) != std::string::npos) return true;
  return false;
}

TEST(SingleInstance, TheWindowsNameCarriesIdentifierAndUser) {
  EXPECT_EQ(instance_name("com.vexmoor.launcher", "S-1-5-21-1"), "com.vexmoor.launcher.S-1-5-21-1");
  EXPECT_NE(instance_name("com.vexmoor.launcher", "S-1-5-21-1"),
            instance_name("com.vexmoor.launcher", "S-1-5-21-2"));
}

// The holder reads what it can: a member of the wrong type is dropped, the rest kept,
// and a line that is no object hands over nothing rather than failing the start.
TEST(SingleInstance, TheHandOverLineReadsBackAndOddMembersAreLeftOut) {
  const Handover sent{{"--page", "store", "Zo\u00eb \"quoted\""}, "/home/p\u0142ayer/a b"};
  const Handover read = handover_of(handover_line(sent));
  EXPECT_EQ(read.args, sent.args);
  EXPECT_EQ(read.cwd, sent.cwd);
  EXPECT_EQ(handover_line(sent).back(), '\n');

  struct Case {
    std::string line;
    std::vector<std::string> args;
    std::string cwd;
  };
  const Case cases[] = {
      {R"({"args":["a",7,null,"b"],"cwd":"/w"})", {"a", "b"}, "/w"},
      {R"({"args":"a","cwd":5})", {}, ""},
      {R"(["a"])", {}, ""},
      {"not json", {}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    const Handover h = handover_of(c.line);
    EXPECT_EQ(h.args, c.args) << c.line;
    EXPECT_EQ(h.cwd, c.cwd) << c.line;
  }
}

TEST(SingleInstance, ALaterProcessHandsItsStartToTheFirst) {
  FreshPlace fresh;
  std::promise<Handover> received;
  auto first = acquire_instance(
      fresh.place, {}, [&](Handover h) { received.set_value(std::move(h)); }, 10s);
  ASSERT_TRUE(first.guard);

  Scratch dir(" Zoë");
  auto log = LogFile::open(dir / "client.log");
  ASSERT_TRUE(log);
  auto second = spawn_process(
      {kChild,
       fresh.child_args() + std::vector<std::string>{"-Dvexmoor.home=elsewhere", "ünï code"},
       dir.path(),
       {}},
      *log);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(wait_for_exit(*second), 0);
  EXPECT_EQ(test::read_file(dir / "client.log"), "handed-over\n");
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(30s), std::future_status::ready);
  Handover h = got.get();
  EXPECT_EQ(h.args, (std::vector<std::string>{"-Dvexmoor.home=elsewhere", "ünï code"}));
  EXPECT_EQ(h.cwd, files::utf8_of(dir.path()));
}

TEST(SingleInstance, AnotherProcessHoldsTheGuardUntilItEnds) {
  FreshPlace fresh;
  Scratch dir;
  auto log = LogFile::open(dir / "client.log");
  ASSERT_TRUE(log);
  auto holder = spawn_process({kChild,
                               fresh.child_args(),
                               dir.path(),
                               {{"VEXMOOR_CHILD_RELEASE", files::utf8_of(dir / "release")}}},
                              *log);
  ASSERT_TRUE(holder) << holder.error();
  ASSERT_TRUE(wait_for_text(dir / "client.log", "first\n"));

  // Every later start of ours is handed over, and the holder hears of each.
  for (int i = 0; i < 2; ++i) {
    auto later =
        acquire_instance(fresh.place, {{"start " + std::to_string(i)}, "C:\\games"}, nullptr, 10s);
    EXPECT_TRUE(later.handed_over);
    EXPECT_FALSE(later.guard);
  }
  EXPECT_TRUE(wait_for_text(dir / "client.log",
                            "got [start 0] cwd=C:\\games\ngot [start 1] cwd=C:\\games\n"));

  test::write_file(dir / "release", "");
  EXPECT_EQ(wait_for_exit(*holder), 0);
  auto again = acquire_instance(fresh.place, {}, nullptr, 10s);
  EXPECT_TRUE(again.guard);
  EXPECT_FALSE(again.handed_over);
}

TEST(SingleInstance, AStartOfAnotherSessionOnTheSameHomeSaysWhyItCannotRun) {
  // Another session is another session folder on Linux; on Windows, where the session is
  // the system's, another name stands in for it.
  FreshPlace fresh;
  auto first = acquire_instance(fresh.place, {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);

  Scratch other_session;
  std::filesystem::permissions(other_session.path(), std::filesystem::perms::owner_all);
  Scratch dir;
  auto log = LogFile::open(dir / "client.log");
  ASSERT_TRUE(log);
  auto beside = spawn_process(
      {kChild, fresh.child_args(fresh.place.name + ".other", other_session.path()), dir.path(), {}},
      *log);
  ASSERT_TRUE(beside) << beside.error();
  EXPECT_EQ(wait_for_exit(*beside), 4);
  EXPECT_EQ(test::read_file(dir / "client.log"), "refused: " + std::string(kHomeInUse) + "\n");
}

TEST(SingleInstance, TheGuardIsFreeOnceItGoes) {
  FreshPlace fresh;
  auto first = acquire_instance(fresh.place, {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);
  first.guard.reset();
  auto again = acquire_instance(fresh.place, {}, nullptr, 10s);
  EXPECT_TRUE(again.guard);
}

#if !defined(_WIN32)
// A start by another user of the computer, given this user's session folder and home:
// it can hold neither, and this user's launchers go on as if it were not there.
TEST(SingleInstance, AnotherUserCannotHoldTheGuard) {
  if (!std::filesystem::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "setpriv (util-linux) is not installed";
  FreshPlace fresh;
  Scratch dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // Root of the machine, not of a user namespace of its own: it can act as nobody.
  if (::geteuid() != 0 || ::chown(dir.path().c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "needs root to start a process as another user (nobody)";
  auto as_nobody = [&](const std::string& log_name) {
    auto log = LogFile::open(dir / log_name);
    EXPECT_TRUE(log);
    auto child = spawn_process({"/usr/bin/setpriv",
                                std::vector<std::string>{"--reuid=65534", "--regid=65534",
                                                         "--clear-groups", files::utf8_of(kChild)} +
                                    fresh.child_args(),
                                dir.path(),
                                {{"VEXMOOR_CHILD_RELEASE", files::utf8_of(dir / "release")}}},
                               *log);
    EXPECT_TRUE(child) << child.error();
    return wait_for_exit(*child);
  };
  const auto before = as_nobody("before.log");
  if (before == 126 || before == 127)
    GTEST_SKIP() << "nobody cannot run " << files::utf8_of(kChild) << ": "
                 << test::read_file(dir / "before.log");
  EXPECT_EQ(before, 3) << test::read_file(dir / "before.log");
  EXPECT_EQ(test::read_file(dir / "before.log"), "unguarded\n");

  auto first = acquire_instance(fresh.place, {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);
  EXPECT_TRUE(first.refusal.empty());
  // Nor can it reach the running launcher, or be handed over to it.
  EXPECT_EQ(as_nobody("during.log"), 3);
  EXPECT_TRUE(acquire_instance(fresh.place, {}, nullptr, 10s).handed_over);
}
#endif

// The pipe's security names only this user, and a mutex another user made first under our
// name is passed by; proving either takes a second account, which Wine does not have.
TEST(SingleInstance, WindowsOnlyAnotherUserCannotOpenThePipe) {
  GTEST_SKIP() << "Needs a Windows machine with a second user account: Wine runs every process "
                  "as one user, so the pipe's same-user security and a mutex squatted by another "
                  "user cannot be tried here.";
}

}  // namespace
}  // namespace vexmoor::platform
