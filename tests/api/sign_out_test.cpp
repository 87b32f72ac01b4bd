// sign_out tells the server when there is a token, and always signs out locally.

#include <gtest/gtest.h>

#include "api/raw_server.hpp"
#include "api/support.hpp"

namespace vexmoor::testing {
namespace {

const char* kSignedOut =
    R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":null})";

TEST(SignOut, TellsTheServerThenForgetsEverything) {
  RawServer server([](const SeenRequest&) { return http_reply(204, "", ""); });
  auto t = api_app(server.url());
  t->app->session.store_sign_in("tok", "Ada", std::nullopt);
  Answer a = t->call("sign_out");
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_TRUE(a->is_null());
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/auth/logout");
  EXPECT_EQ(seen[0].body, "{}");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer tok");
  EXPECT_EQ(compact(*t->call("session_get")), kSignedOut);
  EXPECT_FALSE(std::filesystem::exists(t->app->session.file()));
  EXPECT_EQ(t->sign_ins_stopped, 1) << "a waiting Discord sign-in gives up";
}

struct OutcomeCase {
  const char* name;
  std::function<Reply(const SeenRequest&)> server;
};

TEST(SignOut, CompletesLocallyWhateverTheServerDoes) {
  const OutcomeCase cases[] = {
      {"server error", [](const SeenRequest&) { return http_reply(500, R"({"error":"boom"})"); }},
      {"already signed out there", [](const SeenRequest&) { return http_reply(401, "{}"); }},
      {"connection dropped",
       [](const SeenRequest&) {
         return Reply{"", Reply::After::close};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(c.server);
    auto t = api_app(server.url());
    t->app->session.store_sign_in("tok", "Ada", "a.png");
    Answer a = t->call("sign_out");
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_TRUE(a->is_null());
    EXPECT_EQ(compact(*t->call("session_get")), kSignedOut);
    EXPECT_FALSE(std::filesystem::exists(t->app->session.file()));
  }
}

TEST(SignOut, ServerDownStillSignsOut) {
  auto t = api_app("http://127.0.0.1:" + std::to_string(refused_port()));
  t->app->session.store_sign_in("tok", "Ada", std::nullopt);
  Answer a = t->call("sign_out");
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(compact(*t->call("session_get")), kSignedOut);
}

TEST(SignOut, SignedOutSendsNothingAndForgetsTheProfile) {
  RawServer server([](const SeenRequest&) { return http_reply(200, "{}"); });
  auto t = api_app(server.url());
  t->call("session_last_profile", {{"name", "Hero"}});
  ASSERT_TRUE(std::filesystem::exists(t->app->session.file()));
  ASSERT_TRUE(t->call("sign_out").ok());
  EXPECT_EQ(server.connections(), 0);
  EXPECT_EQ(t->sign_ins_stopped, 1) << "a waiting Discord sign-in gives up";
  EXPECT_EQ(compact(*t->call("session_get")), kSignedOut);
  EXPECT_FALSE(std::filesystem::exists(t->app->session.file()));
}

}  // namespace
}  // namespace vexmoor::testing
