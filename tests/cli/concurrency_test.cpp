// vexmoor-cli --session with many calls waiting on a server that never answers them:
// the calls made meanwhile, to the same server's healthy paths, still answer, and none of
// the waiting ones holds up another.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "api/raw_server.hpp"
#include "session_process.hpp"
#include "support/child.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::testing {
namespace {

constexpr int kSlowCalls = 200;
// Far longer than the calls need here, and shorter than the API's 20-second limit that
// would otherwise let the slow calls answer first.
constexpr auto kPatience = std::chrono::seconds(15);

// Render downloads hang for as long as the server runs; everything else answers at once.
class HalfHangingServer {
 public:
  HalfHangingServer()
      : server_([](const SeenRequest& r) -> Reply {
          if (r.target.starts_with("/launcher/renders/")) return {"", Reply::After::hang};
          if (r.target.starts_with("/version.properties"))
            return http_reply(200, "version=3.1\nurl=http://127.0.0.1:9/client.jar\n", "text/plain");
          return http_reply(200, R"({"healthy":true})");
        }) {}

  std::string url() const { return server_.url(); }
  int render_requests() const {
    int n = 0;
    for (const auto& r : server_.requests()) n += r.target.starts_with("/launcher/renders/") ? 1 : 0;
    return n;
  }

 private:
  RawServer server_;
};

// Checks `done` until it holds or `patience` runs out.
bool eventually(const std::function<bool()>& done, std::chrono::seconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

Json call(const std::string& id, const std::string& command, Json args = Json::object()) {
  return Json{{"id", id}, {"command", command}, {"args", std::move(args)}};
}

bool is_answer(const Json& line) { return line.contains("answer") || line.contains("error"); }

TEST(SessionConcurrency, HealthyCallsAnswerWhileManySlowOnesWait) {
  TempDir home;
  HalfHangingServer server;
  SessionProcess session(built_program("vexmoor-cli"),
                         {"-Dvexmoor.home=" + home.text(), "-Dvexmoor.api=" + server.url(),
                          "-Dvexmoor.manifest=" + server.url() + "/version.properties", "--session"});
  ASSERT_TRUE(session.started());

  for (int i = 0; i < kSlowCalls; ++i)
    session.send(call("slow-" + std::to_string(i), "render_set", {{"kind", "item"}, {"objId", 1000 + i}}));
  // Every slow call is at the server at once: none waits for a free thread first.
  ASSERT_TRUE(eventually([&] { return server.render_requests() == kSlowCalls; }, kPatience))
      << server.render_requests() << " of " << kSlowCalls << " slow calls reached the server";

  session.send(call("state", "client_state"));
  session.send(call("settings", "settings_get"));
  session.send(call("api", "api_request", {{"method", "GET"}, {"path", "/launcher/news"}, {"body", nullptr}}));
  std::map<std::string, Json> healthy;
  while (healthy.size() < 3) {
    auto line = session.next();
    ASSERT_TRUE(line) << "the session ended";
    ASSERT_TRUE(is_answer(*line)) << line->dump();
    const std::string id = (*line)["id"];
    ASSERT_FALSE(id.starts_with("slow-")) << "a slow call answered first: " << line->dump();
    healthy[id] = *line;
  }
  EXPECT_EQ(healthy["state"]["answer"]["remote"], "3.1") << healthy["state"].dump();
  EXPECT_EQ(healthy["state"]["answer"]["offline"], false);
  EXPECT_TRUE(healthy["settings"]["answer"].is_object()) << healthy["settings"].dump();
  EXPECT_EQ(healthy["api"]["answer"], (Json{{"status", 200}, {"body", R"({"healthy":true})"}}));
  EXPECT_EQ(server.render_requests(), kSlowCalls);
}

}  // namespace
}  // namespace vexmoor::testing
