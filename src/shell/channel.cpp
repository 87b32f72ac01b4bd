#include "shell/channel.hpp"

#include <chrono>
#include <memory>

#include "base/json_text.hpp"

namespace vexmoor::shell {
namespace {

// A call id is what lets the page match an answer to its call; without one the
// message cannot be answered at all.
std::optional<long long> call_id(const Json& message) {
  auto it = message.find("id");
  if (it == message.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}

std::string text_member(const Json& message, const char* name) {
  auto it = message.find(name);
  return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<WindowOp> parse_window_op(std::string_view name) {
  if (name == "minimize") return WindowOp::minimize;
  if (name == "toggleMaximize") return WindowOp::toggle_maximize;
  if (name == "close") return WindowOp::close;
  if (name == "startDragging") return WindowOp::start_dragging;
  return std::nullopt;
}

Channel::Channel(const CommandTable& table, Runtime& runtime, Post post, Send send,
                 WindowAction window, Log log)
    : table_(table),
      runtime_(runtime),
      post_(std::move(post)),
      send_(std::move(send)),
      window_(std::move(window)),
      log_(std::move(log)) {}

void Channel::note(const std::string& text) const {
  if (log_) log_(text);
}

void Channel::receive(std::string_view text) {
  const JsonText read = read_json(text);
  const Json& message = read.value;
  if (!read.ok() || !message.is_object()) {
    note("dropped a page message that is not a JSON object");
    return;
  }
  const std::string kind = text_member(message, "kind");
  const auto id = call_id(message);

  if (kind == "invoke" && id) {
    auto args = message.find("args");
    invoke(*id, text_member(message, "cmd"), args == message.end() ? Json::object() : *args,
           repeated_within(read.repeated, "args"));
  } else if (kind == "listen" && id) {
    listeners_[*id] = text_member(message, "event");
    answer(*id, Json(*id));
  } else if (kind == "unlisten" && id) {
    listeners_.erase(*id);
  } else if (kind == "window" && id) {
    auto op = parse_window_op(text_member(message, "op"));
    if (op) window_(*op);
    answer(*id, op ? Answer(Json(nullptr)) : Answer(fail("There is no window operation of that name.")));
  } else if (kind == "painted") {
    // Wall-clock milliseconds, so a start-up benchmark can subtract its own start.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    note("page painted at " +
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + " ms");
  } else {
    note("dropped a page message of kind '" + kind + "'");
  }
}

void Channel::invoke(long long id, const std::string& command, const Json& args,
                     const std::vector<std::string>& repeated) {
  // dispatch answers exactly once; the flag keeps that true at this edge as well,
  // because a second answer for one id would settle some later call on the page.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  dispatch(table_, runtime_, command, args, repeated, [this, id, command, answered](Answer result) {
    if (answered->exchange(true)) {
      note("command " + command + " answered twice; the second answer was dropped");
      return;
    }
    post_([this, id, command, result = std::move(result)] {
      note("command " + command + (result.ok() ? " answered" : " failed"));
      answer(id, result);
    });
  });
}

void Channel::answer(long long id, const Answer& result) {
  Json message = {{"kind", "answer"}, {"id", id}, {"ok", result.ok()}};
  if (result.ok())
    message["value"] = result.value();
  else
    message["error"] = result.error();
  ++answered_;
  send_(compact(message));
}

void Channel::emit(std::string_view event, const Json& payload) {
  post_([this, event = std::string(event), payload] { deliver(event, payload); });
}

bool Channel::listened(std::string_view event) const {
  for (const auto& [id, name] : listeners_)
    if (name == event) return true;
  return false;
}

void Channel::deliver(const std::string& event, const Json& payload) {
  Json ids = Json::array();
  for (const auto& [id, name] : listeners_)
    if (name == event) ids.push_back(id);
  if (ids.empty()) return;
  send_(compact(Json{{"kind", "event"}, {"event", event}, {"payload", payload}, {"ids", ids}}));
}

}  // namespace vexmoor::shell
