#include "lib/http_engine.hpp"

namespace vexmoor::http::detail {
namespace {

// How long the thread sleeps when nothing happens; libcurl's own timers and a wake-up
// for new work cut it short, so it only bounds how late a missed signal is noticed.
constexpr int kIdleWaitMs = 1000;

}  // namespace

Engine& Engine::shared() {
  static Engine* engine = new Engine;
  return *engine;
}

Engine::Engine() : multi_(curl_multi_init()) {
  thread_ = std::thread([this] { run(); });
}

void Engine::add(std::unique_ptr<Exchange> exchange) {
  std::lock_guard lock(mutex_);
  incoming_.push_back(std::move(exchange));
  curl_multi_wakeup(multi_);
}

void Engine::client_gone() {
  std::lock_guard lock(mutex_);
  close_wanted_ = true;
  curl_multi_wakeup(multi_);
}

void Engine::close_idle_connections() {
  std::lock_guard lock(mutex_);
  if (!close_wanted_ || !running_.empty() || !incoming_.empty()) return;
  close_wanted_ = false;
  curl_multi_cleanup(multi_);
  multi_ = curl_multi_init();
}

void Engine::take_new() {
  std::vector<std::unique_ptr<Exchange>> fresh;
  {
    std::lock_guard lock(mutex_);
    fresh.swap(incoming_);
  }
  // Only this thread replaces the multi handle, so it may use it unlocked.
  for (auto& exchange : fresh) {
    CURL* curl = exchange->transfer.curl;
    if (CURLMcode added = curl_multi_add_handle(multi_, curl); added != CURLM_OK) {
      auto done = std::move(exchange->done);
      Result<Response> failed = conclude(exchange->transfer, CURLE_FAILED_INIT, *exchange->pool);
      exchange.reset();
      if (done) done(std::move(failed));
      continue;
    }
    running_.emplace(curl, std::move(exchange));
  }
}

void Engine::finish_done() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* curl = message->easy_handle;
    CURLcode rc = message->data.result;
    curl_multi_remove_handle(multi_, curl);
    auto found = running_.find(curl);
    if (found == running_.end()) continue;
    std::unique_ptr<Exchange> exchange = std::move(found->second);
    running_.erase(found);
    Result<Response> outcome = conclude(exchange->transfer, rc, *exchange->pool);
    auto done = std::move(exchange->done);
    // The exchange (and the client it keeps alive) goes before its caller hears.
    exchange.reset();
    if (done) done(std::move(outcome));
  }
}


void Engine::run() {
  for (;;) {
    take_new();
    int active = 0;
    curl_multi_perform(multi_, &active);
    finish_done();
    close_idle_connections();
    curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
  }
}

}  // namespace vexmoor::http::detail
