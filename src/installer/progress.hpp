#pragma once
// Progress of long steps (installs, play, the launcher's own update), sent to the page
// as "progress" events.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/json.hpp"

namespace vexmoor {
struct App;
}

namespace vexmoor::installer {

inline constexpr std::string_view kClientTask = "client";
inline constexpr std::string_view kLauncherTask = "launcher";

struct ProgressEvent {
  // "client" for installs and play, "launcher" for the launcher's own update.
  std::string task{kClientTask};
  std::string phase;
  // Only downloads name their file; everything else leaves it empty.
  std::optional<std::string> file{};
  uint64_t done = 0;
  uint64_t total = 0;
  std::string message;

  bool operator==(const ProgressEvent&) const = default;
};

// Members in their declared order: task, phase, file, done, total, message.
Json to_json(const ProgressEvent& event);

// A step without a file or byte counts ("manifest", "extract", "done", ...).
ProgressEvent client_step(std::string phase, std::string message = {});

// Receives each event in the order the work produces them.
using ProgressSink = std::function<void(const ProgressEvent&)>;

// Sends every event as "progress" to the page; a failure to send is ignored.
ProgressSink app_progress_sink(App& app);

}  // namespace vexmoor::installer
