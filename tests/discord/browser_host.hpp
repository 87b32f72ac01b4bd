#pragma once
// A test browser: when the launcher opens the authorize URL, it visits the loopback
// redirect the way a browser sent back by Discord would, and keeps the pages it got.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "discord/form.hpp"
#include "support/test_app.hpp"

namespace vexmoor::testing {

// What the browser was asked to open.
struct Opened {
  std::string url;
  std::string state;
  std::string challenge;
};

class BrowserHost : public RecordingHost {
 public:
  // Request targets to ask the redirect listener for, in order, once the URL opens.
  using Visits = std::function<std::vector<std::string>(const Opened&)>;

  BrowserHost(uint16_t redirect_port, Visits visits)
      : port_(redirect_port), visits_(std::move(visits)) {}
  ~BrowserHost() override {
    if (thread_.joinable()) thread_.join();
  }

  Status open_url(const std::string& url) override {
    auto opened = RecordingHost::open_url(url);
    if (!opened) return opened;
    Opened o{url, "", ""};
    auto query = discord::form_decode(url.substr(url.find('?') + 1));
    o.state = query["state"];
    o.challenge = query["code_challenge"];
    std::lock_guard lock(mutex_);
    opened_ = o;
    thread_ = std::thread([this, o] {
      for (const auto& target : visits_(o)) {
        std::string page = get(target);
        std::lock_guard lock(mutex_);
        pages_.push_back(page);
      }
    });
    return ok();
  }

  // Waits for the visits to finish, then answers every page received.
  std::vector<std::string> pages() {
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    return pages_;
  }
  Opened opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  std::string get(const std::string& target) const {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port_);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      std::string request = "GET " + target +
                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test-browser\r\n"
                            "Accept: text/html\r\n\r\n";
      (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      char buffer[4096];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    } else {
      answer = "<no connection>";
    }
    ::close(fd);
    return answer;
  }

  uint16_t port_;
  Visits visits_;
  std::mutex mutex_;
  Opened opened_;
  std::vector<std::string> pages_;
  std::thread thread_;
};

}  // namespace vexmoor::testing
