#include "platform/linux/shell_channel.hpp"

#define G_LOG_DOMAIN "vexmoor"
#include <glib.h>

#include <memory>

namespace vexmoor::platform {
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

Channel::Channel(const CommandTable& table, App& app, MainQueue& main, Send send,
                 WindowAction window)
    : table_(table), app_(app), main_(main), send_(std::move(send)), window_(std::move(window)) {}

void Channel::receive(std::string_view text) {
  Json message = Json::parse(text, nullptr, false);
  if (!message.is_object()) {
    g_debug("dropped a page message that is not a JSON object");
    return;
  }
  const std::string kind = text_member(message, "kind");
  const auto id = call_id(message);

  if (kind == "invoke" && id) {
    auto args = message.find("args");
    invoke(*id, text_member(message, "cmd"), args == message.end() ? Json::object() : *args);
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
    g_debug("page painted at %lld ms", (long long)(g_get_real_time() / 1000));
  } else {
    g_debug("dropped a page message of kind '%s'", kind.c_str());
  }
}

void Channel::invoke(long long id, const std::string& command, const Json& args) {
  // dispatch answers exactly once; the flag keeps that true at this edge as well,
  // because a second answer for one id would settle some later call on the page.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  dispatch(table_, app_, command, args, [this, id, command, answered](Answer result) {
    if (answered->exchange(true)) {
      g_warning("command %s answered twice; the second answer was dropped", command.c_str());
      return;
    }
    main_.post([this, id, command, result = std::move(result)] {
      g_debug("command %s %s", command.c_str(),
            result.ok() ? "answered" : "failed");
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
  main_.post([this, event = std::string(event), payload] { deliver(event, payload); });
}

void Channel::deliver(const std::string& event, const Json& payload) {
  Json ids = Json::array();
  for (const auto& [id, name] : listeners_)
    if (name == event) ids.push_back(id);
  if (ids.empty()) return;
  send_(compact(Json{{"kind", "event"}, {"event", event}, {"payload", payload}, {"ids", ids}}));
}

}  // namespace vexmoor::platform
