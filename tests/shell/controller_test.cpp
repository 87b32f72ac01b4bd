// The shell controller on the fake web view: the page's side is played by the test, so
// the controller's rules hold the same way on every platform it is built for.
#include "shell/controller.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "lib/app.hpp"
#include "shell/fake/fake_web_view.hpp"
#include "support/test_app.hpp"

namespace vexmoor::shell {
namespace {

using namespace std::chrono_literals;

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    t.table.add({"echo_task", Runs::task, {}, [](const Json& args) -> Answer { return args; }});
    t.table.add({"emit_then_answer", Runs::task, {}, [this](const Json&) -> Answer {
                   for (int i = 0; i < 20; ++i) t.app->host.emit("progress", i);
                   return Json("answered");
                 }});
    view.connect(controller);
    controller.attach();
  }
  ~ControllerTest() override { t.app->runtime.join(); }

  bool answered(long long id) {
    return view.run_until([&] { return !view.answers_for(id).empty(); });
  }

  // Index of the first message the page received that `match` accepts, -1 when none.
  long long index_of(const std::function<bool(const Json&)>& match) const {
    const auto got = view.received();
    for (size_t i = 0; i < got.size(); ++i)
      if (match(got[i])) return static_cast<long long>(i);
    return -1;
  }

  testing::TestApp t;
  FakeWebView view;
  std::vector<std::string> opened;
  Controller controller{*t.app, t.table, view,
                        ControllerSetup{kWebView2Origins, {}, [this](const std::string& url) -> Status {
                                          opened.push_back(url);
                                          return ok();
                                        },
                                        {},
                                        {}}};
};

struct CallCase {
  const char* name;
  std::string command;
  Json args;
  bool ok;
  std::string expect;  // a member of the value, or a part of the sentence
};

class ControllerCallTest : public ControllerTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(ControllerCallTest, AnswersEachCallOnceOnTheUiThread) {
  const auto& c = GetParam();
  const long long id = view.invoke(c.command, c.args);
  ASSERT_TRUE(answered(id));
  // Whatever else is under way has had its chance to answer a second time.
  t.app->runtime.join();
  view.run_posted();
  const auto answers = view.answers_for(id);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["ok"], c.ok) << answers[0];
  if (c.ok)
    EXPECT_TRUE(answers[0]["value"].contains(c.expect)) << answers[0];
  else
    EXPECT_NE(answers[0]["error"].get<std::string>().find(c.expect), std::string::npos) << answers[0];
  EXPECT_FALSE(view.left_ui_thread());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ControllerCallTest,
    ::testing::Values(CallCase{"ShortCommand", "app_info", Json::object(), true, "version"},
                      CallCase{"TaskCommand", "echo_task", Json{{"marker", 1}}, true, "marker"},
                      CallCase{"UnknownCommand", "no_such_command", Json::object(), false, "no_such_command"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, EventsReachTheirListenersInOrderBeforeTheAnswerThatFollowsThem) {
  const long long progress = view.listen("progress");
  const long long other = view.listen("client-exit");
  ASSERT_TRUE(answered(progress));
  const long long call = view.invoke("emit_then_answer");
  ASSERT_TRUE(answered(call));

  const auto events = view.events_of("progress");
  ASSERT_EQ(events.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(events[i]["payload"], i);
    EXPECT_EQ(events[i]["ids"], Json::array({progress})) << "not for the other listener " << other;
  }
  const auto last_event = index_of([](const Json& m) { return m["kind"] == "event" && m["payload"] == 19; });
  const auto answer = index_of([&](const Json& m) { return m["kind"] == "answer" && m["id"] == call; });
  EXPECT_LT(last_event, answer);
}

TEST_F(ControllerTest, AnEndedSubscriptionGetsNoMoreEvents) {
  const long long id = view.listen("progress");
  view.unlisten(id);
  const long long call = view.invoke("emit_then_answer");
  ASSERT_TRUE(answered(call));
  EXPECT_TRUE(view.events_of("progress").empty());
}

struct WindowCase {
  const char* op;
  std::optional<WindowOp> expect;  // nullopt: refused
};

class ControllerWindowTest : public ControllerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ControllerWindowTest, WindowOperationsReachTheWebViewOrAreRefused) {
  const auto& c = GetParam();
  const long long id = view.window(c.op);
  ASSERT_TRUE(answered(id));
  const Json answer = view.answers_for(id).at(0);
  if (c.expect) {
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(view.window_ops(), std::vector<WindowOp>{*c.expect});
  } else {
    EXPECT_EQ(answer["error"], "There is no window operation of that name.");
    EXPECT_TRUE(view.window_ops().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ops, ControllerWindowTest,
                         ::testing::Values(WindowCase{"minimize", WindowOp::minimize},
                                           WindowCase{"toggleMaximize", WindowOp::toggle_maximize},
                                           WindowCase{"close", WindowOp::close},
                                           WindowCase{"startDragging", WindowOp::start_dragging},
                                           WindowCase{"maximise", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.op); });

// Documents that are not the page: none of them may reach the core.
class ControllerSourceTest : public ControllerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ControllerSourceTest, MessagesFromOtherDocumentsAreDropped) {
  view.set_document(GetParam());
  const long long foreign = view.invoke("app_info");
  const long long window = view.window("close");
  view.set_document(controller.start_address());
  const long long own = view.invoke("app_info");
  // A short command from the page answers at once; the dropped ones never ran at all.
  ASSERT_TRUE(answered(own));
  EXPECT_TRUE(view.answers_for(foreign).empty());
  EXPECT_TRUE(view.answers_for(window).empty());
  EXPECT_TRUE(view.window_ops().empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, ControllerSourceTest,
                         ::testing::Values("https://example.com/", "https://file.vexmoor.localhost/C:/x.html",
                                           "https://app.vexmoor.localhost.example.com/index.html",
                                           "https://app.vexmoor.localhost", "vexmoor://app/index.html",
                                           "about:blank", ""));

TEST_F(ControllerTest, TheCoreReachesThePageAndTheWindowOnlyThroughTheUiThread) {
  const long long id = view.listen("signin-opened");
  ASSERT_TRUE(answered(id));
  std::thread core([&] {
    t.app->host.emit("signin-opened", "https://discord.example/authorize");
    t.app->host.raise_main_window();
    t.app->host.hide_main_window();
  });
  core.join();
  // Nothing reached the page or the window from the core's thread itself.
  EXPECT_TRUE(view.events_of("signin-opened").empty());
  EXPECT_EQ(view.raised(), 0);
  ASSERT_TRUE(view.run_until([&] { return view.hidden() == 1; }));
  EXPECT_EQ(view.events_of("signin-opened").size(), 1u);
  EXPECT_EQ(view.raised(), 1);
  EXPECT_FALSE(view.left_ui_thread());
}

TEST_F(ControllerTest, TheCoreOpensLinksThroughTheControllersOpener) {
  ASSERT_TRUE(t.app->host.open_url("https://vexmoor.example/news"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://vexmoor.example/news"});
}

TEST_F(ControllerTest, ALaterStartHandsOverAndBringsThisWindowBack) {
  std::random_device random;
  // A name of its own (Windows) and a session folder of its own (elsewhere): the home's.
  const std::filesystem::path session = t.app->config.home / "session";
  std::filesystem::create_directories(session);
  std::filesystem::permissions(session, std::filesystem::perms::owner_all);
  const platform::InstancePlace place{"com.vexmoor.shell-test." + std::to_string(random()) + std::to_string(random()),
                                      session, t.app->config.home};
  auto first = controller.hand_over(place, {{"-Dvexmoor.api=http://first"}, "first"});
  ASSERT_TRUE(first) << first.error();
  ASSERT_FALSE(*first);

  auto later = platform::acquire_instance(place, {{"-Dvexmoor.api=http://second"}, "second"},
                                          [](platform::Handover) {}, 10s);
  EXPECT_TRUE(later.handed_over);
  EXPECT_FALSE(later.guard);
  ASSERT_TRUE(view.run_until([&] { return view.raised() == 1; }));
  EXPECT_FALSE(view.left_ui_thread());
}

struct NavigationCase {
  const char* name;
  std::string url;
  bool gesture;
  bool new_window;
  bool allow;
  bool opens;  // in the user's browser
};

class ControllerNavigationTest : public ControllerTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(ControllerNavigationTest, ThePageStaysOnItsOriginAndWebLinksLeaveForTheBrowser) {
  const auto& c = GetParam();
  if (c.new_window)
    controller.on_new_window(c.url, c.gesture);
  else
    EXPECT_EQ(controller.on_navigation(c.url, c.gesture), c.allow);
  EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ControllerNavigationTest,
    ::testing::Values(
        NavigationCase{"ThePage", "https://app.vexmoor.localhost/index.html", false, false, true, false},
        NavigationCase{"ThePageByAClick", "https://app.vexmoor.localhost/index.html#store", true, false, true, false},
        NavigationCase{"ThePageInANewWindow", "https://app.vexmoor.localhost/index.html", true, true, false, false},
        NavigationCase{"ClickedWebLink", "https://vexmoor.example/wiki", true, false, false, true},
        NavigationCase{"ClickedPlainHttpLink", "http://vexmoor.example/", true, false, false, true},
        NavigationCase{"ScriptedNavigation", "https://vexmoor.example/wiki", false, false, false, false},
        NavigationCase{"ClickedNewWindow", "https://vexmoor.example/shop", true, true, false, true},
        NavigationCase{"ScriptedNewWindow", "https://vexmoor.example/shop", false, true, false, false},
        NavigationCase{"HostSharingThePrefix", "https://app.vexmoor.localhost.example.com/", true, false, false, true},
        NavigationCase{"OurLocalFiles", "https://file.vexmoor.localhost/C:/Users/p/.vexmoor/renders/a.png", true,
                       false, false, false},
        NavigationCase{"FileAddress", "file:///C:/Windows/win.ini", true, false, false, false},
        NavigationCase{"ScriptAddress", "javascript:alert(1)", true, false, false, false},
        NavigationCase{"DataAddress", "data:text/html,<b>x</b>", true, false, false, false},
        NavigationCase{"WebKitsPageScheme", "vexmoor://app/index.html", true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A close of the system's (a key, the taskbar) while the page may want to ask first.
class ControllerCloseTest : public ::testing::Test {
 protected:
  ControllerCloseTest() {
    view.connect(controller);
    controller.attach();
  }
  ~ControllerCloseTest() override { t.app->runtime.join(); }

  long long listen_for_close() {
    const long long id = view.listen("close-requested");
    EXPECT_TRUE(view.run_until([&] { return !view.answers_for(id).empty(); }));
    return id;
  }
  size_t asked() {
    view.run_posted();
    return view.events_of("close-requested").size();
  }

  testing::TestApp t;
  FakeWebView view;
  std::chrono::steady_clock::time_point now{};
  Controller controller{*t.app, t.table, view, ControllerSetup{kWebView2Origins, {}, {}, {}, [this] { return now; }}};
};

TEST_F(ControllerCloseTest, WithoutAListenerTheWindowCloses) {
  EXPECT_TRUE(controller.on_system_close());
  EXPECT_EQ(asked(), 0u);
}

TEST_F(ControllerCloseTest, ThePageIsAskedOnceAndASecondCloseSoonAfterGoesThrough) {
  listen_for_close();
  EXPECT_FALSE(controller.on_system_close());
  EXPECT_EQ(asked(), 1u);
  EXPECT_TRUE(view.events_of("close-requested")[0]["payload"].is_null());
  now += std::chrono::seconds(9);
  EXPECT_TRUE(controller.on_system_close());
  EXPECT_EQ(asked(), 1u);
}

TEST_F(ControllerCloseTest, ALateSecondCloseAsksAgain) {
  listen_for_close();
  EXPECT_FALSE(controller.on_system_close());
  now += std::chrono::seconds(11);
  EXPECT_FALSE(controller.on_system_close());
  EXPECT_EQ(asked(), 2u);
}

TEST_F(ControllerCloseTest, ThePagesOwnCloseAlwaysCloses) {
  listen_for_close();
  const long long id = view.window("close");
  ASSERT_TRUE(view.run_until([&] { return !view.answers_for(id).empty(); }));
  EXPECT_EQ(view.window_ops(), std::vector<WindowOp>{WindowOp::close});
  // The window operation's close comes back to the back-end as a close like any other.
  EXPECT_TRUE(controller.on_system_close());
  EXPECT_EQ(asked(), 0u);
}

TEST_F(ControllerCloseTest, APageThatStoppedListeningIsNotAsked) {
  const long long id = listen_for_close();
  view.unlisten(id);
  EXPECT_TRUE(controller.on_system_close());
  EXPECT_EQ(asked(), 0u);
}

TEST(BridgeScript, KnowsWhereEachWebViewServesTheLocalFiles) {
  // The script names the file origins itself; they must be the ones the controllers serve.
  for (const Origins& origins : {kWebKitOrigins, kWebView2Origins})
    EXPECT_NE(bridge_script().find("'" + std::string(origins.file) + "'"), std::string_view::npos)
        << origins.file;
}

}  // namespace
}  // namespace vexmoor::shell
