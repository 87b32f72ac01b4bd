// Throughput and latency of the launcher bridge under concurrent game clients, whether
// its threads and open files come back to where they were after many requests, and how
// long a game waits for its token while 1,000 slow peers hold connections open.
//
// bench_bridge [SECONDS] [CLIENTS] [REQUESTS]

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge.hpp"
#include "lib/app.hpp"

namespace {

using Clock = std::chrono::steady_clock;

size_t count_entries(const char* dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// Open sockets on the bridge's port: its listener plus any connection it still holds.
size_t bridge_sockets(uint16_t port) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        local.sin_family == AF_INET && ntohs(local.sin_port) == port)
      ++n;
  }
  return n;
}

// One request on its own connection, as the game makes it; true for a 200.
bool ask(uint16_t port, const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    std::string answer;
    char buffer[2048];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    ok = answer.starts_with("HTTP/1.1 200 OK\r\n");
  }
  ::close(fd);
  return ok;
}

struct Totals {
  std::vector<double> latencies_ms;
  size_t failures = 0;
};

Totals run(uint16_t port, const std::string& request, int clients,
           std::function<bool(size_t done)> keep_going) {
  std::atomic<size_t> done{0};
  std::vector<Totals> per(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      while (keep_going(done.load())) {
        auto start = Clock::now();
        bool ok = ask(port, request);
        per[c].latencies_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!ok) ++per[c].failures;
        ++done;
      }
    });
  for (auto& t : threads) t.join();
  Totals all;
  for (auto& p : per) {
    all.latencies_ms.insert(all.latencies_ms.end(), p.latencies_ms.begin(), p.latencies_ms.end());
    all.failures += p.failures;
  }
  std::sort(all.latencies_ms.begin(), all.latencies_ms.end());
  return all;
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
}

// A connection that says nothing, or begins a request and never ends it.
int open_slow_peer(uint16_t port, bool partial, const std::string& partial_head) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  if (partial) (void)::send(fd, partial_head.data(), partial_head.size(), MSG_NOSIGNAL);
  return fd;
}

// Connection threads end shortly after their answer: give them a moment.
void settle(size_t threads_before) {
  auto until = Clock::now() + std::chrono::seconds(5);
  while (count_entries("/proc/self/task") > threads_before && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const int clients = argc > 2 ? std::atoi(argv[2]) : 16;
  const size_t requests = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 50000;

  httplib::Server tokens;
  // Enough workers that the launcher's pooled keep-alive connections never queue.
  tokens.new_task_queue = [] { return new httplib::ThreadPool(64); };
  // Head and body go out in two writes; without this each answer waits on a delayed ACK.
  tokens.set_tcp_nodelay(true);
  tokens.Post("/auth/launch-token", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"token":"bench-token","account_id":1,"display_name":"Bench"})",
                    "application/json");
  });
  const int token_port = tokens.bind_to_any_port("127.0.0.1");
  std::thread token_thread([&] { tokens.listen_after_bind(); });
  while (!tokens.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  const auto home =
      std::filesystem::temp_directory_path() / ("bridge-bench-" + std::to_string(::getpid()));
  auto started =
      vexmoor::start_app({"-Dvexmoor.home=" + home.string(),
                          "-Dvexmoor.api=http://127.0.0.1:" + std::to_string(token_port)});
  if (!started) {
    std::fprintf(stderr, "cannot start: %s\n", started.error().c_str());
    return 1;
  }
  vexmoor::App& app = **started;
  vexmoor::bridge::Bridge bridge({app.config.api_base, app.http, app.session}, app.runtime);
  bridge.set_context({std::nullopt, "Bench"});
  auto endpoint = bridge.start();
  if (!endpoint) {
    std::fprintf(stderr, "no bridge\n");
    return 1;
  }
  const std::string request =
      "POST /session-token HTTP/1.1\r\nHost: 127.0.0.1\r\nx-vexmoor-bridge: " + endpoint->secret +
      "\r\n\r\n";

  // Throughput and latency.
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  const auto t0 = Clock::now();
  Totals load = run(endpoint->port, request, clients, [&](size_t) { return Clock::now() < end; });
  const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("bridge: %d clients for %.1f s: %zu requests, %.0f requests/s, %zu failed\n", clients,
              elapsed, load.latencies_ms.size(), load.latencies_ms.size() / elapsed, load.failures);
  std::printf("bridge: latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(load.latencies_ms, 0.50), percentile(load.latencies_ms, 0.99),
              load.latencies_ms.empty() ? 0.0 : load.latencies_ms.back());

  // Resources before and after many requests.
  settle(0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const size_t threads_before = count_entries("/proc/self/task");
  const size_t files_before = count_entries("/proc/self/fd");
  const size_t sockets_before = bridge_sockets(endpoint->port);
  Totals many = run(endpoint->port, request, clients, [&](size_t done) { return done < requests; });
  settle(threads_before);
  const size_t threads_after = count_entries("/proc/self/task");
  const size_t files_after = count_entries("/proc/self/fd");
  const size_t sockets_after = bridge_sockets(endpoint->port);
  const bool back = threads_after <= threads_before && sockets_after <= sockets_before;
  std::printf(
      "bridge: %zu requests (%zu failed): threads %zu -> %zu, bridge sockets %zu -> %zu%s\n",
      many.latencies_ms.size(), many.failures, threads_before, threads_after, sockets_before,
      sockets_after, back ? "" : "  (LEAK)");
  // The rest of the process's files include the HTTP client's pooled connections to the
  // token server, which grow and shrink with its own keep-alive rules.
  std::printf("bridge: all open files of the process %zu -> %zu\n", files_before, files_after);

  // A game asking for its token while 1,000 slow peers are connected: every ask timed,
  // one after the other, the crowd open the whole time.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  ::setrlimit(RLIMIT_NOFILE, &files);
  constexpr int kCrowd = 1000;
  const size_t crowd_threads_before = count_entries("/proc/self/task");
  const size_t crowd_files_before = count_entries("/proc/self/fd");
  std::vector<int> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    int fd = open_slow_peer(endpoint->port, i % 2 == 1, "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: ");
    if (fd >= 0) crowd.push_back(fd);
  }
  Totals crowded = run(endpoint->port, request, 1, [&](size_t done) { return done < 20; });
  for (int fd : crowd) ::close(fd);
  // The bridge still has the closed peers in its queue to accept and drop: up to 15 s.
  const auto crowd_left = Clock::now();
  while ((count_entries("/proc/self/task") > crowd_threads_before ||
          count_entries("/proc/self/fd") > crowd_files_before) &&
         Clock::now() - crowd_left < std::chrono::seconds(15))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double drained_s = std::chrono::duration<double>(Clock::now() - crowd_left).count();
  const size_t crowd_threads_after = count_entries("/proc/self/task");
  const size_t crowd_files_after = count_entries("/proc/self/fd");
  const double crowded_max = crowded.latencies_ms.empty() ? 0.0 : crowded.latencies_ms.back();
  std::printf("bridge: %zu slow peers open; 20 token asks: %zu failed, p50 %.1f ms, max %.1f ms; "
              "threads %zu -> %zu, open files %zu -> %zu, %.1f s after they left\n",
              crowd.size(), crowded.failures, percentile(crowded.latencies_ms, 0.5), crowded_max,
              crowd_threads_before, crowd_threads_after, crowd_files_before, crowd_files_after, drained_s);
  std::printf("ROW|Bridge requests per second, %d game clients|-|%.0f/s (p99 %.2f ms)|-|-\n", clients,
              load.latencies_ms.size() / elapsed, percentile(load.latencies_ms, 0.99));
  std::printf("ROW|Token for a game behind %zu slow bridge peers|-|max %.0f ms of 20, %zu failed|-|< 1000 ms\n",
              crowd.size(), crowded_max, crowded.failures);
  std::printf("ROW|Bridge threads / open files after the slow peers leave|before %zu / %zu|%zu / %zu|-|back to before\n",
              crowd_threads_before, crowd_files_before, crowd_threads_after, crowd_files_after);

  tokens.stop();
  token_thread.join();
  std::filesystem::remove_all(home);
  // The bridge lives until the process ends.
  std::fflush(stdout);
  std::_Exit(back ? 0 : 1);
}
