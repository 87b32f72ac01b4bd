#pragma once
// The loopback HTTP service the running game calls for fresh launch tokens.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "base/json.hpp"
#include "base/result.hpp"
#include "platform/loopback.hpp"

namespace vexmoor::bridge {

inline constexpr std::string_view kAcceptThreadName = "client-bridge";

// Gives the token object for the game, or the failure's message for a 502.
using TokenSource = std::function<Result<SortedJson>()>;

// Request heads read at once. The game asks for one token per connection, one at a
// time; a crowd beyond this pushes out its oldest member, so the game's own call, which
// sends its head at once, is still read and answered.
inline constexpr size_t kMaxOpenConnections = 128;
// Token fetches running at once, each on a short thread of its own. Authorised
// requests beyond it wait their turn without holding up the accept loop; past
// kMaxWaitingFetches more, a newcomer is told the launcher is busy.
inline constexpr int kMaxTokenFetches = 8;
inline constexpr size_t kMaxWaitingFetches = 128;
inline constexpr std::string_view kBusy = "The launcher is busy with other token requests; ask again.";

struct HeadTimes {
  // The silence allowed before each piece of a request head.
  std::chrono::milliseconds receive_limit{5000};
  // For the whole head, however it is sent in pieces: a peer that trickles bytes
  // cannot hold its place for ever.
  std::chrono::milliseconds whole_head{30000};
};

// A listener on 127.0.0.1 with an OS-chosen port, its secret and its accept thread,
// which reads every request head itself and answers all but the token fetches.
class Service {
 public:
  static Result<std::unique_ptr<Service>> start(TokenSource source, HeadTimes times = {});
  // Stops accepting; connections being served finish on their own threads.
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  uint16_t port() const { return port_; }
  const std::string& secret() const { return secret_; }

 private:
  struct Shared;
  Service(std::unique_ptr<platform::HeadGatherer> gatherer, uint16_t port, std::string secret,
          std::shared_ptr<Shared> shared);
  void accept_loop();
  void answer(platform::ArrivedHead arrived);
  void fetch_for(platform::Connection connection);
  static void serve_fetches(const std::shared_ptr<Shared>& shared, platform::Connection first);

  std::unique_ptr<platform::HeadGatherer> gatherer_;
  uint16_t port_ = 0;
  std::string secret_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

// 48 lower-case hexadecimal digits from the system's cryptographic random generator.
Result<std::string> make_secret();


}  // namespace vexmoor::bridge
