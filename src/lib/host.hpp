#pragma once
// What the core needs from the front end that runs it: the launcher window or the CLI.

#include <atomic>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "lib/progress.hpp"

namespace vexmoor {

class Host {
 public:
  virtual ~Host() = default;
  // Sends an event to every listener; callable from any thread; events of one
  // sender arrive in the order sent. Failures are dropped.
  virtual void emit(std::string_view event, const Json& payload) = 0;
  // Un-minimises, shows and focuses the window "main" when there is one.
  virtual void raise_main_window() {}
  virtual void hide_main_window() {}
  // Opens an address in the user's browser.
  virtual Status open_url(const std::string& url) = 0;
};

// Until a front end attaches: events vanish, links open through the platform.
class DetachedHost : public Host {
 public:
  void emit(std::string_view, const Json&) override {}
  Status open_url(const std::string& url) override;
};

// The host the units are given at start: it passes everything on to the front end
// attached later (the window attaches itself once it runs), and to nobody before.
class HostRelay : public Host {
 public:
  void attach(Host* front) { front_.store(front); }

  void emit(std::string_view event, const Json& payload) override;
  void raise_main_window() override;
  void hide_main_window() override;
  Status open_url(const std::string& url) override;

 private:
  Host& front();
  std::atomic<Host*> front_{nullptr};
  DetachedHost detached_;
};

// Events to `host`; a failure to send one is ignored, as by every sender.
EventSink events_to(Host& host);

// Window courtesies that must never fail the work that asks for them.
void raise_quietly(Host& host);

}  // namespace vexmoor
