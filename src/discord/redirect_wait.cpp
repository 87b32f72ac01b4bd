#include "discord/redirect_wait.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "base/files.hpp"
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

struct Socket {
  int fd;
  ~Socket() { ::close(fd); }
};

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the browser went away; nothing to tell it
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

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

Result<Listener> Listener::open(uint16_t port) {
  auto refused = [port](int err) -> Failure {
    return fail("Couldn't listen for the Discord redirect on port " + std::to_string(port) + " (" +
                files::os_error(err) + "). Is another launcher signing in?");
  };
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return refused(errno);
  Listener listener(fd);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0)
    return refused(errno);
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
    return fail(files::os_error(errno));
  return listener;
}

Listener::Listener(Listener&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Listener::~Listener() {
  if (fd_ >= 0) ::close(fd_);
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

Result<std::string> wait_for_redirect(Listener listener, const WaitPlan& plan,
                                      const std::atomic<bool>& cancel) {
  const auto deadline = std::chrono::steady_clock::now() + plan.deadline;
  if (cancel.load()) return fail(std::string(kCancelled));
  while (true) {
    if (std::chrono::steady_clock::now() >= deadline) return fail("Timed out waiting for Discord.");
    int fd = ::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      int err = errno;
      if (err != EAGAIN && err != EWOULDBLOCK && err != EINTR && err != ECONNABORTED)
        return fail(files::os_error(err));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
      Socket connection{fd};
      int flags = ::fcntl(fd, F_GETFL, 0);
      if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      timeval timeout{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      char buffer[8192];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      std::string request =
          text::utf8_lossy(std::string_view(buffer, n > 0 ? static_cast<size_t>(n) : 0));

      std::string target = request_target(request);
      size_t question = target.find('?');
      std::string_view path = std::string_view(target).substr(0, question);
      std::string_view query = question == std::string::npos
                                   ? std::string_view()
                                   : std::string_view(target).substr(question + 1);
      if (path == plan.expected_path) {
        Decision decision = decide(query, plan.state);
        write_all(fd, page_answer(decision.page));
        return std::move(decision.outcome);
      }
      write_all(fd, kNotFound);
    }
    if (cancel.load()) return fail(std::string(kCancelled));
  }
}

}  // namespace vexmoor::discord
