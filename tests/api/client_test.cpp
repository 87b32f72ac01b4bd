// The raw call, the JSON call and api_request against a real server on 127.0.0.1.

#include "api/client.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "api/raw_server.hpp"
#include "api/support.hpp"

namespace vexmoor::testing {
namespace {

Reply ok_json(const SeenRequest&) {
  return http_reply(200, R"({"ok":true})");
}

struct BadInputCase {
  const char* name;
  const char* method;
  const char* path;
  const char* message;
};

TEST(ApiRequest, RefusesBadPathsAndMethodsWithoutSending) {
  const BadInputCase cases[] = {
      {"no leading slash", "GET", "x", "bad path"},
      {"empty path", "GET", "", "bad path"},
      {"full address in the query", "GET", "/go?to=https://evil.example/", "bad path"},
      {"address as the path", "GET", "/http://evil.example", "bad path"},
      {"space in method", "GE T", "/x", "bad method"},
      {"empty method", "", "/x", "bad method"},
      {"line break in method", "GET\r\nX-Evil: 1", "/x", "bad method"},
      {"non-ASCII method", "G\xC3\x89T", "/x", "bad method"},
  };
  RawServer server(ok_json);
  auto t = api_app(server.url());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer a = t->call("api_request", {{"method", c.method}, {"path", c.path}, {"body", nullptr}});
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), c.message);
    auto j = api::json_call(t->server, c.method, c.path, std::nullopt);
    ASSERT_FALSE(j.ok());
    EXPECT_EQ(j.error(), c.message);
  }
  EXPECT_EQ(server.connections(), 0);
}

struct ShapeCase {
  const char* name;
  const char* method;
  Json body;  // null for none
  bool signed_in;
  std::optional<std::string> content_type;
  std::optional<std::string> authorization;
  const char* sent_body;
};

TEST(ApiRequest, SendsMethodBodyAndSessionAsTheCallerGaveThem) {
  const ShapeCase cases[] = {
      {"no body, signed out", "GET", nullptr, false, std::nullopt, std::nullopt, ""},
      {"empty object body", "POST", "{}", false, "application/json", std::nullopt, "{}"},
      {"body sent unchanged, not checked as JSON", "PUT", "not json {", false, "application/json",
       std::nullopt, "not json {"},
      {"signed in", "GET", nullptr, true, std::nullopt, "Bearer tok-123", ""},
      {"method letter case kept", "patch", "[1]", true, "application/json", "Bearer tok-123",
       "[1]"},
      {"unusual token method", "PURGE", nullptr, false, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(ok_json);
    auto t = api_app(server.url() + "/");  // trailing slash removed from the base
    if (c.signed_in) t->app->session.store_sign_in("tok-123", "Name", std::nullopt);
    Answer a = t->call("api_request",
                       {{"method", c.method}, {"path", "/v1/thing?q=a%20b"}, {"body", c.body}});
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ(compact(*a), R"({"status":200,"body":"{\"ok\":true}"})");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, "/v1/thing?q=a%20b");
    EXPECT_EQ(seen[0].header("Content-Type"), c.content_type);
    EXPECT_EQ(seen[0].header("Authorization"), c.authorization);
    EXPECT_EQ(seen[0].header("User-Agent"), "Vexmoor-Launcher/2.0.0");
    EXPECT_EQ(seen[0].body, c.sent_body);
  }
}

TEST(ApiRequest, MissingBodyMeansNoBody) {
  RawServer server(ok_json);
  auto t = api_app(server.url());
  Answer a = t->call("api_request", {{"method", "POST"}, {"path", "/x"}});
  ASSERT_TRUE(a.ok()) << a.error();
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("Content-Type"), std::nullopt);
  EXPECT_EQ(seen[0].body, "");
}

struct AnswerCase {
  const char* name;
  Reply reply;
  int status;
  const char* raw_body;
  // The JSON call's value (as compact text) or its failure message.
  bool json_ok;
  const char* json;
};

TEST(ApiCalls, TurnAnswersIntoValuesOrMessages) {
  const AnswerCase cases[] = {
      {"object", http_reply(200, R"({"b":1,"a":[true]})"), 200, R"({"b":1,"a":[true]})", true,
       R"({"b":1,"a":[true]})"},
      {"500 with an error text", http_reply(500, R"({"error":"Try again later."})"), 500,
       R"({"error":"Try again later."})", false, "Try again later."},
      {"502 with an HTML page", http_reply(502, "<html>Bad gateway</html>", "text/html"), 502,
       "<html>Bad gateway</html>", false, "The server returned 502."},
      {"503 without a body", http_reply(503, "", ""), 503, "", false, "The server returned 503."},
      {"error that is not a text", http_reply(400, R"({"error":{"code":7}})"), 400,
       R"({"error":{"code":7}})", false, "The server returned 400."},
      {"error inside an array", http_reply(409, R"([{"error":"x"}])"), 409, R"([{"error":"x"}])",
       false, "The server returned 409."},
      {"204 empty", {"HTTP/1.1 204 No Content\r\n\r\n"}, 204, "", true, "null"},
      {"200 that is not JSON", http_reply(200, "hello", "text/plain"), 200, "hello", true, "null"},
      {"299 is still success", http_reply(299, "5"), 299, "5", true, "5"},
      {"300 is not", http_reply(300, "5"), 300, "5", false, "The server returned 300."},
      {"JSON null", http_reply(200, "null"), 200, "null", true, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server([&](const SeenRequest&) { return c.reply; });
    auto t = api_app(server.url());
    Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/x"}, {"body", nullptr}});
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ((*a)["status"], c.status);
    EXPECT_EQ((*a)["body"], c.raw_body);
    auto j = api::json_call(t->server, "GET", "/x", std::nullopt);
    ASSERT_EQ(j.ok(), c.json_ok);
    EXPECT_EQ(j.ok() ? compact(*j) : j.error(), c.json);
  }
}

TEST(ApiCalls, JsonBodyIsCompactWithAscendingKeys) {
  RawServer server(ok_json);
  auto t = api_app(server.url());
  SortedJson body = {{"via", "launcher"}, {"code", "c d"}, {"nested", {{"z", 1}, {"a", 2}}}};
  auto j = api::json_call(t->server, "POST", "/auth/x", body);
  ASSERT_TRUE(j.ok()) << j.error();
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, R"({"code":"c d","nested":{"a":2,"z":1},"via":"launcher"})");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
}

TEST(ApiCalls, AnswerInAnotherCharsetArrivesAsUtf8) {
  RawServer server([](const SeenRequest&) {
    return http_reply(200,
                      "{\"name\":\"Caf\xE9 \xA3"
                      "5\"}",
                      "application/json; charset=ISO-8859-1");
  });
  auto t = api_app(server.url());
  auto raw = api::raw_call(t->server, "GET", "/x", std::nullopt);
  ASSERT_TRUE(raw.ok()) << raw.error();
  EXPECT_EQ(raw->body,
            "{\"name\":\"Caf\xC3\xA9 \xC2\xA3"
            "5\"}");
  auto j = api::json_call(t->server, "GET", "/x", std::nullopt);
  ASSERT_TRUE(j.ok());
  EXPECT_EQ((*j)["name"],
            "Caf\xC3\xA9 \xC2\xA3"
            "5");
}

TEST(ApiCalls, BodyCutOffMidwayIsEmptyButTheStatusStands) {
  RawServer server([](const SeenRequest&) {
    return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"partial\":",
                 Reply::After::close};
  });
  auto t = api_app(server.url());
  Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/x"}, {"body", nullptr}});
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(compact(*a), R"({"status":200,"body":""})");
  auto j = api::json_call(t->server, "GET", "/x", std::nullopt);
  ASSERT_TRUE(j.ok()) << j.error();
  EXPECT_TRUE(j->is_null());
}

// An answer kept in memory stops at 8 MiB, whether it announces its length or not.
TEST(ApiCalls, AnswerPastEightMebibytesIsTooLarge) {
  constexpr size_t kLimit = 8 * 1024 * 1024;
  struct Case {
    const char* name;
    Reply reply;
    bool ok;
  };
  const Case cases[] = {
      {"endless, no length",
       {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n",
        Reply::After::endless},
       false},
      {"announced 1 GiB", {"HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", Reply::After::endless},
       false},
      {"one byte past the limit", http_reply(200, std::string(kLimit + 1, ' ')), false},
      {"exactly the limit", http_reply(200, std::string(kLimit, ' ')), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server([&](const SeenRequest&) { return c.reply; });
    auto t = api_app(server.url());
    auto raw = api::raw_call(t->server, "GET", "/x", std::nullopt);
    ASSERT_EQ(raw.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(raw->body.size(), kLimit);
      continue;
    }
    EXPECT_EQ(raw.error(), "The server's answer was too large.");
    Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/x"}, {"body", nullptr}});
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), "The server's answer was too large.");
  }
}

TEST(ApiCalls, RefusedConnectionIsNotAnswering) {
  auto t = api_app("http://127.0.0.1:" + std::to_string(refused_port()));
  Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/x"}, {"body", nullptr}});
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "The server is not answering.");
  auto j = api::json_call(t->server, "POST", "/x", SortedJson::object());
  ASSERT_FALSE(j.ok());
  EXPECT_EQ(j.error(), "The server is not answering.");
}

TEST(ApiCalls, ConnectionClosedBeforeAnyAnswerIsNotAnswering) {
  RawServer server([](const SeenRequest&) { return Reply{"", Reply::After::close}; });
  auto t = api_app(server.url());
  auto raw = api::raw_call(t->server, "GET", "/x", std::nullopt);
  ASSERT_FALSE(raw.ok());
  EXPECT_EQ(raw.error(), "The server is not answering.");
}

TEST(ApiCalls, Unauthorised401DropsTheTokenButKeepsTheName) {
  RawServer server(
      [](const SeenRequest&) { return http_reply(401, R"({"error":"Signed out."})"); });
  auto t = api_app(server.url());
  t->app->session.store_sign_in("tok", "Ada", "https://cdn.example/a.png");
  t->call("session_last_profile", {{"name", "Hero"}});

  Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/me"}, {"body", nullptr}});
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(compact(*a), R"({"status":401,"body":"{\"error\":\"Signed out.\"}"})");

  Answer info = t->call("session_get");
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(
      compact(*info),
      R"({"signedIn":false,"username":"Ada","avatarUrl":"https://cdn.example/a.png","lastProfile":"Hero"})");
  // The next start reads the same: the file was rewritten without the token.
  auto reloaded = SessionStore::load(t->app->config.home);
  EXPECT_FALSE(reloaded.token().has_value());
  EXPECT_EQ(reloaded.info()["username"], "Ada");

  // The next call goes out without a token.
  (void)api::raw_call(t->server, "GET", "/me", std::nullopt);
  EXPECT_EQ(server.requests().back().header("Authorization"), std::nullopt);
}

// A 401 that answers a request sent before the current sign-in ends only the session the
// request carried. The server holds the answer until the test has signed in anew.
TEST(ApiCalls, Late401KeepsASignInMadeMeanwhile) {
  struct Case {
    const char* name;
    std::optional<std::string> sent_with;  // the token stored when the request goes out
  } cases[] = {{"sent signed out", std::nullopt}, {"sent with an older token", "old"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex m;
    std::condition_variable cv;
    bool arrived = false, release = false;
    RawServer server([&](const SeenRequest&) {
      std::unique_lock lock(m);
      arrived = true;
      cv.notify_all();
      cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
      return http_reply(401, R"({"error":"Signed out."})");
    });
    auto t = api_app(server.url());
    if (c.sent_with) t->app->session.store_sign_in(*c.sent_with, "Ada", std::nullopt);

    auto held = std::async(std::launch::async, [&] {
      return t->call("api_request", {{"method", "GET"}, {"path", "/me"}, {"body", nullptr}});
    });
    {
      std::unique_lock lock(m);
      ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return arrived; }));
    }
    t->app->session.store_sign_in("fresh", "Ada", std::nullopt);
    {
      std::lock_guard lock(m);
      release = true;
    }
    cv.notify_all();
    Answer a = held.get();
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ((*a)["status"], 401);

    EXPECT_EQ(t->call("session_get").value()["signedIn"], true);
    EXPECT_EQ(t->app->session.token(), "fresh");
    EXPECT_EQ(SessionStore::load(t->app->config.home).token(), "fresh");
    EXPECT_EQ(server.requests().back().header("Authorization"),
              c.sent_with ? std::optional<std::string>("Bearer " + *c.sent_with) : std::nullopt);
  }
}

TEST(ApiCalls, ConnectionsAreReusedBetweenCalls) {
  RawServer server(ok_json);
  auto t = api_app(server.url());
  for (int i = 0; i < 5; ++i) {
    auto raw = api::raw_call(t->server, "GET", "/x", std::nullopt);
    ASSERT_TRUE(raw.ok()) << raw.error();
  }
  EXPECT_EQ(server.requests().size(), 5u);
  EXPECT_EQ(server.connections(), 1);
}

TEST(ApiCalls, CallsThatDoNotWaitReuseConnectionsToo) {
  RawServer server(ok_json);
  auto t = api_app(server.url());
  for (int i = 0; i < 5; ++i) {
    Answer a = t->call("api_request", {{"method", "GET"}, {"path", "/x"}, {"body", nullptr}});
    ASSERT_TRUE(a.ok()) << a.error();
  }
  EXPECT_EQ(server.requests().size(), 5u);
  EXPECT_EQ(server.connections(), 1);
}

// A started exchange streams as the blocking one does: the head first, the body in
// pieces, and a handler's refusal ends it as "stopped".
TEST(HttpStart, StreamHandlersSeeHeadAndBodyAndMayStop) {
  const std::string body(256 * 1024, 'v');
  RawServer server([&](const SeenRequest&) { return http_reply(200, body, "text/plain"); });
  auto client = http::Client::build({.user_agent = "test"});
  ASSERT_TRUE(client.ok());
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "whole");
    std::string received;
    int heads = 0;
    http::StreamHandlers handlers;
    handlers.on_head = [&](const http::Response& head) {
      ++heads;
      return head.status == 200 && head.header("content-type") == "text/plain";
    };
    handlers.on_data = [&, stop](std::string_view chunk) {
      received.append(chunk);
      return !stop;
    };
    std::promise<Result<http::Response>> done;
    http::Request request;
    request.url = server.url() + "/file";
    (*client)->start(request, handlers,
                     [&](Result<http::Response> r) { done.set_value(std::move(r)); });
    auto response = done.get_future().get();
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(response->body.empty());
    EXPECT_EQ(response->complete, !stop);
    if (stop) {
      EXPECT_EQ(response->transfer_error, "stopped");
      EXPECT_LT(received.size(), body.size());
    } else {
      EXPECT_EQ(received, body);
    }
  }
}

TEST(ApiCalls, ManyCallsRunAtOnce) {
  // The server holds every answer until all calls have arrived, so this only passes
  // when the calls really run side by side.
  constexpr int kCalls = 12;
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  RawServer server([&](const SeenRequest& r) {
    std::unique_lock lock(m);
    ++arrived;
    cv.notify_all();
    bool all = cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived >= kCalls; });
    return http_reply(all ? 200 : 504, r.target);
  });
  auto t = api_app(server.url());
  std::vector<std::future<Answer>> calls;
  for (int i = 0; i < kCalls; ++i)
    calls.push_back(std::async(std::launch::async, [&, i] {
      return t->call("api_request",
                     {{"method", "GET"}, {"path", "/n/" + std::to_string(i)}, {"body", nullptr}});
    }));
  for (int i = 0; i < kCalls; ++i) {
    Answer a = calls[i].get();
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ((*a)["status"], 200);
    EXPECT_EQ((*a)["body"], "/n/" + std::to_string(i));
  }
}

}  // namespace
}  // namespace vexmoor::testing
