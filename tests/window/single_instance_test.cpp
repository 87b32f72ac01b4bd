// The guard of one launcher per session and per home, in one process: the files it
// keeps, what a later start meets, and the leftovers of launchers that crashed.

#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/scratch.hpp"

namespace vexmoor::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::Scratch;

constexpr const char* kName = "com.vexmoor.launcher";

// A session folder and a launcher home of their own for each test.
struct Places {
  Scratch root;
  fs::path session = root / "session";
  fs::path home = root / "home";
  Places() {
    fs::create_directories(session);
    fs::permissions(session, fs::perms::owner_all);
    fs::create_directories(home);
  }
  InstancePlace place() const { return {kName, session, home}; }
  fs::path socket() const { return session / (std::string(kName) + std::string(kSocketSuffix)); }
  fs::path lock() const { return session / (std::string(kName) + std::string(kLockSuffix)); }
};

int locked(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// A socket bound at `path` that accepts nothing.
int bound_socket(const fs::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(InstanceGuard, ALaterStartHandsItsArgumentsToTheFirst) {
  Places p;
  std::promise<Handover> received;
  auto first = acquire_instance(
      p.place(), {}, [&](Handover h) { received.set_value(std::move(h)); }, 10s);
  ASSERT_TRUE(first.guard);
  EXPECT_FALSE(first.handed_over);
  EXPECT_TRUE(first.refusal.empty());

  auto second = acquire_instance(
      p.place(), {{"-Dvexmoor.home=/elsewhere", "ünïcode"}, "/some/folder"}, nullptr, 10s);
  EXPECT_TRUE(second.handed_over);
  EXPECT_FALSE(second.guard);
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(10s), std::future_status::ready);
  Handover h = got.get();
  EXPECT_EQ(h.args, (std::vector<std::string>{"-Dvexmoor.home=/elsewhere", "ünïcode"}));
  EXPECT_EQ(h.cwd, "/some/folder");
}

TEST(InstanceGuard, EveryLaterStartOfTheSessionIsHandedOverWhateverItsHome) {
  Places p;
  Scratch other_home;
  std::atomic<int> handovers{0};
  auto first = acquire_instance(
      p.place(), {}, [&](Handover) { ++handovers; }, 10s);
  ASSERT_TRUE(first.guard);
  for (const fs::path& home : {p.home, other_home.path(), fs::path()})
    EXPECT_TRUE(acquire_instance({kName, p.session, home}, {}, nullptr, 10s).handed_over) << home;
  EXPECT_EQ(handovers.load(), 3);
}

TEST(InstanceGuard, TheGuardIsFreeAndItsSocketGoneOnceTheFirstEnds) {
  Places p;
  auto first = acquire_instance(p.place(), {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);
  EXPECT_TRUE(fs::is_socket(p.socket()));
  first.guard.reset();
  EXPECT_FALSE(fs::exists(p.socket()));
  auto again = acquire_instance(p.place(), {}, nullptr, 10s);
  EXPECT_TRUE(again.guard);
  EXPECT_FALSE(again.handed_over);
}

TEST(InstanceGuard, TheSocketOfACrashedLauncherDoesNotBlockTheStart) {
  // A launcher that crashed leaves its socket file, with nobody listening, and no lock.
  Places p;
  ::close(bound_socket(p.socket()));
  ASSERT_TRUE(fs::is_socket(p.socket()));
  auto start = acquire_instance(p.place(), {}, nullptr, 10s);
  ASSERT_TRUE(start.guard);
  // It listens on a fresh socket there: the next start reaches it.
  EXPECT_TRUE(acquire_instance(p.place(), {}, nullptr, 10s).handed_over);
}

TEST(InstanceGuard, ASilentHolderStillSendsTheLaterStartAway) {
  // The holder listens but never answers: the later start gives up waiting and must
  // still not become a second launcher.
  Places p;
  int lock = locked(p.lock());
  int holder = bound_socket(p.socket());
  ASSERT_GE(lock, 0);
  ASSERT_GE(holder, 0);
  auto later = acquire_instance(p.place(), {{"x"}, "/"}, nullptr, 300ms);
  EXPECT_TRUE(later.handed_over);
  EXPECT_FALSE(later.guard);
  ::close(holder);
  ::close(lock);
}

TEST(InstanceGuard, AHolderThatNeverListensRefusesTheStartWithASentence) {
  Places p;
  int lock = locked(p.lock());
  ASSERT_GE(lock, 0);
  auto later = acquire_instance(p.place(), {{"x"}, "/"}, nullptr, 300ms);
  EXPECT_FALSE(later.handed_over);
  EXPECT_FALSE(later.guard);
  EXPECT_EQ(later.refusal, kNoAnswer);
  ::close(lock);
}

TEST(InstanceGuard, AHolderOnItsWayOutLeavesTheGuardToTheLaterStart) {
  // The launcher closed just before the player started it again: the start must open its
  // own window, not hand itself to the one that is going.
  Places p;
  int lock = locked(p.lock());
  int holder = bound_socket(p.socket());
  ASSERT_GE(lock, 0);
  ASSERT_GE(holder, 0);
  auto leaving = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(300ms);
    ::close(holder);
    ::close(lock);
  });
  auto later = acquire_instance(p.place(), {{"x"}, "/"}, nullptr, 5s);
  leaving.get();
  EXPECT_FALSE(later.handed_over);
  EXPECT_TRUE(later.guard);
}

TEST(InstanceGuard, AHomeHeldFromAnotherSessionRefusesTheStart) {
  // Two sessions (another XDG_RUNTIME_DIR, say) on one launcher home: the second cannot
  // reach the first, and must not run beside it.
  Places p;
  Scratch other_session;
  fs::permissions(other_session.path(), fs::perms::owner_all);
  auto first = acquire_instance(p.place(), {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);

  auto beside = acquire_instance({kName, other_session.path(), p.home}, {}, nullptr, 10s);
  EXPECT_EQ(beside.refusal, kHomeInUse);
  EXPECT_FALSE(beside.guard);
  EXPECT_FALSE(beside.handed_over);
  // The refused start let go of its own session at once.
  Scratch other_home;
  auto elsewhere =
      acquire_instance({kName, other_session.path(), other_home.path()}, {}, nullptr, 10s);
  EXPECT_TRUE(elsewhere.guard);
  EXPECT_TRUE(elsewhere.refusal.empty());
  // And with no session guard at all, the home still holds.
  EXPECT_EQ(acquire_instance({kName, {}, p.home}, {}, nullptr, 10s).refusal, kHomeInUse);
}

TEST(InstanceGuard, ASessionFolderOthersMayWriteIsNotUsed) {
  // Another user could put a socket of theirs there: the guard holds only the home.
  Places p;
  fs::permissions(p.session, fs::perms::owner_all | fs::perms::others_all);
  auto first = acquire_instance(p.place(), {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);
  EXPECT_FALSE(fs::exists(p.lock()));
  EXPECT_FALSE(fs::exists(p.socket()));
  EXPECT_EQ(acquire_instance(p.place(), {}, nullptr, 10s).refusal, kHomeInUse);
}

TEST(InstanceGuard, NothingToHoldRunsUnguarded) {
  auto start = acquire_instance({kName, {}, {}}, {}, nullptr, 10s);
  EXPECT_FALSE(start.guard);
  EXPECT_FALSE(start.handed_over);
  EXPECT_TRUE(start.refusal.empty());
}

// XDG_RUNTIME_DIR for the length of one test.
class RuntimeDir {
 public:
  explicit RuntimeDir(const std::optional<std::string>& value) {
    if (const char* was = std::getenv("XDG_RUNTIME_DIR")) was_ = was;
    if (value)
      ::setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~RuntimeDir() {
    if (was_)
      ::setenv("XDG_RUNTIME_DIR", was_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> was_;
};

TEST(SessionFolder, TheRuntimeFolderOnlyWhenItIsThisUsersAlone) {
  struct Case {
    const char* name;
    std::function<std::optional<std::string>(const fs::path& root)> runtime;
    bool used;
  };
  const auto folder = [](const char* name, fs::perms perms) {
    return [=](const fs::path& root) -> std::optional<std::string> {
      fs::create_directories(root / name);
      fs::permissions(root / name, perms);
      return (root / name).string();
    };
  };
  const std::vector<Case> cases = {
      {"this user's, 0700", folder("rt", fs::perms::owner_all), true},
      {"readable by others, writable by none",
       folder("rt", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec), true},
      {"group may write", folder("rt", fs::perms::owner_all | fs::perms::group_write), false},
      {"others may write", folder("rt", fs::perms::all), false},
      {"not set", [](const fs::path&) { return std::nullopt; }, false},
      {"empty", [](const fs::path&) { return std::string(); }, false},
      {"relative", [](const fs::path&) { return std::string("run/user"); }, false},
      {"missing", [](const fs::path& root) { return (root / "none").string(); }, false},
      {"a link to a good folder",
       [](const fs::path& root) -> std::optional<std::string> {
         fs::create_directories(root / "real");
         fs::permissions(root / "real", fs::perms::owner_all);
         fs::create_directory_symlink(root / "real", root / "link");
         return (root / "link").string();
       },
       false},
      {"a file",
       [](const fs::path& root) -> std::optional<std::string> {
         test::write_file(root / "file", "");
         return (root / "file").string();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch root;
    RuntimeDir runtime(c.runtime(root.path()));
    auto got = session_folder(root / "home");
    ASSERT_TRUE(got) << got.error();
    if (c.used) {
      EXPECT_EQ(*got, fs::path(*c.runtime(root.path())));
      EXPECT_FALSE(fs::exists(root / "home"));
    } else {
      EXPECT_EQ(*got, root / "home" / "run");
      EXPECT_EQ(fs::status(*got).permissions(), fs::perms::owner_all);
    }
  }
}

TEST(SessionFolder, TheFallbackIsKeptToItsOwner) {
  RuntimeDir runtime(std::nullopt);
  Scratch root;
  fs::create_directories(root / "home" / "run");
  fs::permissions(root / "home" / "run", fs::perms::all);
  auto got = session_folder(root / "home");
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(fs::status(*got).permissions(), fs::perms::owner_all);

  // A link in its place is not followed.
  Scratch elsewhere;
  fs::permissions(elsewhere.path(), fs::perms::all);
  fs::create_directories(root / "linked");
  fs::create_directory_symlink(elsewhere.path(), root / "linked" / "run");
  EXPECT_FALSE(session_folder(root / "linked"));
  EXPECT_EQ(fs::status(elsewhere.path()).permissions(), fs::perms::all);
}

TEST(SessionFolder, ARuntimeFolderOfAnotherUserIsNotUsed) {
  Scratch root;
  fs::create_directories(root / "theirs");
  fs::permissions(root / "theirs", fs::perms::owner_all);
  if (::chown((root / "theirs").c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "cannot give a folder to another user (nobody) here: " << std::strerror(errno);
  RuntimeDir runtime((root / "theirs").string());
  auto got = session_folder(root / "home");
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(*got, root / "home" / "run");

  // Nor a fallback that another user owns.
  Scratch other;
  fs::create_directories(other / "home" / "run");
  ASSERT_EQ(::chown((other / "home" / "run").c_str(), 65534, 65534), 0);
  RuntimeDir none(std::nullopt);
  EXPECT_FALSE(session_folder(other / "home"));
}

}  // namespace
}  // namespace vexmoor::platform
