#include "lib/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "base/text.hpp"
#include "lib/http_engine.hpp"
#include "lib/http_transfer.hpp"

namespace vexmoor::http {
namespace {

std::once_flag global_init;
CURLcode global_result = CURLE_OK;

constexpr std::string_view kNoHandle = "libcurl could not create a transfer handle";

bool has_any(const StreamHandlers& h) { return h.on_head || h.on_data || h.on_tick || h.receive_limit; }

}  // namespace

size_t receive_buffer_for(uint64_t limit, size_t unlimited) {
  if (limit == 0) return unlimited;
  constexpr uint64_t kSmallest = 1024;  // libcurl's own floor
  const uint64_t cap = unlimited > 0 ? unlimited : CURL_MAX_WRITE_SIZE;
  return static_cast<size_t>(std::clamp<uint64_t>(limit / 256, kSmallest, std::max(cap, kSmallest)));
}

std::optional<std::string> Response::header(std::string_view name) const {
  std::string wanted = text::ascii_lower(name);
  for (const auto& h : headers)
    if (text::ascii_lower(h.name) == wanted) return h.value;
  return std::nullopt;
}

Client::Client(ClientSettings settings) : settings_(std::move(settings)), pool_(new detail::HandlePool) {}
Client::~Client() {
  // Only a client that started an exchange has connections on the transfer thread.
  if (started_) detail::Engine::shared().client_gone();
}

Result<std::shared_ptr<Client>> Client::build(ClientSettings settings) {
  std::call_once(global_init, [] { global_result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (global_result != CURLE_OK) return fail(curl_easy_strerror(global_result));
  std::shared_ptr<Client> client(new Client(std::move(settings)));
  CURL* probe = client->pool_->take();
  if (!probe) return fail(std::string(kNoHandle));
  client->pool_->give_back(probe);
  return client;
}

Result<Response> Client::send(const Request& request) const { return stream(request, {}); }

Result<Response> Client::stream(const Request& request, const StreamHandlers& handlers) const {
  CURL* curl = pool_->take();
  if (!curl) return fail(std::string(kNoHandle));
  detail::Transfer t;
  t.handlers = has_any(handlers) ? &handlers : nullptr;
  detail::prepare(curl, settings_, request, t);
  CURLcode rc = curl_easy_perform(curl);
  return detail::conclude(t, rc, *pool_);
}

void Client::start(Request request, StreamHandlers handlers, Done done) const {
  CURL* curl = pool_->take();
  if (!curl) {
    if (done) done(fail(std::string(kNoHandle)));
    return;
  }
  auto exchange = std::make_unique<detail::Exchange>();
  exchange->request = std::move(request);
  exchange->handlers = std::move(handlers);
  exchange->done = std::move(done);
  exchange->client = shared_from_this();
  exchange->pool = pool_.get();
  exchange->transfer.handlers = has_any(exchange->handlers) ? &exchange->handlers : nullptr;
  detail::prepare(curl, settings_, exchange->request, exchange->transfer);
  started_ = true;
  detail::Engine::shared().add(std::move(exchange));
}

}  // namespace vexmoor::http
