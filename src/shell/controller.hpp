#pragma once
// The shell's portable half, the same for every web view: the single launcher per user,
// the page <-> core channel, the window operations, the files served on our own
// origins, and where the page may navigate. A back-end owns the native window and web
// view, forwards their events here and carries out what this asks through `WebView`.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "lib/host.hpp"
#include "platform/single_instance.hpp"
#include "shell/channel.hpp"
#include "shell/origins.hpp"
#include "shell/resources.hpp"
#include "shell/web_view.hpp"

namespace vexmoor {
struct App;
class CommandTable;
}  // namespace vexmoor

namespace vexmoor::shell {

// How long a later start waits for the running launcher to take its arguments.
inline constexpr std::chrono::seconds kHandoverWait{10};

// The event a close of the system's becomes while the page listens for it.
inline constexpr std::string_view kCloseRequested = "close-requested";
// A second close of the system's this soon after the page was asked goes through.
inline constexpr std::chrono::seconds kCloseInsists{10};

struct ControllerSetup {
  Origins origins;
  // The page's files: embedded_page() in the launcher.
  std::span<const EmbeddedFile> page;
  // Opens a web link in the user's browser; the platform's opener unless given.
  std::function<Status(const std::string&)> open_url;
  // Notes for whoever debugs the launcher: command names, never arguments.
  std::function<void(const std::string&)> log;
  // The time a second close is measured by; the steady clock unless given.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

class Controller {
 public:
  Controller(App& app, const CommandTable& table, WebView& view, ControllerSetup setup);
  // Leaves the core's host detached: events sent afterwards go nowhere.
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Becomes the running launcher of `place`, or hands `mine` over to the one running
  // and answers true: the caller then exits 0 without a window. A later start brings
  // this window back to the front. Fails with the player's sentence when this start
  // must not run (another launcher holds the same home from elsewhere).
  Result<bool> hand_over(const platform::InstancePlace& place, const platform::Handover& mine,
                         std::chrono::milliseconds wait = kHandoverWait);

  // From now on the core's events and window requests reach this window.
  void attach();

  // The address the window opens.
  std::string start_address() const;

  // The back-end's native events, each on the UI thread.
  // A message the bridge posted from the document at `source`; others' are dropped.
  void on_message(std::string_view source, std::string_view text);
  // Answers whether a navigation may go ahead; web links the player clicked open in the browser.
  bool on_navigation(std::string_view url, bool user_gesture);
  // A request for a new window: always refused, web links go to the browser.
  void on_new_window(std::string_view url, bool user_gesture);
  // A request on one of our origins.
  Response serve(std::string_view url) const;
  // A close of the system's (a close key, the taskbar): answers whether the window closes
  // now. While the page listens for kCloseRequested it is asked instead, so it can ask the
  // player during an install as its own close button does, and closes through the window
  // operation; a second close within kCloseInsists goes through (the player insists, or
  // the page cannot answer).
  bool on_system_close();

  const Origins& origins() const { return setup_.origins; }
  Channel& channel() { return channel_; }

 private:
  class WindowHost : public Host {
   public:
    explicit WindowHost(Controller& c) : c_(c) {}
    void emit(std::string_view event, const Json& payload) override { c_.channel_.emit(event, payload); }
    void raise_main_window() override;
    void hide_main_window() override;
    Status open_url(const std::string& url) override { return c_.setup_.open_url(url); }

   private:
    Controller& c_;
  };

  void note(const std::string& text) const;
  void follow_verdict(bool open_in_browser, std::string_view url);

  App& app_;
  WebView& view_;
  ControllerSetup setup_;
  Channel channel_;
  WindowHost host_{*this};
  std::unique_ptr<platform::InstanceGuard> guard_;
  // The page closed the window itself: it has asked whatever it needed to. UI thread.
  bool page_closes_ = false;
  std::optional<std::chrono::steady_clock::time_point> close_asked_at_;
};

}  // namespace vexmoor::shell
