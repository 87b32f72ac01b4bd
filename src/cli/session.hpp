#pragma once
// vexmoor-cli --session: the command channel of the window on the standard streams, for
// scripts and tests. Each line read is one call, {"id": ID, "command": NAME, "args": {...}};
// each line written is one JSON object: {"id": ID, "answer": VALUE} or
// {"id": ID, "error": SENTENCE} once per call, and {"id": ID, "event": {"event": NAME,
// "payload": VALUE}} for the events the call's own work sends. Events of no call (a
// game's exit) have no "id". Calls run side by side as in the window: main commands at
// once, in the order read, the others as tasks. When standard input ends, the session
// waits for the calls still running to answer (and for a started game to end), then
// ends with exit code 0; an update paused then is cancelled, as nobody can resume it.
// The program's only translation unit: header-only, like the console it writes to.

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "base/json_text.hpp"
#include "cli/console.hpp"
#include "core/core.hpp"
#include "platform/platform.hpp"

namespace vexmoor::cli {

namespace session_detail {

// The call whose work runs on this thread, if any.
inline thread_local const Json* current_call = nullptr;

class Output {
 public:
  void line(const Json& value) {
    std::lock_guard lock(mutex_);
    write_out(compact(value) + "\n");
  }

 private:
  std::mutex mutex_;
};

class SessionHost : public Host {
 public:
  explicit SessionHost(Output& out) : out_(out) {}
  void emit(std::string_view event, const Json& payload) override {
    Json line = Json::object();
    if (current_call) line["id"] = *current_call;
    line["event"] = Json{{"event", event}, {"payload", payload}};
    out_.line(line);
  }
  Status open_url(const std::string& url) override { return platform::open_url(url); }

 private:
  Output& out_;
};

// The calls that have not answered yet.
class Running {
 public:
  void begin() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void end() {
    std::lock_guard lock(mutex_);
    if (--count_ == 0) idle_.notify_all();
  }
  // True once no call runs; false when `limit` passed first.
  bool wait_idle_for(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int count_ = 0;
};

inline Json failure(const Json& id, std::string sentence) {
  return Json{{"id", id}, {"error", std::move(sentence)}};
}

}  // namespace session_detail

inline int run_session(App& app, Core& core) {
  using namespace session_detail;
  Output out;
  SessionHost host(out);
  Running running;
  app.host.attach(&host);

  std::string text;
  while (std::getline(std::cin, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    const JsonText read = read_json(text);
    const Json& call = read.value;
    if (!read.ok() || !call.is_object()) {
      out.line(failure(nullptr, "Each line must be one JSON object."));
      continue;
    }
    const Json id = call.value("id", Json(nullptr));
    auto name = call.find("command");
    if (name == call.end() || !name->is_string()) {
      out.line(failure(id, "The line names no command."));
      continue;
    }
    const Json args = call.value("args", Json::object());
    running.begin();
    dispatch(
        core.commands(), app.runtime, name->get<std::string>(), args, repeated_within(read.repeated, "args"),
        [&out, &running, id](Answer answer) {
          out.line(answer.ok() ? Json{{"id", id}, {"answer", answer.value()}} : failure(id, answer.error()));
          running.end();
        },
        [id](const std::function<void()>& run) {
          const Json* outer = std::exchange(current_call, &id);
          run();
          current_call = outer;
        });
  }
  // Nobody is left to resume a paused update: it is cancelled, its partial file kept.
  while (!running.wait_idle_for(std::chrono::milliseconds(100)))
    if (auto update = core.update().current(); update && update->paused()) (void)update->cancel();
  // A started game keeps the session alive, as it does the one-shot form.
  while (!core.game().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  app.host.attach(nullptr);
  return 0;
}

}  // namespace vexmoor::cli
