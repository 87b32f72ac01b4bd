#include "lib/runtime.hpp"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace vexmoor {

// Command tasks block on their work, so the pool is wide: a long play or install must
// never hold up the page's other calls. Short work only computes and hands on, so a
// few threads carry any number of calls.
Runtime::Runtime() : tasks_(32), short_(4), blocking_(8) {}

Runtime::~Runtime() { join(); }

void Runtime::spawn(std::function<void()> task) { asio::post(tasks_, std::move(task)); }

void Runtime::post(std::function<void()> work) { asio::post(short_, std::move(work)); }

void Runtime::post_blocking(std::function<void()> work) { asio::post(blocking_, std::move(work)); }

void Runtime::call_began() {
  std::lock_guard lock(calls_mutex_);
  ++calls_;
}

void Runtime::call_ended() {
  std::lock_guard lock(calls_mutex_);
  if (--calls_ == 0) calls_idle_.notify_all();
}

void Runtime::wait(std::chrono::milliseconds delay) {
  asio::io_context clock;
  asio::steady_timer timer(clock, delay);
  timer.wait();
}

void Runtime::join() {
  {
    std::unique_lock lock(calls_mutex_);
    calls_idle_.wait(lock, [this] { return calls_ == 0; });
  }
  tasks_.join();
  short_.join();
  blocking_.join();
}

}  // namespace vexmoor
