// The task model's rules, once for every long command: the lock, the throttle on
// transfer reports, and the final event that is sent at most once.

#include "lib/task.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vexmoor {
namespace {

using Clock = ProgressThrottle::Clock;
using namespace std::chrono_literals;

// One thing done to a task: a call, or the clock moving on.
struct Op {
  enum Kind { step, started, transfer, ended, finish, notify, wait } kind;
  // The phase of a step or final event; the bytes done of a transfer report; the
  // milliseconds of a wait.
  std::string phase = {};
  uint64_t value = 0;
};

Op step(std::string phase) { return {Op::step, std::move(phase)}; }
Op started() { return {Op::started}; }
Op transfer(uint64_t done) { return {Op::transfer, {}, done}; }
Op ended(uint64_t done) { return {Op::ended, {}, done}; }
Op finish(std::string phase) { return {Op::finish, std::move(phase)}; }
Op notify() { return {Op::notify}; }
Op wait(uint64_t ms) { return {Op::wait, {}, ms}; }

ProgressEvent transfer_event(uint64_t done) {
  return {.phase = "download", .file = "client 1.0", .done = done, .total = 100,
          .message = "Downloading client 1.0"};
}

// Each event as "phase" or "phase:done", or the other event's name.
std::vector<std::string> run(const std::vector<Op>& ops) {
  std::vector<std::string> sent;
  Clock::time_point now{};
  Task task(
      [&](std::string_view event, const Json& payload) {
        if (event != "progress") return sent.push_back(std::string(event));
        std::string phase = payload["phase"];
        sent.push_back(payload["file"].is_null() ? phase
                                                  : phase + ":" + std::to_string(payload["done"].get<uint64_t>()));
      },
      [&] { return now; });
  for (const auto& op : ops) {
    switch (op.kind) {
      case Op::step: task.step({.phase = op.phase}); break;
      case Op::started: task.transfer_started(); break;
      case Op::transfer: task.transfer(transfer_event(op.value)); break;
      case Op::ended: task.transfer_ended(transfer_event(op.value)); break;
      case Op::finish: task.finish({.phase = op.phase}); break;
      case Op::notify: task.notify("signin-opened", "https://discord.test/authorize"); break;
      case Op::wait: now += std::chrono::milliseconds(op.value); break;
    }
  }
  return sent;
}

struct RuleCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<std::string> sent;
};

class TaskRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TaskRules, SendOnlyWhatTheRulesAllow) { EXPECT_EQ(run(GetParam().ops), GetParam().sent); }

INSTANTIATE_TEST_SUITE_P(
    Task, TaskRules,
    ::testing::Values(
        RuleCase{"StepsGoOutAtOnce",
                 {step("manifest"), step("verify"), step("launch")},
                 {"manifest", "verify", "launch"}},
        RuleCase{"TransferWaitsOutTheIntervalFromItsStart",
                 {started(), wait(40), transfer(10), wait(60), transfer(20), wait(1), transfer(30)},
                 {"download:30"}},
        RuleCase{"AtMostOneReportPerInterval",
                 {started(), wait(101), transfer(10), wait(50), transfer(20), wait(51), transfer(30),
                  wait(100), transfer(40)},
                 {"download:10", "download:30"}},
        RuleCase{"UnchangedReportIsNotSentAgain",
                 {started(), wait(101), transfer(10), wait(101), transfer(10), wait(101), transfer(11)},
                 {"download:10", "download:11"}},
        RuleCase{"LastReportOfATransferGoesOutWhateverTheTime",
                 {started(), wait(5), transfer(10), ended(100)},
                 {"download:100"}},
        RuleCase{"LastReportEqualToTheOneJustSentIsNotRepeated",
                 {started(), wait(101), transfer(100), ended(100)},
                 {"download:100"}},
        RuleCase{"EachTransferCountsItsOwnInterval",
                 {started(), wait(101), transfer(10), started(), wait(50), transfer(0), wait(51),
                  transfer(5)},
                 {"download:10", "download:5"}},
        RuleCase{"FinalEventOnceAndNothingAfterIt",
                 {step("manifest"), finish("done"), finish("error"), step("verify"), started(),
                  wait(500), transfer(10), ended(100), notify()},
                 {"manifest", "done"}},
        RuleCase{"OtherEventsGoOutInOrderWithTheRest",
                 {step("manifest"), notify(), step("launch")},
                 {"manifest", "signin-opened", "launch"}}),
    [](const auto& info) { return info.param.name; });

TEST(TaskLock, SecondCallerIsTurnedAwayWithTheSentenceAndNoEvent) {
  TaskLock lock;
  int first_events = 0, second_events = 0;
  {
    auto first = Task::try_start(lock, [&](std::string_view, const Json&) { ++first_events; });
    ASSERT_TRUE(first.ok());
    first->step({.phase = "manifest"});

    auto second = Task::try_start(lock, [&](std::string_view, const Json&) { ++second_events; });
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "Already working.");
    EXPECT_EQ(second_events, 0);
    EXPECT_EQ(first_events, 1);
    EXPECT_TRUE(lock.held());
  }  // the first run ends: its hold goes with it
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(Task::try_start(lock, {}).ok());
}

TEST(TaskLock, AWaitingCallerRunsOnceTheFirstRunEnds) {
  TaskLock lock;
  std::optional<Task> first;
  first.emplace(Task::start_after(lock, {}));
  std::atomic<bool> second_ran{false};
  std::thread second([&] {
    Task task = Task::start_after(lock, {});
    second_ran = true;
  });
  // Whenever the second thread got to the lock, it cannot be past it while the first holds it.
  EXPECT_FALSE(second_ran);
  first.reset();
  second.join();
  EXPECT_TRUE(second_ran);
  EXPECT_FALSE(lock.held());
}

TEST(TaskLock, ReleasedFromAnotherThread) {
  TaskLock lock;
  auto hold = lock.try_take();
  ASSERT_TRUE(hold);
  std::thread([h = std::move(*hold)]() mutable { auto gone = std::move(h); }).join();
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace vexmoor
