// The 30-second limit covers each whole request, body included: a feed or package that
// never ends must not hold the command. Run by the "slow" CTest entry only.

#include <gtest/gtest.h>

#include "selfupdate/check.hpp"
#include "selfupdate/fixtures.hpp"
#include "selfupdate/install.hpp"
#include "selfupdate/update_app.hpp"

namespace vexmoor::selfupdate {
namespace {

using testing::feed_json;
using testing::FeedServer;
using testing::Route;
using vexmoor::testing::TempDir;
using testing::UpdateApp;

TEST(DISABLED_RequestLimit, FeedThatNeverEndsFailsTheCheck) {
  FeedServer server;
  server.set("/feed.json", Route{.status = 200, .body = "", .chunked = true, .endless = true});
  UpdateApp t({"-Dvexmoor.launcherfeed=" + server.url("/feed.json")});
  Json answer = check_for_update(t.updates, Updater::build(t.app->config));
  EXPECT_EQ(answer["error"], "Couldn't check for launcher updates.");
}

TEST(DISABLED_RequestLimit, PackageThatNeverEndsIsNotInstalled) {
  FeedServer server;
  TempDir keys, folder;
  testing::SigningKey key(keys.path());
  server.set("/feed.json", {200, feed_json("2.0.35", server.url("/pkg"), key.signature("p"))});
  server.set("/pkg", Route{.status = 200, .body = "", .chunked = true, .endless = true});
  UpdateApp t({"-Dvexmoor.launcherfeed=" + server.url("/feed.json")});
  auto updater = Updater::build(t.app->config, key.public_key());
  ASSERT_TRUE(updater.ok());
  bool finished = false;
  InstallPlan plan{{folder.path() / "vexmoor-launcher", {}},
                   platform::StartWhen::at_once,
                   [&](int) { finished = true; }};
  // Every attempt meets the limit; the pauses between them are skipped here.
  Status installed = install_update(t.services(), *updater, plan, {.wait = [](auto) {}});
  ASSERT_FALSE(installed.ok());
  EXPECT_TRUE(installed.error().starts_with("The launcher update download was cut off: "))
      << installed.error();
  EXPECT_FALSE(finished);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace vexmoor::selfupdate
