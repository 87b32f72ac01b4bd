#pragma once
// A real local game server for play: the update manifest, the client jar and launch
// tokens, on 127.0.0.1. Tests change what it answers and read what it was asked.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexmoor::testing {

class GameServer {
 public:
  GameServer() {
    server_.Get("/version.properties", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++manifest_requests_;
      res.status = manifest_status_;
      res.set_content(manifest_, "text/plain");
    });
    server_.Get("/orvel-client.jar", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++jar_requests_;
      res.set_content(jar_, "application/java-archive");
    });
    server_.Post("/auth/launch-token", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      token_bodies_.push_back(req.body);
      ++token_count_;
      res.status = token_status_;
      std::string body = token_body_;
      if (body.empty())
        body = R"({"token":"tok-)" + std::to_string(token_count_) +
               R"(","account_id":-7,"display_name":"Server Name"})";
      res.set_content(body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~GameServer() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string manifest_url() const { return base() + "/version.properties"; }

  // Publishes `jar` as client `version` (with its digest when `sha256` is given).
  void publish(std::string version, std::string jar, std::string sha256) {
    std::lock_guard lock(mutex_);
    jar_ = std::move(jar);
    manifest_ = "version=" + version + "\nurl=" + base() + "/orvel-client.jar\n" +
                (sha256.empty() ? "" : "sha256=" + sha256 + "\n");
    manifest_status_ = 200;
  }
  // Further lines for the manifest published last.
  void add_to_manifest(const std::string& lines) {
    std::lock_guard lock(mutex_);
    manifest_ += lines;
  }
  void manifest_fails(int status) {
    std::lock_guard lock(mutex_);
    manifest_status_ = status;
  }
  // An empty body answers fresh tokens "tok-1", "tok-2", ... for account -7.
  void token_answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    token_status_ = status;
    token_body_ = std::move(body);
  }
  std::vector<std::string> token_bodies() const {
    std::lock_guard lock(mutex_);
    return token_bodies_;
  }
  int jar_requests() const {
    std::lock_guard lock(mutex_);
    return jar_requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::string manifest_;
  int manifest_status_ = 404;
  int manifest_requests_ = 0;
  std::string jar_;
  int jar_requests_ = 0;
  int token_status_ = 200;
  std::string token_body_;
  int token_count_ = 0;
  std::vector<std::string> token_bodies_;
};

}  // namespace vexmoor::testing
