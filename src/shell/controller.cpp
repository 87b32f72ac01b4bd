#include "shell/controller.hpp"

#include "lib/app.hpp"
#include "platform/platform.hpp"
#include "shell/policy.hpp"

namespace vexmoor::shell {

Controller::Controller(App& app, const CommandTable& table, WebView& view, ControllerSetup setup)
    : app_(app),
      view_(view),
      setup_(std::move(setup)),
      channel_(
          table, app.runtime, [this](std::function<void()> job) { view_.post(std::move(job)); },
          [this](const std::string& message) { view_.deliver(message); },
          [this](WindowOp op) {
            if (op == WindowOp::close) page_closes_ = true;
            view_.window_op(op);
          },
          [this](const std::string& text) { note(text); }) {
  if (!setup_.open_url) setup_.open_url = [](const std::string& url) { return platform::open_url(url); };
  if (!setup_.clock) setup_.clock = [] { return std::chrono::steady_clock::now(); };
}

Controller::~Controller() { app_.host.attach(nullptr); }

void Controller::note(const std::string& text) const {
  if (setup_.log) setup_.log(text);
}

Result<bool> Controller::hand_over(const platform::InstancePlace& place, const platform::Handover& mine,
                                   std::chrono::milliseconds wait) {
  // The later start's arguments and folder are not used: the running window comes back.
  auto outcome =
      platform::acquire_instance(place, mine, [this](platform::Handover) { host_.raise_main_window(); }, wait);
  if (!outcome.refusal.empty()) return fail(outcome.refusal);
  if (!outcome.handed_over && !outcome.guard) note("running without a single-instance guard");
  guard_ = std::move(outcome.guard);
  return outcome.handed_over;
}

void Controller::attach() { app_.host.attach(&host_); }

std::string Controller::start_address() const { return std::string(setup_.origins.page) + "/index.html"; }

void Controller::on_message(std::string_view source, std::string_view text) {
  // Only our own page may speak to the core.
  if (!on_page_origin(setup_.origins, source)) {
    note("dropped a message from a document that is not the page");
    return;
  }
  channel_.receive(text);
}

void Controller::follow_verdict(bool open_in_browser, std::string_view url) {
  if (!open_in_browser) return;
  if (auto opened = setup_.open_url(std::string(url)); !opened)
    note("a link could not be opened in the browser: " + opened.error());
}

bool Controller::on_navigation(std::string_view url, bool user_gesture) {
  const auto verdict = judge_navigation(setup_.origins, url, user_gesture, false);
  if (!verdict.allow) note("refused a navigation away from the page");
  follow_verdict(verdict.open_in_browser, url);
  return verdict.allow;
}

void Controller::on_new_window(std::string_view url, bool user_gesture) {
  follow_verdict(judge_navigation(setup_.origins, url, user_gesture, true).open_in_browser, url);
}

bool Controller::on_system_close() {
  if (page_closes_ || !channel_.listened(kCloseRequested)) return true;
  const auto now = setup_.clock();
  if (close_asked_at_ && now - *close_asked_at_ < kCloseInsists) return true;
  close_asked_at_ = now;
  channel_.emit(kCloseRequested, nullptr);
  note("close asked of the page");
  return false;
}

Response Controller::serve(std::string_view url) const { return shell::serve(setup_.origins, setup_.page, app_.config.home, url);
}

void Controller::WindowHost::raise_main_window() {
  c_.view_.post([&view = c_.view_, &c = c_] {
    view.raise();
    c.note("raised window main");
  });
}

void Controller::WindowHost::hide_main_window() {
  c_.view_.post([&view = c_.view_] { view.hide(); });
}

}  // namespace vexmoor::shell
