#include "lib/http_transfer.hpp"

#include "base/text.hpp"
#include "platform/proxy.hpp"

namespace vexmoor::http::detail {
namespace {

// An answer kept whole in memory (API calls, the manifest, the update feed) stops here,
// so an endless one cannot exhaust the launcher's memory; downloads stream to files.
constexpr size_t kHeldAnswerLimit = 8 * 1024 * 1024;

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or a 100 Continue) replaces what came before.
    t->response.headers.clear();
    t->response.reason.clear();
    size_t sp1 = line.find(' ');
    t->response.protocol = std::string(line.substr(0, sp1));
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 != std::string_view::npos) t->response.reason = std::string(line.substr(sp2 + 1));
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    t->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (!t->deliver_head()) return CURL_WRITEFUNC_ERROR;
  if (t->handlers && t->handlers->on_data) {
    if (!t->handlers->on_data(std::string_view(data, n))) {
      t->stopped = true;
      return CURL_WRITEFUNC_ERROR;
    }
  } else {
    if (n > kHeldAnswerLimit - t->response.body.size()) {
      t->too_large = true;
      return CURL_WRITEFUNC_ERROR;
    }
    t->response.body.append(data, n);
  }
  return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->handlers->on_tick && !t->handlers->on_tick()) {
    t->stopped = true;
    return 1;
  }
  if (t->handlers->receive_limit) {
    if (uint64_t limit = t->handlers->receive_limit(); limit != t->limit) {
      t->limit = limit;
      curl_easy_setopt(t->curl, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(limit));
    }
  }
  return 0;
}

}  // namespace

bool Transfer::deliver_head() {
  if (head_delivered) return true;
  head_delivered = true;
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  response.status = static_cast<int>(code);
  if (handlers && handlers->on_head && !handlers->on_head(response)) {
    stopped = true;
    return false;
  }
  return true;
}

HandlePool::~HandlePool() {
  for (CURL* c : idle_) curl_easy_cleanup(c);
}

CURL* HandlePool::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      CURL* c = idle_.back();
      idle_.pop_back();
      curl_easy_reset(c);
      return c;
    }
  }
  return curl_easy_init();
}

void HandlePool::give_back(CURL* handle) {
  std::lock_guard lock(mutex_);
  idle_.push_back(handle);
}

void prepare(CURL* curl, const ClientSettings& settings, const Request& request, Transfer& t) {
  const StreamHandlers* handlers = t.handlers;
  t.curl = curl;
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
  if (settings.total_timeout.count() > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
  if (settings.read_timeout.count() > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.read_timeout.count()));
  }
  if (handlers && handlers->receive_limit) t.limit = handlers->receive_limit();
  if (size_t buffer = receive_buffer_for(t.limit, settings.buffer_size); buffer > 0)
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(buffer));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  if (handlers && (handlers->on_tick || handlers->receive_limit)) {
    curl_easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(t.limit));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  // The system's proxy setting, which libcurl does not read itself (none on Linux).
  if (auto proxy = platform::system_proxy_for(request.url)) {
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy->proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, proxy->no_proxy.c_str());
  }
#if defined(_WIN32)
  // Schannel fails a certificate whose revocation list cannot be reached; offline ones pass.
  curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
#endif

  bool has_content_type = false;
  for (const auto& h : request.headers) {
    has_content_type |= text::ascii_lower(h.name) == "content-type";
    t.headers = curl_slist_append(t.headers, (h.name + ": " + h.value).c_str());
  }
  if (request.body) {
    // libcurl would otherwise announce a form, and wait for "100 Continue" on big bodies.
    if (!has_content_type) t.headers = curl_slist_append(t.headers, "Content-Type:");
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
  }
  if (request.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  else if (request.method != "GET" || request.body)
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
}

Result<Response> conclude(Transfer& t, CURLcode rc, HandlePool& pool) {
  CURL* curl = t.curl;
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(t.headers);
  t.headers = nullptr;

  if (t.too_large) {
    // The rest of the answer is still on the connection: it cannot be reused.
    curl_easy_cleanup(curl);
    return fail(std::string(kAnswerTooLarge));
  }
  if (code == 0) {
    // Nothing came back; the handle may hold a broken connection, so drop it.
    std::string why = curl_easy_strerror(rc);
    curl_easy_cleanup(curl);
    return fail(why);
  }
  curl_off_t speed = 0;
  if (curl_easy_getinfo(curl, CURLINFO_SPEED_DOWNLOAD_T, &speed) == CURLE_OK && speed > 0)
    t.response.average_speed = static_cast<uint64_t>(speed);
  t.response.status = static_cast<int>(code);
  if (rc == CURLE_OK) {
    t.deliver_head();
  } else {
    t.response.complete = false;
    t.response.transfer_error = t.stopped ? "stopped" : curl_easy_strerror(rc);
  }
  pool.give_back(curl);
  return std::move(t.response);
}

}  // namespace vexmoor::http::detail
