/*
 * Tests the two steps before a launcher download: choosing the feed address and reading the feed's
 * JSON. parse_feed() has three outcomes, namely a failure, success with no update, and success
 * with an update, and the table gives the expected one for each body. The feed address tests cover
 * the override against the built-in endpoint. No server is involved, as the bodies and addresses
 * are passed in as text.
 */
#include "selfupdate/feed.hpp"

#include <gtest/gtest.h>

namespace vexmoor::selfupdate {
namespace {

// Platform and running version are fixed here, so the results do not depend on the machine or
// build that runs the tests.
constexpr std::string_view kPlatform = "linux-x86_64";
constexpr std::string_view kRunning = "2.0.34";

// A non-empty error decides first and makes the other expectations irrelevant. With both error and
// version empty, the case expects success without an offer.
struct FeedCase {
  const char* name;
  std::string body;
  // Expected: the offered version (empty for none), or the failure.
  std::string version;
  std::string url;
  std::string error;
};

class ParseFeed : public ::testing::TestWithParam<FeedCase> {};

// The result wraps an optional, so there are two questions: whether parsing succeeded, and whether
// it offers anything. Reading the update is valid only after both have been asserted.
TEST_P(ParseFeed, Answers) {
  const auto& c = GetParam();
  auto parsed = parse_feed(c.body, kPlatform, kRunning);
  if (!c.error.empty()) {
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), c.error);
    return;
  }
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  if (c.version.empty()) {
    EXPECT_FALSE(parsed->has_value());
    return;
  }
  ASSERT_TRUE(parsed->has_value());
  EXPECT_EQ((*parsed)->version, c.version);
  EXPECT_EQ((*parsed)->url, c.url);
}

// Shared by two cases: a package only for other platforms, and an address without a signature. The
// reader learns the same from both, that nothing here can be installed.
const std::string kNoPackage = "The launcher update feed has no package for linux-x86_64.";

// Versions compare by semantic version rules: 2.0.3 is below 2.0.34 because 3 is less than 34, and
// 2.0.34-rc.1 comes before 2.0.34, while 2.1.0-beta.1 is still newer. The comparison comes before
// the search for a package, so the running version without a package for this platform is no
// error. Once the version is newer, an entry under "platforms" wins over the top-level address.
// Case names become test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Feed, ParseFeed,
    ::testing::Values(
        FeedCase{"SameVersionOffersNothing",
                 R"({"version":"2.0.34","url":"http://x/p","signature":"s"})", "", "", ""},
        FeedCase{"OlderVersionOffersNothing",
                 R"({"version":"2.0.3","url":"http://x/p","signature":"s"})", "", "", ""},
        FeedCase{"PreReleaseOfRunningOffersNothing",
                 R"({"version":"2.0.34-rc.1","url":"http://x/p","signature":"s"})", "", "", ""},
        FeedCase{
            "SameVersionNeedsNoPackageForUs",
            R"({"version":"2.0.34","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
            "", "", ""},
        FeedCase{"TopLevelPackage", R"({"version":"2.0.35","url":"http://x/top","signature":"s"})",
                 "2.0.35", "http://x/top", ""},
        FeedCase{
            "PlatformPackage",
            R"({"version":"2.1.0-beta.1","platforms":{"windows-x86_64":{"url":"http://x/win","signature":"w"},)"
            R"("linux-x86_64":{"url":"http://x/linux","signature":"l"}}})",
            "2.1.0-beta.1", "http://x/linux", ""},
        FeedCase{"PlatformsWinOverTopLevel",
                 R"({"version":"2.0.35","url":"http://x/top","signature":"t",)"
                 R"("platforms":{"linux-x86_64":{"url":"http://x/linux","signature":"l"}}})",
                 "2.0.35", "http://x/linux", ""},
        FeedCase{
            "OnlyOtherPlatforms",
            R"({"version":"2.0.35","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
            "", "", kNoPackage},
        FeedCase{"MissingSignature", R"({"version":"2.0.35","url":"http://x/p"})", "", "",
                 kNoPackage},
        FeedCase{"NotJson", "<html>", "", "", "The launcher update feed is not a JSON object."},
        FeedCase{"JsonButNotObject", "[]", "", "",
                 "The launcher update feed is not a JSON object."},
        FeedCase{"NoVersion", R"({"url":"u","signature":"s"})", "", "",
                 "The launcher update feed has no \"version\"."},
        FeedCase{"NumberVersion", R"({"version":2})", "", "",
                 "The launcher update feed has no \"version\"."},
        FeedCase{"BadVersion", R"({"version":"v2.1"})", "", "",
                 "The launcher update feed's version \"v2.1\" is not a semantic version."}),
    [](const auto& info) { return info.param.name; });

// The table above does not look at these fields. Note that "pub_date" in the feed becomes `date`
// in the record.
TEST(ParseFeedRecord, KeepsNotesDateAndSignature) {
  auto parsed = parse_feed(
      R"({"version":"3.0.0","notes":"New map.","pub_date":"2026-12-01T10:00:00Z","url":"u","signature":"c2ln"})",
      kPlatform, kRunning);
  ASSERT_TRUE(parsed.ok() && parsed->has_value());
  // The first star opens the result and the second the optional inside it, which the assertion
  // above has made valid.
  const PendingUpdate& u = **parsed;
  EXPECT_EQ(u.notes, "New map.");
  EXPECT_EQ(u.date, "2026-12-01T10:00:00Z");
  EXPECT_EQ(u.signature, "c2ln");
}

// A given override replaces the endpoint and is returned unchanged if it parses as a URL. If it
// does not, the call fails and does not fall back to the endpoint. The message names the setting
// and then the parser's reason, as for port 99999, which is above 65535.
TEST(FeedUrl, OverrideAndEndpoint) {
  struct Case {
    const char* name;
    std::optional<std::string> override_value;
    std::string expected;
  };
  const Case cases[] = {
      {"NoOverrideUsesEndpoint", std::nullopt, "https://updates.example/latest.json"},
      {"OverrideReplacesEndpoint", "http://127.0.0.1:9/feed.json", "http://127.0.0.1:9/feed.json"},
      {"NotAUrl", "not a url", "bad vexmoor.launcherfeed: Bad scheme"},
      {"UnknownScheme", "gopherx://host/feed", "bad vexmoor.launcherfeed: Unsupported URL scheme"},
      {"BadPort", "http://127.0.0.1:99999/feed",
       "bad vexmoor.launcherfeed: Port number was not a decimal number between 0 and 65535"},
  };
  for (const auto& c : cases) {
    LauncherConfig config;
    config.launcher_feed = c.override_value;
    auto url = feed_url(config, "https://updates.example/latest.json");
    // Address and error share one expected string, so a failure where an address was expected
    // shows its message in the test output.
    EXPECT_EQ(url.ok() ? *url : url.error(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vexmoor::selfupdate
