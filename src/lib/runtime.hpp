#pragma once
// The async runtime: a pool for command tasks and a separate pool for blocking work
// (unpacking, file digests, waiting on sockets), so one never starves the other.

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <type_traits>

namespace vexmoor {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs `task` on the task pool; returns at once.
  void spawn(std::function<void()> task);

  // Runs `work` on the blocking pool and waits for its result.
  template <class F>
  auto run_blocking(F&& work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    std::packaged_task<R()> job(std::forward<F>(work));
    auto result = job.get_future();
    asio::post(blocking_, std::move(job));
    return result.get();
  }

  // A timer wait on the runtime's clock (between download attempts, say).
  void wait(std::chrono::milliseconds delay);

  // Waits for every queued task to finish; used when a front end shuts down.
  void join();

 private:
  asio::thread_pool tasks_;
  asio::thread_pool blocking_;
};

}  // namespace vexmoor
