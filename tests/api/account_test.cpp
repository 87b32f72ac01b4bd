// account_auth: the three account paths, the stored session and what the page gets.

#include <gtest/gtest.h>

#include "api/raw_server.hpp"
#include "api/support.hpp"

namespace vexmoor::testing {
namespace {

// Drives account_auth and its neighbours through the test app against a local server whose answers
// each test chooses. The tests compare three sides of a call: what the server received, what the
// page gets back and what the session holds afterwards. Together they fix that the session token
// is stored and sent on later calls but is taken out of the answer the page sees. Each test builds
// its own server first, because the app needs its address.
TEST(AccountAuth, RefusesAnyOtherPathWithoutSending) {
  // Near misses of the allowed paths: a trailing slash, another letter case, a query, a leading
  // space, an added digit. They show the match is exact, not by prefix.
  const char* paths[] = {"/auth/account/sign-in/",
                         "/auth/account/Sign-in",
                         "/auth/account/sign-in?x=1",
                         " /auth/account/register",
                         "/auth/account/recover2",
                         "/auth/logout",
                         "/auth/account/",
                         ""};
  RawServer server([](const SeenRequest&) { return http_reply(200, "{}"); });
  auto t = api_app(server.url());
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    Answer a = t->call("account_auth", {{"path", path}, {"body", {{"username", "a"}}}});
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), "Not an account call.");
  }
  // Not even a connection was opened, so the refusal happens before the network is used.
  EXPECT_EQ(server.connections(), 0);
}

// One server answer with the two results it must lead to, both compared as compact JSON text, so
// key order counts too.
struct AnswerCase {
  const char* name;
  const char* server_answer;
  // What the page receives, and the session afterwards.
  const char* page_gets;
  const char* session_after;
};

TEST(AccountAuth, KeepsTheSessionAndHidesItFromThePage) {
  // A session counts only when it is a text in an object: "tok-9" is stored and removed from the
  // answer, while the number 12 passes through and leaves the player signed out. A missing or
  // non-text username becomes "Player".
  const AnswerCase cases[] = {
      {"sign-in with account", R"({"session":"tok-9","account":{"username":"Ada","id":4},"x":1})",
       R"({"account":{"username":"Ada","id":4},"x":1})",
       R"({"signedIn":true,"username":"Ada","avatarUrl":"","lastProfile":null})"},
      {"session without account", R"({"session":"tok-9"})", R"({})",
       R"({"signedIn":true,"username":"Player","avatarUrl":"","lastProfile":null})"},
      {"username that is not a text", R"({"session":"tok-9","account":{"username":5}})",
       R"({"account":{"username":5}})",
       R"({"signedIn":true,"username":"Player","avatarUrl":"","lastProfile":null})"},
      {"second factor asked", R"({"needs_totp":true,"ticket":"t1"})",
       R"({"needs_totp":true,"ticket":"t1"})",
       R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":null})"},
      {"session that is a number", R"({"session":12,"account":{"username":"Ada"}})",
       R"({"session":12,"account":{"username":"Ada"}})",
       R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":null})"},
      {"answer that is not an object", R"(["session"])", R"(["session"])",
       R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and app for each case, so a session stored by one cannot make the next look
    // signed in.
    RawServer server([&](const SeenRequest&) { return http_reply(200, c.server_answer); });
    auto t = api_app(server.url());
    Answer a = t->call("account_auth", {{"path", "/auth/account/sign-in"},
                                        {"body", {{"username", "ada"}, {"password", "pw"}}}});
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ(compact(*a), c.page_gets);
    EXPECT_EQ(compact(*t->call("session_get")), c.session_after);
  }
}

TEST(AccountAuth, PostsThePageBodyAsJsonToEachAllowedPath) {
  RawServer server([](const SeenRequest&) { return http_reply(200, R"({"ok":1})"); });
  auto t = api_app(server.url());
  for (const char* op : {"sign-in", "register", "recover"}) {
    std::string path = std::string("/auth/account/") + op;
    Answer a = t->call("account_auth", {{"path", path}, {"body", {{"b", 2}, {"a", "x"}}}});
    ASSERT_TRUE(a.ok()) << a.error();
    // The three calls share one server, so the latest request is the one just made.
    auto r = server.requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, path);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // The page gave b before a; the body goes out with its keys in ascending order.
    EXPECT_EQ(r.body, R"({"a":"x","b":2})");
  }
}

TEST(AccountAuth, StoredSessionIsSentOnLaterCalls) {
  // Only the register path hands out a session, so the token seen on /me can have come only from
  // the stored one.
  RawServer server([](const SeenRequest& r) {
    if (r.target == "/auth/account/register")
      return http_reply(200, R"({"session":"fresh","account":{"username":"Ada"}})");
    return http_reply(200, "{}");
  });
  auto t = api_app(server.url());
  ASSERT_TRUE(
      t->call("account_auth", {{"path", "/auth/account/register"}, {"body", Json::object()}}).ok());
  ASSERT_TRUE(t->call("api_request", {{"method", "GET"}, {"path", "/me"}, {"body", nullptr}}).ok());
  EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer fresh");
  // And it survives a restart, while the page never saw it.
  EXPECT_EQ(SessionStore::load(t->app->config.home).token(), "fresh");
}

TEST(AccountAuth, RefusedPasswordFailsWithTheServerTextAndDropsTheOldToken) {
  RawServer server([](const SeenRequest&) {
    return http_reply(401, R"({"error":"Wrong user name or password."})");
  });
  auto t = api_app(server.url());
  // Starts signed in, so that the refusal has a token to drop; otherwise the last check would pass
  // without proving anything.
  t->app->session.store_sign_in("old", "Ada", std::nullopt);
  Answer a = t->call("account_auth", {{"path", "/auth/account/sign-in"}, {"body", Json::object()}});
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "Wrong user name or password.");
  // The 401 signs the player out although the call itself was a sign-in.
  EXPECT_EQ((*t->call("session_get"))["signedIn"], false);
}

TEST(AccountAuth, ServerDownIsNotAnswering) {
  // Needs a port on which nothing listens, so that the connection itself fails.
  auto t = api_app("http://127.0.0.1:" + std::to_string(refused_port()));
  Answer a = t->call("account_auth", {{"path", "/auth/account/sign-in"}, {"body", Json::object()}});
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "The server is not answering.");
}

}  // namespace
}  // namespace vexmoor::testing
