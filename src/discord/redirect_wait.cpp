#include "discord/redirect_wait.hpp"

#include <thread>

#include "base/text.hpp"
#include "discord/form.hpp"

namespace vexmoor::discord {
namespace {

constexpr std::string_view kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kSignedIn =
    "Signed in. You can close this tab and return to the launcher.";
constexpr std::string_view kCancelledPage = "Sign-in was cancelled. You can close this tab.";
constexpr std::string_view kNotVerifiedPage =
    "Sign-in could not be verified. You can close this tab.";
constexpr std::string_view kNoCode = "Discord did not return a code.";
constexpr std::string_view kMismatch = "State mismatch on the Discord redirect.";
constexpr std::string_view kCancelled = "Sign-in was cancelled.";
constexpr std::chrono::seconds kReceiveTimeout{5};

// The second white-space separated word of the request text.
std::string request_target(const std::string& request) {
  std::u32string cps = text::to_u32(request);
  std::u32string words[2];
  int index = -1;
  bool in_word = false;
  for (char32_t cp : cps) {
    if (text::is_unicode_space(cp)) {
      in_word = false;
      continue;
    }
    if (!in_word) {
      in_word = true;
      if (++index > 1) break;
    }
    words[index].push_back(cp);
  }
  return index >= 1 ? text::to_utf8(words[1]) : std::string();
}

struct Decision {
  Result<std::string> outcome;
  std::string_view page;
};

Decision decide(std::string_view query, const std::string& expected_state) {
  auto pairs = form_decode(query);
  auto state = pairs.find("state");
  auto code = pairs.find("code");
  if (code == pairs.end()) return {fail(std::string(kNoCode)), kCancelledPage};
  if (state != pairs.end() && state->second == expected_state) return {code->second, kSignedIn};
  return {fail(std::string(kMismatch)), kNotVerifiedPage};
}

}  // namespace

Result<platform::LoopbackListener> listen_for_redirect(uint16_t port) {
  auto listener = platform::LoopbackListener::open(port);
  if (!listener)
    return fail("Couldn't listen for the Discord redirect on port " + std::to_string(port) + " (" +
                listener.error() + "). Is another launcher signing in?");
  if (auto waiting = listener->make_non_blocking(); !waiting) return fail(waiting.error());
  return listener;
}

std::string page_answer(std::string_view message) {
  std::string page =
      "<!doctype html><meta charset=utf-8><title>Vexmoor</title><body style=\""
      "background:#1a150f;color:#ffff00;font:16px sans-serif;display:flex;align-items:center;"
      "justify-content:center;height:100vh;margin:0;text-shadow:1px 1px 0 #000\"><p>";
  page += message;
  page += "</p></body>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
}

Result<std::string> wait_for_redirect(platform::LoopbackListener listener, const WaitPlan& plan,
                                      const std::atomic<bool>& cancel) {
  const auto deadline = std::chrono::steady_clock::now() + plan.deadline;
  if (cancel.load()) return fail(std::string(kCancelled));
  while (true) {
    if (std::chrono::steady_clock::now() >= deadline) return fail("Timed out waiting for Discord.");
    auto accepted = listener.try_accept();
    if (!accepted) return fail(accepted.error());
    if (!*accepted) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
      platform::Connection& connection = **accepted;
      connection.make_blocking();
      connection.set_receive_timeout(kReceiveTimeout);
      char buffer[8192];
      size_t n = connection.receive(buffer, sizeof buffer);
      std::string request = text::utf8_lossy(std::string_view(buffer, n));

      std::string target = request_target(request);
      size_t question = target.find('?');
      std::string_view path = std::string_view(target).substr(0, question);
      std::string_view query = question == std::string::npos
                                   ? std::string_view()
                                   : std::string_view(target).substr(question + 1);
      if (path == plan.expected_path) {
        Decision decision = decide(query, plan.state);
        connection.send_all(page_answer(decision.page));
        return std::move(decision.outcome);
      }
      connection.send_all(kNotFound);
    }
    if (cancel.load()) return fail(std::string(kCancelled));
  }
}

}  // namespace vexmoor::discord
