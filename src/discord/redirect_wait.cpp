#include "discord/redirect_wait.hpp"

#include <thread>

#include "discord/redirect_request.hpp"

namespace vexmoor::discord {
namespace {

constexpr std::string_view kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kCancelled = "Sign-in was cancelled.";
constexpr std::chrono::seconds kReceiveTimeout{5};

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
      RedirectVerdict verdict =
          judge_redirect(std::string_view(buffer, n), plan.expected_path, plan.state);
      if (verdict.on_expected_path) {
        connection.send_all(page_answer(verdict.page));
        return std::move(verdict.outcome);
      }
      connection.send_all(kNotFound);
    }
    if (cancel.load()) return fail(std::string(kCancelled));
  }
}

}  // namespace vexmoor::discord
