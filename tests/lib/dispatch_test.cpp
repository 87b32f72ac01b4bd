#include "lib/commands.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <chrono>
#include <future>
#include <thread>

#include "support/test_app.hpp"

namespace vexmoor {
namespace {

using testing::TestApp;

Command echo_command(Runs runs, std::vector<ArgShape> args) {
  return {"echo", runs, std::move(args), [](const Json& a) -> Answer { return a; }};
}

struct DecodeCase {
  const char* name;
  std::vector<ArgShape> spec;
  Json args;
  std::string error;  // empty: accepted
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ChecksArgumentsBeforeTheHandlerRuns) {
  TestApp t;
  std::atomic<int> ran{0};
  t.table.add({"echo", Runs::main, GetParam().spec, [&](const Json&) -> Answer {
                 ++ran;
                 return Json(nullptr);
               }});
  Answer answer = t.call("echo", GetParam().args);
  if (GetParam().error.empty()) {
    EXPECT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(ran, 1);
  } else {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), GetParam().error);
    EXPECT_EQ(ran, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, DecodeTest,
    ::testing::Values(
        DecodeCase{"MissingRequired", {{"url", ArgType::text}}, Json::object(),
                   "The command echo needs the argument url."},
        DecodeCase{"WrongType", {{"url", ArgType::text}}, {{"url", 5}},
                   "The argument url of echo must be a text."},
        DecodeCase{"NullForText", {{"url", ArgType::text}}, {{"url", nullptr}},
                   "The argument url of echo must be a text."},
        DecodeCase{"NullableMayBeMissing", {{"name", ArgType::text_or_null}}, Json::object(), ""},
        DecodeCase{"NullableMayBeNull", {{"objId", ArgType::integer_or_null}}, {{"objId", nullptr}}, ""},
        DecodeCase{"FractionIsNotAnInteger", {{"objId", ArgType::integer_or_null}}, {{"objId", 1.5}},
                   "The argument objId of echo must be a whole number or null."},
        DecodeCase{"UnknownMembersIgnored", {{"url", ArgType::text}}, {{"url", "x"}, {"other", 1}}, ""},
        DecodeCase{"NotAnObject", {{"url", ArgType::text}}, Json::array(),
                   "The arguments of echo must be an object."},
        DecodeCase{"RecordCheck",
                   {{"req", ArgType::object,
                     [](const Json& v) -> std::optional<std::string> {
                       if (!v.contains("displayName")) return "displayName is missing.";
                       return std::nullopt;
                     }}},
                   {{"req", Json::object()}},
                   "The argument req of echo is not valid: displayName is missing."}),
    [](const auto& info) { return info.param.name; });

// Arguments read from text that gave a member twice: refused before the handler runs,
// naming the member unless the argument has a sentence of its own for it.
TEST(Dispatch, RepeatedMembersInsideArgumentsAreRefused) {
  TestApp t;
  std::atomic<int> runs{0};
  t.table.add({"echo", Runs::main,
               {{"req", ArgType::object}, {"body", ArgType::any, {}, "That record is unreadable."}},
               [&](const Json& a) -> Answer {
                 ++runs;
                 return a;
               }});
  struct Case {
    const char* text;
    std::string error;  // empty: accepted
  } cases[] = {
      {R"({"req":{"name":"a","name":"b"}})", "The argument req of echo is not valid: name is given twice."},
      {R"({"req":{"x":[{"a/b":1,"a/b":2}]}})", "The argument req of echo is not valid: a/b is given twice."},
      {R"({"req":{},"req":{}})", "The argument req of echo is given twice."},
      {R"({"req":{},"body":{"k":{"v":1,"v":1}}})", "The argument body of echo is not valid: That record is unreadable."},
      {R"({"req":{},"other":{"v":1,"v":1},"x":0,"x":1})", ""},
  };
  for (const auto& c : cases) {
    Answer answer = t.call_text("echo", c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(answer.ok()) << c.text;
      continue;
    }
    ASSERT_FALSE(answer.ok()) << c.text;
    EXPECT_EQ(answer.error(), c.error) << c.text;
  }
  EXPECT_EQ(runs, 1);
}

TEST(Dispatch, UnknownCommandIsAnsweredWithoutRunningAnything) {
  TestApp t;
  Answer answer = t.call("App_Info");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "There is no command named App_Info.");
}

TEST(Dispatch, ThrowingHandlerStillAnswersOnce) {
  TestApp t;
  t.table.add({"boom", Runs::task, {}, [](const Json&) -> Answer {
                 throw std::runtime_error("kaput");
               }});
  Answer answer = t.call("boom");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Something went wrong: kaput");
}

TEST(Dispatch, MainCommandsAnswerWhileALongTaskRuns) {
  TestApp t;
  std::promise<void> release;
  auto released = release.get_future().share();
  t.table.add({"long", Runs::task, {}, [released](const Json&) -> Answer {
                 released.wait();
                 return Json("done");
               }});
  std::promise<Answer> long_answer;
  dispatch(t.table, t.app->runtime, "long", Json::object(), [&](Answer a) { long_answer.set_value(a); });
  // The main-thread commands answer at once, before the task ends.
  EXPECT_TRUE(t.call("app_info").ok());
  EXPECT_TRUE(t.call("settings_get").ok());
  auto pending = long_answer.get_future();
  EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  release.set_value();
  EXPECT_EQ(pending.get().value(), "done");
}

TEST(Dispatch, TasksRunConcurrently) {
  TestApp t;
  std::atomic<int> inside{0};
  std::promise<void> all_in;
  t.table.add({"meet", Runs::task, {}, [&](const Json&) -> Answer {
                 if (++inside == 8) all_in.set_value();
                 while (inside < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 return Json(nullptr);
               }});
  std::vector<std::future<Answer>> answers;
  std::vector<std::promise<Answer>> promises(8);
  for (auto& p : promises) {
    answers.push_back(p.get_future());
    dispatch(t.table, t.app->runtime, "meet", Json::object(), [&p](Answer a) { p.set_value(a); });
  }
  for (auto& a : answers) EXPECT_TRUE(a.get().ok());
}

// What an async command's starter does with its reply.
struct AsyncCase {
  const char* name;
  std::function<void(Reply)> start;
  Answer expected;
};

class AsyncDispatchTest : public ::testing::TestWithParam<AsyncCase> {};

TEST_P(AsyncDispatchTest, AnswersExactlyOnce) {
  TestApp t;
  t.table.add({.name = "later", .runs = Runs::async, .args = {}, .start = [](const Json&, Reply reply) {
                 GetParam().start(std::move(reply));
               }});
  std::mutex mutex;
  std::vector<Answer> answers;
  dispatch(t.table, t.app->runtime, "later", Json::object(), [&](Answer a) {
    std::lock_guard lock(mutex);
    answers.push_back(std::move(a));
  });
  // Every call has begun and ended once the runtime is idle.
  t.app->runtime.join();
  std::lock_guard lock(mutex);
  ASSERT_EQ(answers.size(), 1u);
  const Answer& expected = GetParam().expected;
  ASSERT_EQ(answers[0].ok(), expected.ok());
  if (expected.ok())
    EXPECT_EQ(answers[0].value(), expected.value());
  else
    EXPECT_EQ(answers[0].error(), expected.error());
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, AsyncDispatchTest,
    ::testing::Values(
        AsyncCase{"RepliesAtOnce", [](Reply r) { r(Json(7)); }, Json(7)},
        AsyncCase{"RepliesFromAnotherThread",
                  [](Reply r) { std::thread([r] { r(Json("late")); }).detach(); }, Json("late")},
        AsyncCase{"SecondReplyIsDropped",
                  [](Reply r) {
                    r(Json(1));
                    r(fail("again"));
                  },
                  Json(1)},
        AsyncCase{"ForgottenReplyIsAnswered", [](Reply) {}, fail("Something went wrong.")},
        AsyncCase{"ThrowingStarterIsAnswered", [](Reply) { throw std::runtime_error("kaput"); },
                  fail("Something went wrong: kaput")},
        AsyncCase{"ThrowAfterReplyKeepsTheReply",
                  [](Reply r) {
                    r(Json(true));
                    throw std::runtime_error("kaput");
                  },
                  Json(true)}),
    [](const auto& info) { return info.param.name; });

// Calls that wait for their work without a thread: far more of them than the task pool
// has threads, and a task command still answers while they all wait.
TEST(Dispatch, WaitingAsyncCallsHoldNoTaskThread) {
  TestApp t;
  constexpr int kWaiting = 200;
  std::mutex mutex;
  std::condition_variable grew;
  std::vector<Reply> parked;
  t.table.add({.name = "park", .runs = Runs::async, .args = {}, .start = [&](const Json&, Reply reply) {
                 std::lock_guard lock(mutex);
                 parked.push_back(std::move(reply));
                 grew.notify_all();
               }});
  t.table.add({"quick", Runs::task, {}, [](const Json&) -> Answer { return Json("quick"); }});
  std::atomic<int> answered{0};
  for (int i = 0; i < kWaiting; ++i)
    dispatch(t.table, t.app->runtime, "park", Json::object(), [&](Answer) { ++answered; });
  EXPECT_EQ(t.call("quick").value(), "quick");
  EXPECT_EQ(answered, 0);
  std::vector<Reply> replies;
  {
    std::unique_lock lock(mutex);
    grew.wait(lock, [&] { return parked.size() == kWaiting; });
    replies.swap(parked);
  }
  for (auto& r : replies) r(Json(nullptr));
  replies.clear();
  t.app->runtime.join();
  EXPECT_EQ(answered, kWaiting);
}

struct OpenCase {
  const char* name;
  const char* url;
  bool opened;
};

class OpenUrlTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenUrlTest, OnlyWebLinks) {
  TestApp t;
  Answer answer = t.call("open_url", {{"url", GetParam().url}});
  if (GetParam().opened) {
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(t.host.opened_urls(), std::vector<std::string>{GetParam().url});
  } else {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Only web links can be opened.");
    EXPECT_TRUE(t.host.opened_urls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Links, OpenUrlTest,
                         ::testing::Values(OpenCase{"Https", "https://vexmoor.net/news", true},
                                           OpenCase{"BareHttp", "http://", true},
                                           OpenCase{"CapitalScheme", "HTTPS://vexmoor.net", false},
                                           OpenCase{"Mailto", "mailto:a@b.c", false},
                                           OpenCase{"File", "file:///etc/passwd", false},
                                           OpenCase{"LeadingSpace", " https://x", false}),
                         [](const auto& info) { return info.param.name; });

TEST(OpenUrl, OpenerFailureIsTheAnswer) {
  TestApp t;
  t.host.fail_open_with("No browser is set up on this computer.");
  Answer answer = t.call("open_url", {{"url", "https://vexmoor.net"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "No browser is set up on this computer.");
}

}  // namespace
}  // namespace vexmoor
