// The two commands through the real dispatcher, against a feed on 127.0.0.1.

#include "selfupdate/commands.hpp"

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "selfupdate/check.hpp"

#include "selfupdate/fixtures.hpp"
#include "selfupdate/updater.hpp"
#include "selfupdate/update_app.hpp"

namespace vexmoor::selfupdate {
namespace {

// A platform this build is not.
const std::string kOtherPlatform = platform::kPlatformName == "windows-x86_64" ? "linux-x86_64" : "windows-x86_64";

// The running launcher's version, the one above it and the one above that.
const std::string kRunning(kAppVersion);
const std::string kOffered = testing::offered_version();
const std::string kLater = testing::version_after(kAppVersion, 2);

using testing::feed_json;
using testing::FeedServer;
using testing::UpdateApp;

struct Commands : ::testing::Test {
  std::unique_ptr<UpdateApp> app_with_feed(const std::string& feed) {
    return std::make_unique<UpdateApp>(std::vector<std::string>{"-Dvexmoor.launcherfeed=" + feed});
  }
  FeedServer server;
};

std::string answer_text(const Answer& a) {
  return a.ok() ? compact(*a) : "error: " + a.error();
}

TEST_F(Commands, CheckAnswersTheOfferedUpdateAndKeepsIt) {
  server.set("/feed.json", {200, feed_json(kOffered, "http://127.0.0.1:1/pkg", "c2ln")});
  auto t = app_with_feed(server.url("/feed.json"));
  EXPECT_EQ(answer_text(t->call("launcher_update_check")),
            R"({"current":")" + kRunning + R"(","available":true,"version":")" + kOffered + R"(","notes":"Faster start.",)"
            R"("date":"2026-12-01T10:00:00Z","error":null,"packageManager":false})");
  auto pending = t->updates.pending.get();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->url, "http://127.0.0.1:1/pkg");
  EXPECT_EQ(pending->signature, "c2ln");
  EXPECT_EQ(server.accepts("/feed.json"), std::vector<std::string>{"application/json"});
}

TEST_F(Commands, CheckWithoutNotesOrDateAnswersNulls) {
  server.set("/feed.json", {200, R"({"version":")" + kOffered + R"(","url":"http://x/p","signature":"s"})"});
  auto t = app_with_feed(server.url("/feed.json"));
  EXPECT_EQ(
      answer_text(t->call("launcher_update_check")),
      R"({"current":")" + kRunning + R"(","available":true,"version":")" + kOffered + R"(","notes":null,"date":null,"error":null,"packageManager":false})");
}

TEST_F(Commands, CheckFindingNothingNewer) {
  server.set("/feed.json", {200, feed_json(kRunning, "http://x/p", "s")});
  auto t = app_with_feed(server.url("/feed.json"));
  EXPECT_EQ(
      answer_text(t->call("launcher_update_check")),
      R"({"current":")" + kRunning + R"(","available":false,"version":null,"notes":null,"date":null,"error":null,"packageManager":false})");
  EXPECT_FALSE(t->updates.pending.get());
}

TEST_F(Commands, FailedChecksAnswerTheGenericError) {
  struct Case {
    const char* name;
    std::string feed;  // the override value
    testing::Route route;
  };
  const Case cases[] = {
      {"OverrideNotAUrl", "not a url", {}},
      {"Unreachable", "http://127.0.0.1:1/feed.json", {}},
      {"ServerError", server.url("/feed.json"), {500, "oops"}},
      {"NotFound", server.url("/absent.json"), {}},
      {"NotJson", server.url("/feed.json"), {200, "<html></html>"}},
      {"NoPackageForThisPlatform",
       server.url("/feed.json"),
       {200, R"({"version":"9.0.0","platforms":{")" + kOtherPlatform + R"(":{"url":"u","signature":"s"}}})"}},
  };
  for (const auto& c : cases) {
    server.set("/feed.json", c.route);
    auto t = app_with_feed(c.feed);
    EXPECT_EQ(answer_text(t->call("launcher_update_check")),
              R"({"current":")" + kRunning + R"(","available":false,"version":null,"notes":null,"date":null,)"
              R"("error":"Couldn't check for launcher updates.","packageManager":false})")
        << c.name;
  }
}

TEST_F(Commands, CheckFindingNothingLeavesTheEarlierUpdatePending) {
  server.set("/feed.json", {200, feed_json(kLater, "http://x/p", "s")});
  auto t = app_with_feed(server.url("/feed.json"));
  ASSERT_TRUE(t->call("launcher_update_check").ok());
  for (auto route :
       {testing::Route{200, feed_json(kRunning, "http://x/q", "s")}, testing::Route{503, "down"}}) {
    server.set("/feed.json", route);
    ASSERT_TRUE(t->call("launcher_update_check").ok());
    auto pending = t->updates.pending.get();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->version, kLater);
  }
}

TEST_F(Commands, LaterCheckReplacesThePendingUpdate) {
  server.set("/feed.json", {200, feed_json(kOffered, "http://x/p", "s")});
  auto t = app_with_feed(server.url("/feed.json"));
  ASSERT_TRUE(t->call("launcher_update_check").ok());
  server.set("/feed.json", {200, feed_json(kLater, "http://x/p2", "s")});
  ASSERT_TRUE(t->call("launcher_update_check").ok());
  EXPECT_EQ(t->updates.pending.get()->version, kLater);
}

// These fail before anything is downloaded or written, so the real target (this
// test program) is never touched.
TEST_F(Commands, InstallFailures) {
  struct Case {
    const char* name;
    std::string feed;
    testing::Route route;
    std::string error;
  };
  const Case cases[] = {
      {"NothingNewer",
       server.url("/feed.json"),
       {200, feed_json(kRunning, "http://x/p", "s")},
       "No launcher update available."},
      {"OverrideNotAUrl", "not a url", {}, "bad vexmoor.launcherfeed: Bad scheme"},
      {"FeedRefused",
       server.url("/feed.json"),
       {404, ""},
       "Feed request failed with status: 404 Not Found"},
      {"FeedNotJson",
       server.url("/feed.json"),
       {200, "nope"},
       "The launcher update feed is not a JSON object."},
  };
  for (const auto& c : cases) {
    server.set("/feed.json", c.route);
    auto t = app_with_feed(c.feed);
    EXPECT_EQ(answer_text(t->call("launcher_update_install")), "error: " + c.error) << c.name;
  }
}

// A build that cannot verify a package offers none: the check says why and asks no
// feed, so the page never shows a button that could only fail; the install fails the same.
TEST_F(Commands, BuildWithoutAUsableKeyOffersNoUpdate) {
  struct Case {
    const char* name;
    std::string key;  // the build's setting
    std::string sentence;
  };
  const Case cases[] = {
      {"NoKey", "", "This launcher build has no update signing key, so it cannot install updates."},
      {"NotAKey", testing::base64("a key\nit is not\n"),
       "This launcher build's update signing key is not a minisign public key."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FeedServer feeds;
    feeds.set("/feed.json", {200, feed_json(kOffered, feeds.url("/pkg"), "c2ln")});
    feeds.set("/pkg", {200, "package"});
    UpdateApp t({"-Dvexmoor.launcherfeed=" + feeds.url("/feed.json")}, c.key);
    EXPECT_EQ(answer_text(t.call("launcher_update_check")),
              R"({"current":")" + kRunning + R"(","available":false,"version":null,"notes":null,"date":null,)"
              R"("error":")" + c.sentence + R"(","packageManager":false})");
    EXPECT_TRUE(feeds.accepts("/feed.json").empty());
    EXPECT_FALSE(t.updates.pending.get());
    EXPECT_EQ(answer_text(t.call("launcher_update_install")), "error: " + c.sentence);
    EXPECT_TRUE(feeds.accepts("/pkg").empty());
  }
}

// The package manager, not this build, installs the update: it is still told.
TEST_F(Commands, PackageManagedBuildWithoutAKeyStillTellsOfTheUpdate) {
  server.set("/feed.json", {200, feed_json(kOffered, "http://x/p", "s")});
  auto t = app_with_feed(server.url("/feed.json"));
  Json answer = check_for_update(t->updates, Updater::build(t->app->config, std::string()),
                                 InstallOrigin::package_manager);
  EXPECT_EQ(answer["available"], true);
  EXPECT_EQ(answer["packageManager"], true);
  EXPECT_EQ(answer["error"], nullptr);
}

}  // namespace
}  // namespace vexmoor::selfupdate
