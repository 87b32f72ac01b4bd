#include "selfupdate/slow_server.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vexmoor::selfupdate::testing {
namespace {

namespace net = vexmoor::testing::net;

// A client that never hangs up still ends the test.
constexpr int kSilenceCeilingMs = 20'000;

// The value of `name` (lower case) in a request head, or "".
std::string header_of(const std::string& head, const std::string& name) {
  const std::string lower = text::ascii_lower(head);
  size_t at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  at += name.size() + 3;
  size_t end = head.find("\r\n", at);
  std::string value = head.substr(at, end - at);
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

}  // namespace

SlowServer::SlowServer(std::string package, std::function<SlowAnswer(int)> plan)
    : package_(std::move(package)), plan_(std::move(plan)) {
  listener_ = net::listen_loopback(&port_);
  thread_ = std::thread([this] { serve(); });
}

SlowServer::~SlowServer() {
  stopping_ = true;
  stop_.wake();
  thread_.join();
  net::close_socket(listener_);
}

std::string SlowServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> SlowServer::ranges() const {
  std::lock_guard lock(mutex_);
  return ranges_;
}

void SlowServer::clear() {
  std::lock_guard lock(mutex_);
  ranges_.clear();
  next_ = 0;
}

void SlowServer::serve() {
  while (!stopping_) {
    if (net::wait_readable(listener_, stop_.watch(), -1) != net::Wait::ready) continue;
    net::Socket fd = net::accept_one(listener_);
    if (fd == net::kNoSocket) continue;
    answer(fd);
    net::close_socket(fd);
  }
}

void SlowServer::answer(net::Socket fd) {
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (net::wait_readable(fd, stop_.watch(), 5000) != net::Wait::ready) return;
    long got = net::receive(fd, buf, sizeof buf);
    if (got <= 0) return;
    head.append(buf, static_cast<size_t>(got));
  }
  const std::string range = header_of(head, "range");
  std::function<SlowAnswer(int)> plan;
  int n = 0;
  {
    std::lock_guard lock(mutex_);
    n = next_++;
    ranges_.push_back(range);
    plan = plan_;
  }
  const SlowAnswer a = plan(n);

  uint64_t from = 0;
  if (a.honour_range && range.starts_with("bytes=") && range.ends_with("-"))
    from = std::stoull(range.substr(6, range.size() - 7));
  if (a.range_from) from = *a.range_from;
  std::string out;
  if (from > 0 && from < package_.size()) {
    out = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
          std::to_string(package_.size() - 1) + "/" + std::to_string(package_.size()) + "\r\n";
  } else {
    from = 0;
    out = "HTTP/1.1 200 OK\r\n";
  }
  const std::string_view body = std::string_view(package_).substr(from);
  out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  if (!net::send_all(fd, out)) return;

  const std::string_view sent = body.substr(0, static_cast<size_t>(std::min<uint64_t>(a.stop_after, body.size())));
  const size_t piece = a.piece ? a.piece : std::max<size_t>(sent.size(), 1);
  for (size_t at = 0; at < sent.size(); at += piece) {
    if (at > 0 && a.pause.count() > 0 &&
        net::wait_readable(fd, stop_.watch(), static_cast<int>(a.pause.count())) != net::Wait::timed_out)
      return;  // the client hung up, or the test ends
    if (!net::send_all(fd, sent.substr(at, piece))) return;
  }
  if (sent.size() < body.size()) {
    // Silent: the connection stays open with nothing on it until the client hangs up.
    // Otherwise it closes short of the announced length.
    if (a.go_silent) (void)net::wait_readable(fd, stop_.watch(), kSilenceCeilingMs);
    return;
  }
  // Done: the client closes first, so nothing is reset.
  net::shutdown_send(fd);
  (void)net::wait_readable(fd, stop_.watch(), 1000);
}

}  // namespace vexmoor::selfupdate::testing
