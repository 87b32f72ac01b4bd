#include "lib/runtime.hpp"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace vexmoor {

// Command tasks mostly wait on the network, so the pool is wide: a long play or
// install must never hold up the page's other calls.
Runtime::Runtime() : tasks_(32), blocking_(8) {}

Runtime::~Runtime() { join(); }

void Runtime::spawn(std::function<void()> task) { asio::post(tasks_, std::move(task)); }

void Runtime::wait(std::chrono::milliseconds delay) {
  asio::io_context clock;
  asio::steady_timer timer(clock, delay);
  timer.wait();
}

void Runtime::join() {
  tasks_.join();
  blocking_.join();
}

}  // namespace vexmoor
