#include "installer/progress.hpp"

#include "lib/commands.hpp"

namespace vexmoor::installer {

Json to_json(const ProgressEvent& event) {
  Json j = Json::object();
  j["task"] = event.task;
  j["phase"] = event.phase;
  j["file"] = event.file ? Json(*event.file) : Json(nullptr);
  j["done"] = event.done;
  j["total"] = event.total;
  j["message"] = event.message;
  return j;
}

ProgressEvent client_step(std::string phase, std::string message) {
  ProgressEvent e;
  e.phase = std::move(phase);
  e.message = std::move(message);
  return e;
}

ProgressSink app_progress_sink(App& app) {
  return [&app](const ProgressEvent& event) { emit(app, "progress", to_json(event)); };
}

}  // namespace vexmoor::installer
