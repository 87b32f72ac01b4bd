// A server that accepts and never answers: the call gives up at the 20-second limit.

#include <gtest/gtest.h>

#include "api/client.hpp"
#include "api/raw_server.hpp"
#include "api/support.hpp"

namespace vexmoor::testing {
namespace {

TEST(ApiTimeout, SilentServerIsNotAnswering) {
  RawServer server([](const SeenRequest&) { return Reply{"", Reply::After::hang}; });
  ApiApp t(server.url());
  auto raw = api::raw_call(t.server, "GET", "/x", std::nullopt);
  ASSERT_FALSE(raw.ok());
  EXPECT_EQ(raw.error(), "The server is not answering.");
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace vexmoor::testing
