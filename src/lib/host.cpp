#include "lib/host.hpp"

#include "platform/platform.hpp"

namespace vexmoor {

Status DetachedHost::open_url(const std::string& url) { return platform::open_url(url); }

Host& HostRelay::front() {
  Host* front = front_.load();
  return front ? *front : detached_;
}

void HostRelay::emit(std::string_view event, const Json& payload) { front().emit(event, payload); }
void HostRelay::raise_main_window() { front().raise_main_window(); }
void HostRelay::hide_main_window() { front().hide_main_window(); }
Status HostRelay::open_url(const std::string& url) { return front().open_url(url); }

EventSink events_to(Host& host) {
  return [&host](std::string_view event, const Json& payload) {
    try {
      host.emit(event, payload);
    } catch (...) {
      // A failure to send an event is ignored by every sender.
    }
  };
}

void raise_quietly(Host& host) {
  try {
    host.raise_main_window();
  } catch (...) {
    // The window may be gone; the work that asked has succeeded all the same.
  }
}

}  // namespace vexmoor
