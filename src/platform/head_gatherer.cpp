#include <algorithm>

#include "platform/loopback.hpp"
#include "platform/socket_ops.hpp"

namespace vexmoor::platform {
namespace {

using Clock = std::chrono::steady_clock;
using sockets::set_non_blocking;

}  // namespace

struct HeadGatherer::Reading {
  Connection connection;
  std::string bytes;
  // When the head's whole time runs out, and when the current silence does.
  Clock::time_point deadline;
  Clock::time_point quiet_until;
  bool done = false;

  Clock::time_point expires() const { return std::min(deadline, quiet_until); }
};

namespace {

Clock::time_point quiet_from(Clock::time_point now, const HeadRules& rules) {
  return rules.receive_limit.count() > 0 ? now + rules.receive_limit : Clock::time_point::max();
}

}  // namespace

Result<std::unique_ptr<HeadGatherer>> HeadGatherer::start(LoopbackListener listener,
                                                          HeadRules rules) {
  if (auto waiting = listener.make_non_blocking(); !waiting) return fail(waiting.error());
  auto wake = sockets::make_wake();
  if (!wake) return fail(wake.error());
  return std::unique_ptr<HeadGatherer>(
      new HeadGatherer(std::move(listener), std::move(rules), wake->read, wake->write));
}

HeadGatherer::HeadGatherer(LoopbackListener listener, HeadRules rules, SocketHandle wake_read,
                           SocketHandle wake_write)
    : listener_(std::move(listener)),
      rules_(std::move(rules)),
      wake_read_(wake_read),
      wake_write_(wake_write) {}

HeadGatherer::~HeadGatherer() {
  sockets::close_wake({wake_read_, wake_write_});
}

void HeadGatherer::stop() {
  sockets::signal({wake_read_, wake_write_});
}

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
    const auto now = Clock::now();
    auto reading = std::make_unique<Reading>(
        Reading{std::move(**accepted), {}, now + rules_.deadline, quiet_from(now, rules_)});
    set_non_blocking(reading->connection.native_handle(), true);
    open_.push_back(std::move(reading));
  }
}

void HeadGatherer::take_ready(std::vector<ArrivedHead>& ready) {
  const auto now = Clock::now();
  for (auto& r : open_) {
    if (!r->done && (now >= r->expires() || rules_.complete(r->bytes))) r->done = true;
    if (!r->done) continue;
    set_non_blocking(r->connection.native_handle(), false);
    ready.push_back({std::move(r->connection), std::move(r->bytes)});
  }
  std::erase_if(open_, [](const auto& r) { return r->done; });
}

std::vector<ArrivedHead> HeadGatherer::next(std::chrono::milliseconds wait) {
  std::vector<ArrivedHead> ready;
  const auto until = Clock::now() + wait;
  std::vector<sockets::Polled> polled;
  std::string buffer(rules_.read_size, '\0');
  while (!stopped_) {
    take_ready(ready);
    if (!ready.empty()) return ready;
    auto now = Clock::now();
    if (now >= until) return ready;
    auto soonest = until;
    for (const auto& r : open_) soonest = std::min(soonest, r->expires());
    auto timeout = std::chrono::ceil<std::chrono::milliseconds>(soonest - now).count();

    polled.assign({{wake_read_}, {listener_.native_handle()}});
    for (const auto& r : open_) polled.push_back({r->connection.native_handle()});
    if (!sockets::wait_readable(polled, static_cast<int>(std::max<long>(timeout, 0))))
      continue;  // interrupted: look again
    if (polled[0].ready) {
      stopped_ = true;
      break;
    }
    for (size_t i = 0; i < open_.size(); ++i) {
      if (!polled[i + 2].ready) continue;
      Reading& r = *open_[i];
      size_t got = 0;
      switch (
          sockets::receive_some(r.connection.native_handle(), buffer.data(), buffer.size(), got)) {
        case sockets::Got::bytes:
          r.bytes.append(buffer.data(), got);
          r.quiet_until = quiet_from(Clock::now(), rules_);
          break;
        case sockets::Got::later:
          break;
        case sockets::Got::ended:
          r.done = true;
          break;  // closed or failed: answered from what arrived
      }
    }
    if (polled[1].ready) accept_waiting(ready);
  }
  return {};
}

}  // namespace vexmoor::platform
