#pragma once
// TCP on 127.0.0.1: the listener that the game's bridge and the Discord redirect wait
// on, and the connections they answer. Whatever arrives comes from another process,
// so reads are bounded by the caller and by a receive time limit.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/native_handle.hpp"

namespace vexmoor::platform {

// One accepted connection; closed when it goes out of scope.
class Connection {
 public:
  explicit Connection(SocketHandle fd) : fd_(fd) {}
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

  SocketHandle native_handle() const { return fd_; }

 private:
  SocketHandle fd_ = kNoSocket;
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

  SocketHandle native_handle() const { return fd_; }

 private:
  explicit LoopbackListener(SocketHandle fd) : fd_(fd) {}
  SocketHandle fd_ = kNoSocket;
  // Windows only: shutdown() does not wake a blocked accept there, this socket does.
  SocketHandle wake_ = kNoSocket;
};

// A request head read by a HeadGatherer, with the connection to answer on (blocking
// again). `bytes` is what arrived: all of the head, or what came before the peer
// closed, the head's time ran out or a newer connection needed its place.
struct ArrivedHead {
  Connection connection;
  std::string bytes;
};

struct HeadRules {
  // Connections read at once. A newcomer beyond it takes the place of the oldest, which
  // is handed over with what it sent so far: a crowd of silent peers cannot keep a real
  // caller out, and costs no thread and a bounded number of descriptors.
  size_t max_open = 128;
  // For the whole head, from the connection's arrival; not renewed by each piece, so a
  // peer that trickles bytes cannot hold its place for ever.
  std::chrono::milliseconds deadline{5000};
  // How long the peer may stay silent before its first piece and between pieces;
  // renewed by each piece. Zero: only the deadline counts.
  std::chrono::milliseconds receive_limit{0};
  size_t read_size = 2048;
  // True when no more bytes should be read.
  std::function<bool(std::string_view received)> complete;
};

// Accepts connections and reads their request heads, all on the calling thread.
class HeadGatherer {
 public:
  static Result<std::unique_ptr<HeadGatherer>> start(LoopbackListener listener, HeadRules rules);
  ~HeadGatherer();
  HeadGatherer(const HeadGatherer&) = delete;
  HeadGatherer& operator=(const HeadGatherer&) = delete;

  // Waits at most `wait` for heads that are ready, in the order they became so. Empty
  // once stop was called.
  std::vector<ArrivedHead> next(std::chrono::milliseconds wait);
  // From any thread: wakes `next`, which takes nothing more afterwards.
  void stop();
  bool stopped() const { return stopped_; }
  size_t open_count() const { return open_.size(); }

 private:
  struct Reading;
  HeadGatherer(LoopbackListener listener, HeadRules rules, SocketHandle wake_read,
               SocketHandle wake_write);
  void accept_waiting(std::vector<ArrivedHead>& ready);
  void take_ready(std::vector<ArrivedHead>& ready);

  LoopbackListener listener_;
  HeadRules rules_;
  SocketHandle wake_read_ = kNoSocket;
  SocketHandle wake_write_ = kNoSocket;
  bool stopped_ = false;
  std::deque<std::unique_ptr<Reading>> open_;
};

}  // namespace vexmoor::platform
