#include "shell/channel.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "shell/gtk/main_queue.hpp"
#include "support/test_app.hpp"

namespace vexmoor::shell {
namespace {

using namespace std::chrono_literals;

// A Channel on a test app, its messages to the page recorded, the main loop pumped by hand.
class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() {
    t.table.add({"echo_task", Runs::task, {}, [](const Json& args) -> Answer { return args; }});
    t.table.add({"slow_task", Runs::task, {}, [this](const Json&) -> Answer {
                   release.wait();
                   return Json("slow done");
                 }});
    t.table.add({"emit_then_answer", Runs::task, {}, [this](const Json&) -> Answer {
                   for (int i = 0; i < 50; ++i) channel.emit("progress", i);
                   return Json("answered");
                 }});
  }

  ~ChannelTest() override {
    release_once();
    t.app->runtime.join();
    queue.close();
  }

  void release_once() {
    if (!released.exchange(true)) release_slow.set_value();
  }

  void send(const std::string& message) { channel.receive(message); }

  // Pumps the main loop until `done` or a generous limit; reports whether `done` held.
  bool pump_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Lets anything already posted reach the page.
  void settle() {
    std::this_thread::sleep_for(50ms);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  std::vector<Json> sent_of(const std::string& kind) const {
    std::vector<Json> out;
    for (const auto& m : sent)
      if (m["kind"] == kind) out.push_back(m);
    return out;
  }

  std::vector<Json> answers_for(long long id) const {
    std::vector<Json> out;
    for (const auto& m : sent_of("answer"))
      if (m["id"] == id) out.push_back(m);
    return out;
  }

  testing::TestApp t;
  MainQueue queue;
  std::vector<Json> sent;
  std::vector<WindowOp> window_ops;
  std::thread::id main_thread = std::this_thread::get_id();
  bool sent_off_main = false;
  std::atomic<bool> released{false};
  std::promise<void> release_slow;
  std::shared_future<void> release = release_slow.get_future().share();
  Channel channel{t.table, t.app->runtime, [this](std::function<void()> job) { queue.post(std::move(job)); },
                  [this](const std::string& m) {
                    if (std::this_thread::get_id() != main_thread) sent_off_main = true;
                    sent.push_back(Json::parse(m));
                  },
                  [this](WindowOp op) { window_ops.push_back(op); }};
};

struct AnswerCase {
  const char* name;
  std::string message;
  bool ok;
  std::string expect;  // a member of the value, or a part of the sentence
};

class ChannelAnswerTest : public ChannelTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ChannelAnswerTest, AnswersOnceOnTheMainThread) {
  const auto& c = GetParam();
  send(c.message);
  ASSERT_TRUE(pump_until([&] { return !answers_for(7).empty(); }));
  settle();
  auto answers = answers_for(7);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["ok"], c.ok);
  if (c.ok)
    EXPECT_TRUE(answers[0]["value"].is_null() || answers[0]["value"].contains(c.expect)) << answers[0];
  else
    EXPECT_NE(answers[0]["error"].get<std::string>().find(c.expect), std::string::npos) << answers[0];
  EXPECT_FALSE(sent_off_main);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ChannelAnswerTest,
    ::testing::Values(
        AnswerCase{"MainCommand", R"({"kind":"invoke","id":7,"cmd":"app_info","args":{}})", true, "version"},
        AnswerCase{"MainCommandWithoutArgs", R"({"kind":"invoke","id":7,"cmd":"settings_get"})", true,
                   "memoryMb"},
        AnswerCase{"TaskCommand", R"({"kind":"invoke","id":7,"cmd":"echo_task","args":{"x":1}})", true, "x"},
        AnswerCase{"UnknownCommand", R"({"kind":"invoke","id":7,"cmd":"App_Info","args":{}})", false,
                   "no command named App_Info"},
        AnswerCase{"MissingArgument", R"({"kind":"invoke","id":7,"cmd":"open_url","args":{}})", false, "url"},
        AnswerCase{"ArgumentsNotAnObject", R"({"kind":"invoke","id":7,"cmd":"open_url","args":[1]})", false,
                   "must be an object"},
        AnswerCase{"RepeatedMemberInAnArgument",
                   R"({"kind":"invoke","id":7,"cmd":"settings_set","args":{"settings":{"look":"634","look":"x"}}})",
                   false, "The argument settings of settings_set is not valid: The settings are not readable."},
        AnswerCase{"WindowOperation", R"({"kind":"window","id":7,"op":"minimize"})", true, ""},
        AnswerCase{"UnknownWindowOperation", R"({"kind":"window","id":7,"op":"spin"})", false,
                   "no window operation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, DropsMessagesItCannotAnswer) {
  for (const char* message : {"not json", "[1,2]", R"({"kind":"invoke","cmd":"app_info"})",
                              R"({"kind":"invoke","id":"7","cmd":"app_info"})", R"({"kind":"reboot","id":1})"})
    send(message);
  settle();
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChannelTest, ManyOverlappingTaskCallsEachAnswerExactlyOnce) {
  constexpr int kCalls = 200;
  for (int id = 1; id <= kCalls; ++id)
    send(compact(Json{{"kind", "invoke"}, {"id", id}, {"cmd", "echo_task"}, {"args", {{"n", id}}}}));
  ASSERT_TRUE(pump_until([&] { return sent.size() >= kCalls; }));
  settle();
  ASSERT_EQ(sent.size(), static_cast<size_t>(kCalls));
  for (int id = 1; id <= kCalls; ++id) {
    auto answers = answers_for(id);
    ASSERT_EQ(answers.size(), 1u) << "call " << id;
    EXPECT_EQ(answers[0]["value"]["n"], id) << "answer went to the wrong call";
  }
  EXPECT_FALSE(sent_off_main);
}

TEST_F(ChannelTest, ALongTaskDoesNotHoldUpShortCommands) {
  send(R"({"kind":"invoke","id":1,"cmd":"slow_task"})");
  send(R"({"kind":"invoke","id":2,"cmd":"app_info"})");
  send(R"({"kind":"invoke","id":3,"cmd":"settings_get"})");
  send(R"({"kind":"invoke","id":4,"cmd":"echo_task"})");
  ASSERT_TRUE(pump_until([&] { return answers_for(2).size() + answers_for(3).size() + answers_for(4).size() == 3; }));
  EXPECT_TRUE(answers_for(1).empty());
  release_once();
  ASSERT_TRUE(pump_until([&] { return !answers_for(1).empty(); }));
  EXPECT_EQ(answers_for(1)[0]["value"], "slow done");
}

TEST_F(ChannelTest, EventsOfEachSenderArriveInOrder) {
  send(R"({"kind":"listen","id":1,"event":"progress"})");
  constexpr int kSenders = 4, kEach = 300;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&, s] {
      for (int i = 0; i < kEach; ++i) channel.emit("progress", Json{{"sender", s}, {"seq", i}});
    });
  ASSERT_TRUE(pump_until([&] { return sent_of("event").size() == kSenders * kEach; }));
  for (auto& th : senders) th.join();
  std::vector<int> next(kSenders, 0);
  for (const auto& e : sent_of("event")) {
    int s = e["payload"]["sender"];
    EXPECT_EQ(e["payload"]["seq"], next[s]) << "sender " << s << " out of order";
    next[s] = e["payload"]["seq"].get<int>() + 1;
  }
  EXPECT_FALSE(sent_off_main);
}

TEST_F(ChannelTest, EventsSentBeforeAnAnswerArriveBeforeIt) {
  send(R"({"kind":"listen","id":1,"event":"progress"})");
  send(R"({"kind":"invoke","id":2,"cmd":"emit_then_answer"})");
  ASSERT_TRUE(pump_until([&] { return !answers_for(2).empty(); }));
  settle();
  int events_before_answer = 0;
  for (const auto& m : sent) {
    if (m["kind"] == "answer" && m["id"] == 2) break;
    if (m["kind"] == "event") {
      EXPECT_EQ(m["payload"], events_before_answer++);
    }
  }
  EXPECT_EQ(events_before_answer, 50);
}

struct ListenCase {
  const char* name;
  std::vector<std::string> messages;  // sent before one "progress" event
  std::vector<int> expected_ids;      // empty: no event message at all
};

class ChannelListenTest : public ChannelTest, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(ChannelListenTest, DeliversToCurrentListeners) {
  for (const auto& m : GetParam().messages) send(m);
  // What the window asks before it hands the system's close to the page.
  EXPECT_EQ(channel.listened("progress"), !GetParam().expected_ids.empty());
  channel.emit("progress", Json{{"percent", 5}});
  settle();
  auto events = sent_of("event");
  if (GetParam().expected_ids.empty()) {
    EXPECT_TRUE(events.empty());
    return;
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "progress");
  EXPECT_EQ(events[0]["payload"]["percent"], 5);
  EXPECT_EQ(events[0]["ids"], Json(GetParam().expected_ids));
}

INSTANTIATE_TEST_SUITE_P(
    Subscriptions, ChannelListenTest,
    ::testing::Values(
        ListenCase{"NoListener", {}, {}},
        ListenCase{"OneListener", {R"({"kind":"listen","id":3,"event":"progress"})"}, {3}},
        ListenCase{"TwoListenersOneMessage",
                   {R"({"kind":"listen","id":3,"event":"progress"})", R"({"kind":"listen","id":9,"event":"progress"})"},
                   {3, 9}},
        ListenCase{"OtherEventOnly", {R"({"kind":"listen","id":3,"event":"client-exit"})"}, {}},
        // What the bridge sends when the page unsubscribes before the confirmation came back.
        ListenCase{"UnlistenedBeforeConfirmed",
                   {R"({"kind":"listen","id":3,"event":"progress"})", R"({"kind":"unlisten","id":3})"},
                   {}},
        ListenCase{"UnlistenOneOfTwo",
                   {R"({"kind":"listen","id":3,"event":"progress"})", R"({"kind":"listen","id":4,"event":"progress"})",
                    R"({"kind":"unlisten","id":3})"},
                   {4}},
        ListenCase{"UnlistenUnknownIdHarmless",
                   {R"({"kind":"listen","id":3,"event":"progress"})", R"({"kind":"unlisten","id":77})"},
                   {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, ListenIsConfirmedWithItsId) {
  send(R"({"kind":"listen","id":5,"event":"progress"})");
  settle();
  auto answers = answers_for(5);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["value"], 5);
}

TEST_F(ChannelTest, WindowOperationsReachTheWindow) {
  int id = 1;
  for (const char* op : {"minimize", "toggleMaximize", "startDragging", "close"})
    send(compact(Json{{"kind", "window"}, {"id", id++}, {"op", op}}));
  settle();
  EXPECT_EQ(window_ops, (std::vector<WindowOp>{WindowOp::minimize, WindowOp::toggle_maximize,
                                               WindowOp::start_dragging, WindowOp::close}));
  EXPECT_EQ(sent_of("answer").size(), 4u);
}

}  // namespace
}  // namespace vexmoor::shell
