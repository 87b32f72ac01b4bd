// The 30-second limit covers the whole feed request, body included: a feed that never
// ends must not hold the check. (The package download is limited by silence instead;
// its tests shorten that limit.) Run by the "slow" CTest entry only.

#include <gtest/gtest.h>

#include "selfupdate/check.hpp"
#include "selfupdate/fixtures.hpp"
#include "selfupdate/update_app.hpp"

namespace vexmoor::selfupdate {
namespace {

using testing::FeedServer;
using testing::Route;
using testing::UpdateApp;

TEST(DISABLED_RequestLimit, FeedThatNeverEndsFailsTheCheck) {
  FeedServer server;
  server.set("/feed.json", Route{.status = 200, .body = "", .chunked = true, .endless = true});
  UpdateApp t({"-Dvexmoor.launcherfeed=" + server.url("/feed.json")});
  Json answer = check_for_update(t.updates, Updater::build(t.app->config, testing::well_formed_public_key()));
  EXPECT_EQ(answer["error"], "Couldn't check for launcher updates.");
}

}  // namespace
}  // namespace vexmoor::selfupdate
