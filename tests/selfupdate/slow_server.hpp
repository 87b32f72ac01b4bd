#pragma once
// A package server on 127.0.0.1 for the launcher update's slow lines: each answer is
// planned by the test, and may come in slow pieces, break off part-way, or go silent
// (the connection held open, nothing sent) until the client hangs up.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/net.hpp"

namespace vexmoor::selfupdate::testing {

struct SlowAnswer {
  // 206 answers from the asked offset (200 when none was asked); 200 the whole file.
  bool honour_range = true;
  // A 206 that starts here instead of where it was asked.
  std::optional<uint64_t> range_from{};
  // Body bytes sent before the answer stops.
  uint64_t stop_after = UINT64_MAX;
  // How it stops: silent until the client hangs up, else the connection closes.
  bool go_silent = false;
  // The body in pieces of this size, this far apart.
  size_t piece = 0;
  std::chrono::milliseconds pause{0};
};

class SlowServer {
 public:
  // `plan` answers the request numbered `n` (from 0).
  SlowServer(std::string package, std::function<SlowAnswer(int n)> plan);
  ~SlowServer();
  SlowServer(const SlowServer&) = delete;
  SlowServer& operator=(const SlowServer&) = delete;

  std::string url(const std::string& path) const;
  // The "Range" header of each request so far ("" for none).
  std::vector<std::string> ranges() const;
  // Forgets the requests seen so far; the next is numbered 0 again.
  void clear();

 private:
  void serve();
  void answer(vexmoor::testing::net::Socket fd);

  vexmoor::testing::net::Socket listener_ = vexmoor::testing::net::kNoSocket;
  vexmoor::testing::net::Waker stop_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  const std::string package_;
  std::function<SlowAnswer(int)> plan_;
  std::vector<std::string> ranges_;
  int next_ = 0;
  std::thread thread_;
};

}  // namespace vexmoor::selfupdate::testing
