#pragma once
// The page channel: command calls with ids, events to listeners, window operations.
// Messages arrive on the main thread; every answer and event leaves through the
// main queue, so the page sees one sender's messages in the order they were sent.

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "lib/commands.hpp"
#include "platform/linux/shell_main_queue.hpp"

namespace vexmoor::platform {

enum class WindowOp { minimize, toggle_maximize, close, start_dragging };

class Channel {
 public:
  // `send` hands one message text to the page; it is only ever called on the main thread.
  using Send = std::function<void(const std::string& message)>;
  using WindowAction = std::function<void(WindowOp)>;

  Channel(const CommandTable& table, App& app, MainQueue& main, Send send, WindowAction window);

  // One message from the page (JSON text). Malformed messages are dropped.
  void receive(std::string_view message);

  // Callable from any thread.
  void emit(std::string_view event, const Json& payload);

  // Counts, for logging: commands answered so far.
  int answered() const { return answered_.load(); }

 private:
  void invoke(long long id, const std::string& command, const Json& args);
  void answer(long long id, const Answer& answer);
  void deliver(const std::string& event, const Json& payload);

  const CommandTable& table_;
  App& app_;
  MainQueue& main_;
  Send send_;
  WindowAction window_;
  // Subscription id -> event name. Touched on the main thread only.
  std::map<long long, std::string> listeners_;
  std::atomic<int> answered_{0};
};

// Parses a window operation's name as the page writes it.
std::optional<WindowOp> parse_window_op(std::string_view name);

}  // namespace vexmoor::platform
