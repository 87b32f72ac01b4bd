#include "platform/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <future>
#include <thread>

namespace vexmoor::platform {
namespace {

using namespace std::chrono_literals;

// A name no other test or running launcher uses.
std::string fresh_name() {
  static std::atomic<int> n{0};
  return "com.vexmoor.launcher.test." + std::to_string(getpid()) + "." + std::to_string(n++);
}

TEST(InstanceName, CarriesIdentifierAndUser) {
  EXPECT_EQ(instance_name("com.vexmoor.launcher", 1000), "com.vexmoor.launcher.1000");
  EXPECT_NE(instance_name("com.vexmoor.launcher", 1000), instance_name("com.vexmoor.launcher", 1001));
}

TEST(InstanceGuard, ALaterStartHandsItsArgumentsToTheFirst) {
  const auto name = fresh_name();
  std::promise<Handover> received;
  auto first = acquire_instance(name, {}, [&](Handover h) { received.set_value(std::move(h)); }, 10s);
  ASSERT_TRUE(first.guard);
  EXPECT_FALSE(first.handed_over);

  auto second = acquire_instance(name, {{"-Dvexmoor.home=/elsewhere", "ünïcode"}, "/some/folder"}, nullptr, 10s);
  EXPECT_TRUE(second.handed_over);
  EXPECT_FALSE(second.guard);
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(10s), std::future_status::ready);
  Handover h = got.get();
  EXPECT_EQ(h.args, (std::vector<std::string>{"-Dvexmoor.home=/elsewhere", "ünïcode"}));
  EXPECT_EQ(h.cwd, "/some/folder");
}

TEST(InstanceGuard, EveryLaterStartIsHandedOver) {
  const auto name = fresh_name();
  std::atomic<int> handovers{0};
  auto first = acquire_instance(name, {}, [&](Handover) { ++handovers; }, 10s);
  ASSERT_TRUE(first.guard);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(acquire_instance(name, {}, nullptr, 10s).handed_over);
  EXPECT_EQ(handovers.load(), 3);
}

TEST(InstanceGuard, TheNameIsFreeOnceTheFirstEnds) {
  const auto name = fresh_name();
  auto first = acquire_instance(name, {}, nullptr, 10s);
  ASSERT_TRUE(first.guard);
  first.guard.reset();
  auto again = acquire_instance(name, {}, nullptr, 10s);
  EXPECT_TRUE(again.guard);
  EXPECT_FALSE(again.handed_over);
}

// A holder of the name that accepts nothing, as a launcher past its serving thread is.
int bare_holder(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr),
           static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0 ||
      listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(InstanceGuard, ASilentHolderStillSendsTheLaterStartAway) {
  // The holder stays: the later start gives up waiting and must still not become a
  // second launcher.
  const auto name = fresh_name();
  int holder = bare_holder(name);
  ASSERT_GE(holder, 0);
  auto later = acquire_instance(name, {{"x"}, "/"}, nullptr, 300ms);
  EXPECT_TRUE(later.handed_over);
  EXPECT_FALSE(later.guard);
  close(holder);
}

TEST(InstanceGuard, AHolderOnItsWayOutLeavesTheNameToTheLaterStart) {
  // The launcher closed just before the player started it again: the start must open its
  // own window, not hand itself to the one that is going.
  const auto name = fresh_name();
  int holder = bare_holder(name);
  ASSERT_GE(holder, 0);
  auto leaving = std::async(std::launch::async, [holder] {
    std::this_thread::sleep_for(300ms);
    close(holder);
  });
  auto later = acquire_instance(name, {{"x"}, "/"}, nullptr, 5s);
  leaving.get();
  EXPECT_FALSE(later.handed_over);
  EXPECT_TRUE(later.guard);
}

}  // namespace
}  // namespace vexmoor::platform
