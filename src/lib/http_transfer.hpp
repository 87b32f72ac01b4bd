#pragma once
// One exchange on one libcurl easy handle: the options every transfer is set up with,
// the callbacks that fill the answer, and the reading of the outcome. Shared by the
// blocking form of the client and the transfer thread, so both behave the same.

#include <curl/curl.h>

#include <mutex>
#include <vector>

#include "lib/http.hpp"

namespace vexmoor::http::detail {

// Idle easy handles keep their connections open for the next call.
class HandlePool {
 public:
  ~HandlePool();
  // A reset handle, or null when libcurl cannot make one.
  CURL* take();
  void give_back(CURL* handle);

 private:
  std::mutex mutex_;
  std::vector<CURL*> idle_;
};

struct Transfer {
  const StreamHandlers* handlers = nullptr;
  Response response;
  bool head_delivered = false;
  bool stopped = false;    // a handler asked to stop
  bool too_large = false;  // the held answer passed its limit
  CURL* curl = nullptr;
  uint64_t limit = 0;  // the receive limit in force
  curl_slist* headers = nullptr;

  bool deliver_head();
};

// Sets `curl` up for `request`. `request` and `t` must outlive the transfer: libcurl
// reads the body from the request and writes into `t`.
void prepare(CURL* curl, const ClientSettings& settings, const Request& request, Transfer& t);

// The outcome once libcurl is done with `t`: the handle goes back to `pool` when its
// connection can serve again, and is cleaned up otherwise.
Result<Response> conclude(Transfer& t, CURLcode rc, HandlePool& pool);

}  // namespace vexmoor::http::detail
