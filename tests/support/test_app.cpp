#include "support/test_app.hpp"

#include <future>
#include <stdexcept>

#include "base/json_text.hpp"
#include "lib/core_commands.hpp"

namespace vexmoor::testing {

void RecordingHost::emit(std::string_view event, const Json& payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(event), payload});
}

void RecordingHost::raise_main_window() {
  std::lock_guard lock(mutex_);
  ++raised_;
}

Status RecordingHost::open_url(const std::string& url) {
  std::lock_guard lock(mutex_);
  if (!open_failure_.empty()) return fail(std::exchange(open_failure_, {}));
  opened_.push_back(url);
  return ok();
}

std::vector<RecordedEvent> RecordingHost::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> RecordingHost::opened_urls() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

int RecordingHost::raised() const {
  std::lock_guard lock(mutex_);
  return raised_;
}

void RecordingHost::fail_open_with(std::string message) {
  std::lock_guard lock(mutex_);
  open_failure_ = std::move(message);
}

TestApp::TestApp(std::vector<std::string> args, std::string_view home_label) : home(home_label) {
  args.insert(args.begin(), "-Dvexmoor.home=" + home.text());
  auto started = start_app(args);
  if (!started) throw std::runtime_error(started.error());
  app = std::move(*started);
  app->host.attach(&host);
  register_core_commands(table, *app);
}

Answer TestApp::call_text(std::string_view command, std::string_view args_text) {
  JsonText read = read_json(args_text);
  if (!read.ok()) throw std::invalid_argument("not JSON: " + std::string(args_text));
  std::promise<Answer> answered;
  dispatch(table, app->runtime, command, read.value, read.repeated,
           [&](Answer a) { answered.set_value(std::move(a)); });
  return answered.get_future().get();
}

Answer TestApp::call(std::string_view command, const Json& args) {
  std::promise<Answer> answered;
  dispatch(table, app->runtime, command, args, [&](Answer a) { answered.set_value(std::move(a)); });
  return answered.get_future().get();
}

}  // namespace vexmoor::testing
