// How long healthy calls take while many others wait on a server that never answers
// them: each healthy command alone first (the anchor), then again with the slow calls
// outstanding against the same server. Prints one ROW line per command.
//
// usage: bench_commands VEXMOOR_CLI [SLOW_CALLS] [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "api/raw_server.hpp"
#include "session_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace vexmoor;
using namespace vexmoor::testing;
using Clock = std::chrono::steady_clock;

Reply answer(const SeenRequest& r) {
  if (r.target.starts_with("/launcher/renders/")) return {"", Reply::After::hang};
  if (r.target.starts_with("/version.properties"))
    return http_reply(200, "version=3.1\nurl=http://127.0.0.1:9/client.jar\n", "text/plain");
  return http_reply(200, R"({"healthy":true})");
}

struct Healthy {
  const char* command;
  Json args;
};

// Milliseconds from sending one call to reading its answer; every other line is skipped.
double timed_call(SessionProcess& session, const Healthy& h, int id) {
  const std::string tag = "h" + std::to_string(id);
  auto t0 = Clock::now();
  session.send(Json{{"id", tag}, {"command", h.command}, {"args", h.args}});
  auto line = session.until([&](const Json& l) { return l.value("id", Json()) == tag; });
  auto t1 = Clock::now();
  if (!line || !line->contains("answer")) {
    std::fprintf(stderr, "%s failed: %s\n", h.command, line ? line->dump().c_str() : "no answer");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int render_requests(const RawServer& server) {
  int n = 0;
  for (const auto& r : server.requests()) n += r.target.starts_with("/launcher/renders/") ? 1 : 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_commands VEXMOOR_CLI [SLOW_CALLS] [ROUNDS]\n");
    return 2;
  }
  const int slow_calls = argc > 2 ? std::stoi(argv[2]) : 200;
  const int rounds = argc > 3 ? std::stoi(argv[3]) : 15;
  TempDir home;
  RawServer server(answer);
  SessionProcess session(argv[1], {"-Dvexmoor.home=" + home.text(), "-Dvexmoor.api=" + server.url(),
                                   "-Dvexmoor.manifest=" + server.url() + "/version.properties", "--session"});
  if (!session.started()) return 1;

  const std::vector<Healthy> healthy = {
      {"client_state", Json::object()},
      {"settings_get", Json::object()},
      {"api_request", {{"method", "GET"}, {"path", "/launcher/news"}, {"body", nullptr}}},
  };
  int id = 0;
  std::vector<double> alone;
  for (const auto& h : healthy) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(timed_call(session, h, ++id));
    alone.push_back(median(times));
  }

  for (int i = 0; i < slow_calls; ++i)
    session.send(Json{{"id", "slow-" + std::to_string(i)},
                      {"command", "render_set"},
                      {"args", {{"kind", "item"}, {"objId", 1000 + i}}}});
  // Measured only once every slow call is at the server (or after 15 s, whatever came).
  const auto patience = Clock::now() + std::chrono::seconds(15);
  while (render_requests(server) < slow_calls && Clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int waiting = render_requests(server);

  for (size_t k = 0; k < healthy.size(); ++k) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(timed_call(session, healthy[k], ++id));
    const double busy = median(times);
    std::printf("ROW|%s with %d slow calls outstanding (%d at the server)|alone %.1f ms|%.1f ms|%+.1f ms|"
                "within 100 ms of alone\n",
                healthy[k].command, slow_calls, waiting, alone[k], busy, busy - alone[k]);
  }
  std::fflush(stdout);
  // The slow calls end with the server; the session is killed with them.
  return 0;
}
