// The token fetch against a real HTTP server, and the once-per-process bridge start.

#include "bridge/launch_token.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "bridge/raw_client.hpp"
#include "bridge/bridge.hpp"
#include "bridge/service.hpp"
#include "bridge/token_server.hpp"
#include "support/test_app.hpp"

namespace vexmoor::bridge {
namespace {

using testing::TestApp;
using testing::TokenServer;

struct BridgeApp {
  TokenServer server;
  TestApp t{{"-Dvexmoor.api=" + server.base()}};
  api::Server api{t.app->config.api_base, t.app->http, t.app->session};
  Bridge bridge{api, t.app->runtime};
};

TEST(LaunchTokenFetch, BuildsTheTokenObjectFromTheServerAnswer) {
  struct Case {
    const char* name;
    std::string server_body;
    std::string context_name;
    std::string expected;  // the compact object, or the failure message
  };
  const std::vector<Case> cases = {
      {"launch name wins", R"({"token":"t","account_id":5,"display_name":"S"})", "Ann",
       R"({"account_id":5,"display_name":"Ann","token":"t"})"},
      {"empty launch name takes the server's", R"({"token":"t","account_id":5,"display_name":"S"})",
       "", R"({"account_id":5,"display_name":"S","token":"t"})"},
      {"neither name", R"({"token":"t","account_id":5})", "",
       R"({"account_id":5,"display_name":"","token":"t"})"},
      {"server name not a text", R"({"token":"t","display_name":12})", "",
       R"({"account_id":0,"display_name":"","token":"t"})"},
      {"no account id", R"({"token":"t"})", "Ann",
       R"({"account_id":0,"display_name":"Ann","token":"t"})"},
      {"negative account id", R"({"token":"t","account_id":-12})", "Ann",
       R"({"account_id":-12,"display_name":"Ann","token":"t"})"},
      {"largest account id", R"({"token":"t","account_id":9223372036854775807})", "Ann",
       R"({"account_id":9223372036854775807,"display_name":"Ann","token":"t"})"},
      {"account id too large", R"({"token":"t","account_id":9223372036854775808})", "Ann",
       R"({"account_id":0,"display_name":"Ann","token":"t"})"},
      {"fractional account id", R"({"token":"t","account_id":5.5})", "Ann",
       R"({"account_id":0,"display_name":"Ann","token":"t"})"},
      {"account id as text", R"({"token":"t","account_id":"5"})", "Ann",
       R"({"account_id":0,"display_name":"Ann","token":"t"})"},
      {"empty token is still a token", R"({"token":""})", "Ann",
       R"({"account_id":0,"display_name":"Ann","token":""})"},
      {"token is a number", R"({"token":5})", "Ann", std::string(kNoLaunchToken)},
      {"no token", R"({"account_id":5})", "Ann", std::string(kNoLaunchToken)},
      {"answer not an object", R"(["t"])", "Ann", std::string(kNoLaunchToken)},
      {"empty answer", "", "Ann", std::string(kNoLaunchToken)},
  };
  BridgeApp b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.server.answer(200, c.server_body);
    b.bridge.set_context({std::nullopt, c.context_name});
    auto got = fetch_token_for_game(b.api, b.bridge.context());
    EXPECT_EQ(got ? compact(*got) : got.error(), c.expected);
  }
}

TEST(LaunchTokenFetch, ServerRefusalsBecomeTheMessage) {
  BridgeApp b;
  b.server.answer(403, R"({"error":"Your session has ended. Sign in again."})");
  auto refused = fetch_token_for_game(b.api, b.bridge.context());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Your session has ended. Sign in again.");

  b.server.answer(503, "<html>down</html>");
  auto down = fetch_token_for_game(b.api, b.bridge.context());
  ASSERT_FALSE(down);
  EXPECT_EQ(down.error(), "The server returned 503.");
}

TEST(LaunchTokenFetch, SendsTheDeviceTrustOnlyWhenThereIsOne) {
  struct Case {
    const char* name;
    std::optional<std::string> device_trust;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"trusted device", "dt-1", R"({"device_trust":"dt-1"})"},
      {"empty trust", "", "{}"},
      {"no trust", std::nullopt, "{}"},
  };
  BridgeApp b;
  b.t.app->session.store_sign_in("session-abc", "Ann", std::nullopt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.bridge.set_context({c.device_trust, "Ann"});
    ASSERT_TRUE(fetch_token_for_game(b.api, b.bridge.context()));
    const auto seen = b.server.seen().back();
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.authorization, "Bearer session-abc");
    EXPECT_EQ(seen.content_type, "application/json");
  }
}

TEST(BridgeStart, ConcurrentFirstStartsShareOneBridge) {
  BridgeApp b;
  std::vector<std::optional<BridgeEndpoint>> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&] { slot = b.bridge.start(); });
  for (auto& t : threads) t.join();
  ASSERT_TRUE(seen[0]);
  for (const auto& e : seen) {
    ASSERT_TRUE(e);
    EXPECT_EQ(e->port, seen[0]->port);
    EXPECT_EQ(e->secret, seen[0]->secret);
  }
  auto later = b.bridge.start();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->port, seen[0]->port);
  EXPECT_EQ(endpoint_url(*later), "http://127.0.0.1:" + std::to_string(later->port));
}

TEST(BridgeStart, ServesTokensFromTheServerForTheLatestLaunch) {
  BridgeApp b;
  b.server.fresh_tokens();
  auto endpoint = b.bridge.start();
  ASSERT_TRUE(endpoint);
  const std::string request =
      "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + endpoint->secret + "\r\n\r\n";

  b.bridge.set_context({"dt-9", "Ann"});
  std::string first = testing::exchange(endpoint->port, request);
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first;
  EXPECT_TRUE(first.ends_with(R"({"account_id":42,"display_name":"Ann","token":"tok-1"})"))
      << first;
  EXPECT_EQ(b.server.seen().back().body, R"({"device_trust":"dt-9"})");

  b.bridge.set_context({std::nullopt, "Bob"});
  std::string second = testing::exchange(endpoint->port, request);
  EXPECT_TRUE(second.ends_with(R"({"account_id":42,"display_name":"Bob","token":"tok-2"})"))
      << second;
  EXPECT_EQ(b.server.seen().back().body, "{}");

  b.server.answer(401, R"({"error":"Sign in again."})");
  std::string refused = testing::exchange(endpoint->port, request);
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 502 Bad Gateway\r\n")) << refused;
  EXPECT_TRUE(refused.ends_with(R"({"error":"Sign in again."})")) << refused;
}

TEST(BridgeStart, WithEveryFetchSlotBusyNewPeersAreStillAcceptedAndServed) {
  BridgeApp b;
  b.server.fresh_tokens();
  b.server.hold();
  auto endpoint = b.bridge.start();
  ASSERT_TRUE(endpoint);
  const std::string request =
      "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + endpoint->secret + "\r\n\r\n";
  std::vector<testing::RawConnection> busy;
  for (int i = 0; i < kMaxTokenFetches; ++i) {
    busy.emplace_back(endpoint->port);
    busy.back().send(request);
  }
  ASSERT_TRUE(b.server.wait_until_held(kMaxTokenFetches));

  // One more authorised request finds no slot; it waits without holding up the others.
  testing::RawConnection queued(endpoint->port);
  queued.send(request);
  EXPECT_TRUE(testing::exchange(endpoint->port, "GET /session-token HTTP/1.1\r\n\r\n")
                  .starts_with("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_TRUE(testing::exchange(endpoint->port,
                                "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: no\r\n\r\n")
                  .starts_with("HTTP/1.1 403 Forbidden\r\n"));
  EXPECT_EQ(b.server.seen().size(), static_cast<size_t>(kMaxTokenFetches));

  // The waiting line is bounded: one past it is told so at once, the others keep their turn.
  std::vector<testing::RawConnection> waiting;
  waiting.push_back(std::move(queued));
  for (size_t i = 1; i < kMaxWaitingFetches; ++i) {
    waiting.emplace_back(endpoint->port);
    waiting.back().send(request);
  }
  // Each waiting one has been read once a later request is answered: heads are read in turn.
  EXPECT_TRUE(testing::exchange(endpoint->port, "GET / HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 404"));
  const std::string turned_away = testing::exchange(endpoint->port, request);
  EXPECT_TRUE(turned_away.starts_with("HTTP/1.1 502 Bad Gateway\r\n")) << turned_away;
  EXPECT_TRUE(turned_away.ends_with("{\"error\":\"" + std::string(kBusy) + "\"}")) << turned_away;

  b.server.release();
  std::set<std::string> tokens;
  for (auto& c : waiting) busy.push_back(std::move(c));
  for (const auto& c : busy) {
    const std::string answer = c.read_all();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    tokens.insert(answer);
  }
  EXPECT_EQ(tokens.size(), busy.size());  // each its own token
  EXPECT_EQ(b.server.seen().size(), busy.size());
}

}  // namespace
}  // namespace vexmoor::bridge
