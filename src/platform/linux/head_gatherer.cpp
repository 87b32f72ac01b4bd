#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/files.hpp"
#include "platform/loopback.hpp"

namespace vexmoor::platform {
namespace {

using Clock = std::chrono::steady_clock;

void set_non_blocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags >= 0) ::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

}  // namespace

struct HeadGatherer::Reading {
  Connection connection;
  std::string bytes;
  Clock::time_point deadline;
  bool done = false;
};

Result<std::unique_ptr<HeadGatherer>> HeadGatherer::start(LoopbackListener listener, HeadRules rules) {
  if (auto waiting = listener.make_non_blocking(); !waiting) return fail(waiting.error());
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return fail(files::os_error(errno));
  return std::unique_ptr<HeadGatherer>(new HeadGatherer(std::move(listener), std::move(rules), wake[0], wake[1]));
}

HeadGatherer::HeadGatherer(LoopbackListener listener, HeadRules rules, int wake_read, int wake_write)
    : listener_(std::move(listener)), rules_(std::move(rules)), wake_read_(wake_read), wake_write_(wake_write) {}

HeadGatherer::~HeadGatherer() {
  ::close(wake_read_);
  ::close(wake_write_);
}

void HeadGatherer::stop() { (void)!::write(wake_write_, "x", 1); }

void HeadGatherer::accept_waiting(std::vector<ArrivedHead>& ready) {
  for (;;) {
    auto accepted = listener_.try_accept();
    if (!accepted || !*accepted) return;  // none waiting, or out of descriptors for now
    if (open_.size() >= rules_.max_open) {
      // The oldest gives way, answered from what it sent, as if its time had run out.
      auto oldest = std::move(open_.front());
      open_.pop_front();
      set_non_blocking(oldest->connection.native_handle(), false);
      ready.push_back({std::move(oldest->connection), std::move(oldest->bytes)});
    }
    auto reading = std::make_unique<Reading>(Reading{std::move(**accepted), {}, Clock::now() + rules_.deadline});
    set_non_blocking(reading->connection.native_handle(), true);
    open_.push_back(std::move(reading));
  }
}

void HeadGatherer::take_ready(std::vector<ArrivedHead>& ready) {
  const auto now = Clock::now();
  for (auto& r : open_) {
    if (!r->done && (now >= r->deadline || rules_.complete(r->bytes))) r->done = true;
    if (!r->done) continue;
    set_non_blocking(r->connection.native_handle(), false);
    ready.push_back({std::move(r->connection), std::move(r->bytes)});
  }
  std::erase_if(open_, [](const auto& r) { return r->done; });
}

std::vector<ArrivedHead> HeadGatherer::next(std::chrono::milliseconds wait) {
  std::vector<ArrivedHead> ready;
  const auto until = Clock::now() + wait;
  std::vector<pollfd> polled;
  std::string buffer(rules_.read_size, '\0');
  while (!stopped_) {
    take_ready(ready);
    if (!ready.empty()) return ready;
    auto now = Clock::now();
    if (now >= until) return ready;
    auto soonest = until;
    for (const auto& r : open_) soonest = std::min(soonest, r->deadline);
    auto timeout = std::chrono::ceil<std::chrono::milliseconds>(soonest - now).count();

    polled.assign({{wake_read_, POLLIN, 0}, {listener_.native_handle(), POLLIN, 0}});
    for (const auto& r : open_) polled.push_back({r->connection.native_handle(), POLLIN, 0});
    int n = ::poll(polled.data(), polled.size(), static_cast<int>(std::max<long>(timeout, 0)));
    if (n < 0) continue;  // interrupted: look again
    if (polled[0].revents) {
      stopped_ = true;
      break;
    }
    for (size_t i = 0; i < open_.size(); ++i) {
      if (!polled[i + 2].revents) continue;
      Reading& r = *open_[i];
      ssize_t got = ::recv(r.connection.native_handle(), buffer.data(), buffer.size(), 0);
      if (got > 0)
        r.bytes.append(buffer.data(), static_cast<size_t>(got));
      else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        r.done = true;  // closed or failed: answered from what arrived
    }
    if (polled[1].revents) accept_waiting(ready);
  }
  return {};
}

}  // namespace vexmoor::platform
