#pragma once
// The async runtime: a pool for command tasks, a pool for short work that never waits
// on the network (the commands that run on callbacks, and their continuations), and a
// separate pool for blocking work (unpacking, file digests, waiting on sockets), so one
// never starves the other. Every pool has a fixed size.

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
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

  // Runs `work` on the short-work pool; returns at once. `work` must not wait for the
  // network or for another call.
  void post(std::function<void()> work);

  // Runs `work` on the blocking pool; returns at once.
  void post_blocking(std::function<void()> work);

  // Runs `work` on the blocking pool and waits for its result.
  template <class F>
  auto run_blocking(F&& work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    std::packaged_task<R()> job(std::forward<F>(work));
    auto result = job.get_future();
    asio::post(blocking_, std::move(job));
    return result.get();
  }

  // A call that runs on callbacks holds no pool thread while it waits, so join() counts
  // these to wait for them too.
  void call_began();
  void call_ended();

  // A timer wait on the runtime's clock (between download attempts, say).
  void wait(std::chrono::milliseconds delay);

  // Waits for every queued task and every call begun to finish; used when a front end
  // shuts down.
  void join();

 private:
  std::mutex calls_mutex_;
  std::condition_variable calls_idle_;
  int calls_ = 0;
  asio::thread_pool tasks_;
  asio::thread_pool short_;
  asio::thread_pool blocking_;
};

}  // namespace vexmoor
