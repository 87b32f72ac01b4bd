#pragma once
// TCP on 127.0.0.1: the listener that the game's bridge and the Discord redirect wait
// on, and the connections they answer. Whatever arrives comes from another process,
// so reads are bounded by the caller and by a receive time limit.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor::platform {

// One accepted connection; closed when it goes out of scope.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&&) = delete;
  ~Connection();

  // Failures of these two are ignored: the connection then works as it can.
  void make_blocking();
  void set_receive_timeout(std::chrono::seconds limit);

  // One receive of at most `size` bytes; 0 when the peer closed, failed or stayed
  // silent for the receive time limit.
  size_t receive(char* buffer, size_t size);
  // Sends everything it can; a peer that went away is not an error to anyone.
  void send_all(std::string_view bytes);
  // Tells the peer nothing more is coming.
  void end_sending();

 private:
  int fd_ = -1;
};

class LoopbackListener {
 public:
  // Binds 127.0.0.1 at `port` (0: the system picks a free one). The failure is the
  // system's sentence.
  static Result<LoopbackListener> open(uint16_t port);
  LoopbackListener(LoopbackListener&& other) noexcept;
  LoopbackListener& operator=(LoopbackListener&&) = delete;
  ~LoopbackListener();

  // The port actually bound, read back from the socket.
  Result<uint16_t> port() const;
  Status make_non_blocking();

  // Waits for the next connection. Fails with the system's sentence, also once
  // `stop` was called from another thread.
  Result<Connection> accept();
  // Without waiting: nothing when no connection is waiting.
  Result<std::optional<Connection>> try_accept();
  // Wakes a thread waiting in accept; no connection is taken afterwards.
  void stop();

 private:
  explicit LoopbackListener(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vexmoor::platform
