#pragma once
// An App on a temporary launcher home, with a host that records events,
// and a helper that runs one command through the real dispatcher.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lib/app.hpp"
#include "lib/commands.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::testing {

struct RecordedEvent {
  std::string name;
  Json payload;
};

class RecordingHost : public Host {
 public:
  void emit(std::string_view event, const Json& payload) override;
  void raise_main_window() override;
  Status open_url(const std::string& url) override;

  std::vector<RecordedEvent> events() const;
  std::vector<std::string> opened_urls() const;
  int raised() const;
  // The next open_url answers this failure instead of succeeding.
  void fail_open_with(std::string message);

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
  std::vector<std::string> opened_;
  std::string open_failure_;
  int raised_ = 0;
};

struct TestApp {
  // `args` are extra "-D" overrides; the home is always the temporary folder, whose name
  // ends with `home_label` when one is given.
  explicit TestApp(std::vector<std::string> args = {}, std::string_view home_label = {});

  // Runs one command through the real dispatcher and waits for its answer.
  Answer call(std::string_view command, const Json& args = Json::object());
  // The same with the arguments as JSON text, read as the front ends read a call.
  Answer call_text(std::string_view command, std::string_view args_text);

  TempDir home;
  RecordingHost host;
  std::unique_ptr<App> app;
  // The core's own commands; a unit's tests add theirs with its register_commands.
  CommandTable table;
};

}  // namespace vexmoor::testing
