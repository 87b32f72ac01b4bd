#pragma once
// The page channel: command calls with ids, events to listeners, window operations.
// Messages arrive on the UI thread; every answer and event leaves through `post`,
// so the page sees one sender's messages in the order they were sent.

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "lib/commands.hpp"
#include "lib/runtime.hpp"

namespace vexmoor::shell {

enum class WindowOp { minimize, toggle_maximize, close, start_dragging };

class Channel {
 public:
  // Runs a job later on the UI thread, in the order posted; callable from any thread.
  using Post = std::function<void(std::function<void()> job)>;
  // Hands one message text to the page; only ever called on the UI thread.
  using Send = std::function<void(const std::string& message)>;
  using WindowAction = std::function<void(WindowOp)>;
  // Notes for whoever debugs the launcher (command names, never arguments).
  using Log = std::function<void(const std::string& note)>;

  Channel(const CommandTable& table, Runtime& runtime, Post post, Send send, WindowAction window,
          Log log = {});

  // One message from the page (JSON text). Malformed messages are dropped.
  void receive(std::string_view message);

  // Callable from any thread.
  void emit(std::string_view event, const Json& payload);

  // Whether the page listens for `event` now. On the UI thread only.
  bool listened(std::string_view event) const;

  // Counts, for logging: commands answered so far.
  int answered() const { return answered_.load(); }

 private:
  void invoke(long long id, const std::string& command, const Json& args,
              const std::vector<std::string>& repeated);
  void answer(long long id, const Answer& answer);
  void deliver(const std::string& event, const Json& payload);
  void note(const std::string& text) const;

  const CommandTable& table_;
  Runtime& runtime_;
  Post post_;
  Send send_;
  WindowAction window_;
  Log log_;
  // Subscription id -> event name. Touched on the UI thread only.
  std::map<long long, std::string> listeners_;
  std::atomic<int> answered_{0};
};

// Parses a window operation's name as the page writes it.
std::optional<WindowOp> parse_window_op(std::string_view name);

}  // namespace vexmoor::shell
