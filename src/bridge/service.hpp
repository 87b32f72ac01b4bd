#pragma once
// The loopback HTTP service the running game calls for fresh launch tokens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/json.hpp"
#include "base/result.hpp"
#include "platform/loopback.hpp"

namespace vexmoor::bridge {

inline constexpr std::string_view kAcceptThreadName = "client-bridge";

// Gives the token object for the game, or the failure's message for a 502.
using TokenSource = std::function<Result<SortedJson>()>;

// A listener on 127.0.0.1 with an OS-chosen port, its secret and its accept thread.
class Service {
 public:
  static Result<std::unique_ptr<Service>> start(TokenSource source);
  // Stops accepting; connections being served finish on their own threads.
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  uint16_t port() const { return port_; }
  const std::string& secret() const { return secret_; }

 private:
  struct Shared;
  Service(platform::LoopbackListener listener, uint16_t port, std::string secret,
          std::shared_ptr<Shared> shared);
  void accept_loop();

  platform::LoopbackListener listener_;
  uint16_t port_ = 0;
  std::string secret_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

// 48 lower-case hexadecimal digits from the system's cryptographic random generator.
Result<std::string> make_secret();

// Answers one accepted connection and closes it. Reads at most the head's limit,
// waiting at most 5 seconds for each piece.
void serve_connection(platform::Connection connection, const std::string& secret,
                      const TokenSource& source);

}  // namespace vexmoor::bridge
