#pragma once
// The HTTP client on libcurl: certificates checked against the system's trust store,
// proxies from the environment, redirects followed, connections reused between calls.
// Thread-safe: any number of calls may run at once on one client. The blocking forms
// hold the caller's thread for the exchange; start() holds none: every started exchange
// of the process runs on one transfer thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vexmoor::http {

// The failure of send() when an answer held in memory passes 8 MiB.
inline constexpr std::string_view kAnswerTooLarge = "The server's answer was too large.";

struct ClientSettings {
  std::string user_agent;
  std::chrono::milliseconds connect_timeout{10'000};
  // The whole exchange, body included; zero for none.
  std::chrono::milliseconds total_timeout{0};
  // No byte received for this long ends the transfer; zero for none.
  std::chrono::seconds read_timeout{0};
  // Receive buffer; large buffers make local downloads several times faster.
  size_t buffer_size = 0;
};

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method = "GET";
  std::string url;
  std::vector<Header> headers;
  std::optional<std::string> body;
};

struct Response {
  int status = 0;
  std::string reason;
  // As the status line names it: "HTTP/1.1", "HTTP/2".
  std::string protocol;
  std::vector<Header> headers;
  std::string body;
  // False when the body could not be read to its end (dropped connection, time limit,
  // or a stream handler that asked to stop).
  bool complete = true;
  // Why the transfer ended early, when it did.
  std::string transfer_error;
  // libcurl's own count of the body's average speed, bytes per second.
  uint64_t average_speed = 0;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

struct StreamHandlers {
  // Called once, when the final answer's head has arrived; false stops the transfer.
  std::function<bool(const Response& head)> on_head;
  // Called for each piece of the body; false stops the transfer.
  std::function<bool(std::string_view chunk)> on_data;
  // Called many times a second while the transfer runs, and about once a second when
  // nothing arrives; false stops the transfer.
  std::function<bool()> on_tick;
  // libcurl's receive speed limit in bytes per second, 0 for none: asked at the start
  // and at every tick, so a new figure holds within a second.
  std::function<uint64_t()> receive_limit;
};

// The receive buffer of a transfer under `limit` (0: none; then `unlimited`, or
// libcurl's own when that is 0). libcurl reads many buffers in one go and only then
// paces, so under a limit the buffer is a small slice of one second's bytes.
size_t receive_buffer_for(uint64_t limit, size_t unlimited);

namespace detail {
class HandlePool;
}

class Client : public std::enable_shared_from_this<Client> {
 public:
  // Hears how a started exchange ended, once, as send() and stream() would answer.
  using Done = std::function<void(Result<Response>)>;

  // Fails with libcurl's reason when the client cannot be set up.
  static Result<std::shared_ptr<Client>> build(ClientSettings settings);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Fails only when no answer arrived (no connection, TLS failure, time limit before the head).
  Result<Response> send(const Request& request) const;
  // As send, but the body goes to the handlers instead of Response::body.
  Result<Response> stream(const Request& request, const StreamHandlers& handlers) const;
  // As stream, without waiting: returns at once. The handlers and `done` run on the
  // transfer thread, where every other started exchange waits on them: keep them short
  // and hand longer work on.
  void start(Request request, StreamHandlers handlers, Done done) const;

  const ClientSettings& settings() const { return settings_; }

 private:
  explicit Client(ClientSettings settings);
  ClientSettings settings_;
  std::unique_ptr<detail::HandlePool> pool_;
  mutable std::atomic<bool> started_{false};
};

}  // namespace vexmoor::http
