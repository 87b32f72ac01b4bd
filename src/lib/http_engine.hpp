#pragma once
// The transfer thread: one libcurl multi handle that runs every asynchronous exchange
// of the process side by side, so waiting on a slow server holds no thread of its own.

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lib/http_transfer.hpp"

namespace vexmoor::http::detail {

// An exchange in flight: what libcurl reads and writes while it runs, and who hears
// of its end.
struct Exchange {
  Request request;
  StreamHandlers handlers;
  Transfer transfer;
  Client::Done done;
  // The client whose handle pool the handle returns to; kept alive until the end.
  std::shared_ptr<const Client> client;
  HandlePool* pool = nullptr;
};

class Engine {
 public:
  // The one engine of the process, started on first use. It is never torn down: at exit
  // nothing waits on it, and a thread joined from a static destructor can hang there.
  static Engine& shared();

  // Runs `exchange` (its handle already prepared) and calls its `done` when it ends.
  void add(std::unique_ptr<Exchange> exchange);

  // A client is gone: the connections kept for reuse are closed as soon as no exchange
  // runs, as a client's own connections closed with it before they were shared here.
  void client_gone();

 private:
  Engine();
  void run();
  void take_new();
  void finish_done();
  void close_idle_connections();

  // Replaced (under the mutex) to close its idle connections.
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Exchange>> incoming_;
  bool close_wanted_ = false;
  // Owned by the transfer thread alone.
  std::map<CURL*, std::unique_ptr<Exchange>> running_;
  std::thread thread_;
};

}  // namespace vexmoor::http::detail
