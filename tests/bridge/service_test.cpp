// The bridge over real sockets: what each kind of request gets back, byte for byte.

#include "bridge/service.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "bridge/raw_client.hpp"

namespace vexmoor::bridge {
namespace {

using testing::exchange;
using testing::RawConnection;

const std::string kForbidden =
    "HTTP/1.1 403 Forbidden\r\nContent-Type: application/json\r\nContent-Length: 21\r\n"
    "Connection: close\r\n\r\n{\"error\":\"forbidden\"}";
const std::string kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: 21\r\n"
    "Connection: close\r\n\r\n{\"error\":\"not found\"}";
const std::string kToken =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 54\r\n"
    "Connection: "
    "close\r\n\r\n{\"account_id\":7,\"display_name\":\"Ann\",\"token\":\"tok-\xc3\xa9\"}";

struct FixedService {
  std::atomic<int> fetches{0};
  Result<SortedJson> outcome =
      SortedJson{{"token", "tok-\xc3\xa9"}, {"display_name", "Ann"}, {"account_id", 7}};
  std::unique_ptr<Service> service;

  explicit FixedService(HeadTimes times = {}) {
    auto started = Service::start(
        [this]() -> Result<SortedJson> {
          ++fetches;
          return outcome;
        },
        times);
    if (!started) throw std::runtime_error(started.error());
    service = std::move(*started);
  }
  uint16_t port() const { return service->port(); }
  const std::string& secret() const { return service->secret(); }
};

void replace_all(std::string& text, std::string_view mark, const std::string& by) {
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), by);
}

TEST(BridgeService, StartsOnLoopbackWithAFreshHexSecret) {
  FixedService a, b;
  EXPECT_NE(a.port(), 0);
  EXPECT_TRUE(std::regex_match(a.secret(), std::regex("[0-9a-f]{48}"))) << a.secret();
  EXPECT_NE(a.secret(), b.secret());
  EXPECT_NE(a.port(), b.port());
}

TEST(BridgeService, AnswersEachKindOfRequest) {
  struct Case {
    const char* name;
    std::string request;
    const std::string& expected;
  };
  const std::vector<Case> cases = {
      {"right secret", "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kToken},
      {"no protocol version", "POST /session-token\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kToken},
      {"header name in capitals, spaces around the value",
       "POST /session-token HTTP/1.1\r\nX-VEXMOOR-BRIDGE:   SECRET  \t\r\n\r\n", kToken},
      {"mixed-case name, other headers around it",
       "POST /session-token HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Vexmoor-Bridge:SECRET\r\nAccept: "
       "*/*\r\n\r\n",
       kToken},
      {"body after the head is ignored",
       "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\nContent-Length: 5\r\n\r\nhello",
       kToken},
      {"no secret", "POST /session-token HTTP/1.1\r\nHost: x\r\n\r\n", kForbidden},
      {"empty secret", "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge:\r\n\r\n", kForbidden},
      {"prefix of the secret", "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: PREFIX\r\n\r\n",
       kForbidden},
      {"one wrong character", "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: WRONG1\r\n\r\n",
       kForbidden},
      {"secret with something appended",
       "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRETx\r\n\r\n", kForbidden},
      {"second header holds the right secret",
       "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: nope\r\nx-vexmoor-bridge: SECRET\r\n\r\n",
       kForbidden},
      {"GET with the right secret",
       "GET /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kNotFound},
      {"lower-case method", "post /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n",
       kNotFound},
      {"query after the path",
       "POST /session-token?x=1 HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kNotFound},
      {"trailing slash", "POST /session-token/ HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n",
       kNotFound},
      {"path in capitals", "POST /SESSION-TOKEN HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n",
       kNotFound},
      {"two spaces after the method",
       "POST  /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kNotFound},
      {"request line without a path", "POST\r\nx-vexmoor-bridge: SECRET\r\n\r\n", kNotFound},
      {"header line without a colon before the secret",
       "POST /session-token HTTP/1.1\r\nbroken header\r\nx-vexmoor-bridge: SECRET\r\n\r\n",
       kNotFound},
      {"header line without a colon after the secret",
       "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: SECRET\r\nbroken\r\n\r\n", kNotFound},
      {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", kNotFound},
      {"nothing, then closed", "", kNotFound},
  };
  FixedService s;
  const std::string& secret = s.secret();
  std::string wrong = secret;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string request = c.request;
    replace_all(request, "PREFIX", secret.substr(0, secret.size() - 1));
    replace_all(request, "WRONG1", wrong);
    replace_all(request, "SECRET", secret);
    const int before = s.fetches.load();
    RawConnection conn(s.port());
    if (request.empty())
      conn.finish_sending();
    else
      conn.send(request);
    EXPECT_EQ(conn.read_all(), c.expected);
    EXPECT_EQ(s.fetches.load() - before, &c.expected == &kToken ? 1 : 0) << "token fetches";
  }
}

TEST(BridgeService, FailedTokenFetchGivesBadGatewayWithTheMessage) {
  FixedService s;
  s.outcome = fail("The server is not answering.");
  EXPECT_EQ(exchange(s.port(), "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() +
                                   "\r\n\r\n"),
            "HTTP/1.1 502 Bad Gateway\r\nContent-Type: application/json\r\nContent-Length: 40\r\n"
            "Connection: close\r\n\r\n{\"error\":\"The server is not answering.\"}");
}

TEST(BridgeService, HeadWithoutBlankLineIsAnsweredFromWhatArrivedAfterTheTimeout) {
  FixedService s;
  RawConnection conn(s.port());
  conn.send("POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() + "\r\n");
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(conn.read_all(15), kToken);
  // Not before the bridge's own receive timeout ran out.
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(4500));
}

TEST(BridgeService, StopsReadingAtTheHeadLimitWithoutWaitingForMore) {
  FixedService s;
  RawConnection conn(s.port());
  // Far past the limit and never finished: the bridge must answer from the first part
  // instead of waiting for the blank line (which would take its 5-second timeout).
  conn.send("POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() +
            "\r\nX-Pad: " + std::string(40000, 'a'));
  EXPECT_EQ(conn.read_all(4), kToken);
}

TEST(BridgeService, SilentConnectionsDoNotKeepOthersWaiting) {
  FixedService s;
  std::vector<RawConnection> idle;
  for (int i = 0; i < 200; ++i) idle.emplace_back(s.port());
  // With 200 peers that send nothing, a real request still gets its answer at once.
  EXPECT_EQ(exchange(s.port(),
                     "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() + "\r\n\r\n",
                     /*seconds=*/1),
            kToken);
}

#if !defined(_WIN32)
size_t entries_in(const char* folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Waits for the process's threads and descriptors to come back to `threads` and `fds`.
bool returns_to(size_t threads, size_t fds) {
  for (int i = 0; i < 3000; ++i) {
    if (entries_in("/proc/self/task") == threads && entries_in("/proc/self/fd") == fds) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

#endif

TEST(BridgeService, ThousandSlowPeersLeaveTheGameServedAndNothingBehind) {
#if !defined(_WIN32)
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  if (::setrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur < 2200)
    GTEST_SKIP() << "too few descriptors";
#endif
  FixedService s;
#if !defined(_WIN32)
  const size_t threads = entries_in("/proc/self/task"), fds = entries_in("/proc/self/fd");
#endif
  {
    std::vector<RawConnection> crowd;
    for (int i = 0; i < 1000; ++i) {
      crowd.emplace_back(s.port());
      // Half say nothing; half start a request and never finish it.
      if (i % 2) crowd.back().send("POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: ");
    }
    EXPECT_EQ(exchange(s.port(), "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() +
                                     "\r\n\r\n"),
              kToken);
  }
#if !defined(_WIN32)
  // Windows has no cheap count of a process's handles and threads to compare.
  EXPECT_TRUE(returns_to(threads, fds)) << entries_in("/proc/self/task") << " threads, "
                                        << entries_in("/proc/self/fd") << " descriptors";
#endif
}

TEST(BridgeService, AHeadInPiecesIsReadWhileEachPieceComesWithinTheReceiveLimit) {
  // Three pieces, each well within the 5 seconds one receive may wait, longer than that
  // in all: the whole head is read and answered.
  FixedService s;
  RawConnection conn(s.port());
  const std::string head =
      "POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: " + s.secret() + "\r\n\r\n";
  const auto started = std::chrono::steady_clock::now();
  conn.send(head.substr(0, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(2600));
  conn.send(head.substr(10, 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(2600));
  conn.send(head.substr(30));
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(conn.read_all(), kToken);
}

TEST(BridgeService, APeerTricklingBytesIsCutAtTheWholeHeadTime) {
  // Every byte comes within the receive limit, so only the time for the whole head ends
  // the reading: the peer is answered from what it sent, long before it would finish.
  const HeadTimes times{.receive_limit = std::chrono::milliseconds(2000),
                        .whole_head = std::chrono::milliseconds(5000)};
  FixedService s(times);
  RawConnection conn(s.port());
  const auto started = std::chrono::steady_clock::now();
  conn.send("POST /session-token HTTP/1.1\r\n");
  conn.set_receive_timeout(std::chrono::milliseconds(500));
  const int pieces = 60;  // 30 s of trickle at most
  int sent = 0;
  std::string answer;
  for (; sent < pieces; ++sent) {
    answer = conn.receive_once();
    if (!answer.empty()) break;
    conn.send("X");
  }
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(sent, pieces);
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 404");
  // Not at the first receive limit: each byte renewed it.
  EXPECT_GE(took, times.whole_head - std::chrono::milliseconds(100));
}

#if !defined(_WIN32)
TEST(BridgeService, AcceptThreadIsNamed) {
  FixedService s;
  bool found = false;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    found = found || name == kAcceptThreadName;
  }
  EXPECT_TRUE(found);
}

#endif

}  // namespace
}  // namespace vexmoor::bridge
