#pragma once
// A real game-server stand-in on 127.0.0.1 that hands out launch tokens, records what
// it was sent, and answers whatever the test sets.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexmoor::testing {

struct SeenRequest {
  std::string body;
  std::string authorization;
  std::string content_type;
};

class TokenServer {
 public:
  TokenServer() {
    server_.Post("/auth/launch-token", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      seen_.push_back(
          {req.body, req.get_header_value("Authorization"), req.get_header_value("Content-Type")});
      int n = ++count_;
      // A slow server: the answer waits until the test lets it go.
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !holding_; });
      --held_;
      std::string body = body_;
      if (fresh_tokens_)
        body = R"({"token":"tok-)" + std::to_string(n) +
               R"(","account_id":42,"display_name":"Server Name"})";
      res.status = status_;
      res.set_content(body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TokenServer() {
    release();
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Every answer from now on.
  void answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    fresh_tokens_ = false;
  }
  // Answers "tok-1", "tok-2", ... for account 42.
  void fresh_tokens() {
    std::lock_guard lock(mutex_);
    status_ = 200;
    fresh_tokens_ = true;
  }
  // From now on every answer waits for release().
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
  }
  // Waits (a minute at most) until `n` requests are being held.
  bool wait_until_held(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return held_ >= n; });
  }
  int held() const {
    std::lock_guard lock(mutex_);
    return held_;
  }
  std::vector<SeenRequest> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  int held_ = 0;
  std::vector<SeenRequest> seen_;
  int status_ = 200;
  std::string body_ = R"({"token":"tok","account_id":42,"display_name":"Server Name"})";
  bool fresh_tokens_ = false;
  int count_ = 0;
};

}  // namespace vexmoor::testing
