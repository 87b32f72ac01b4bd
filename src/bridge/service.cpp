#include "bridge/service.hpp"

#include <openssl/rand.h>

#include <chrono>
#include <deque>
#include <mutex>

#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "platform/thread_name.hpp"

namespace vexmoor::bridge {
namespace {

std::string answer_for(Verdict verdict, const TokenSource& source) {
  switch (verdict) {
    case Verdict::not_found:
      return not_found_reply();
    case Verdict::forbidden:
      return forbidden_reply();
    case Verdict::authorised:
      break;
  }
  Result<SortedJson> token = fail("The launcher could not ask the server.");
  try {
    token = source();
  } catch (const std::exception& e) {
    token = fail(e.what());
  }
  return token ? token_reply(*token) : bad_gateway_reply(token.error());
}

}  // namespace

struct Service::Shared {
  std::string secret;
  TokenSource source;
  std::mutex mutex;
  // Fetch threads running, and the authorised connections waiting for one of them.
  int running = 0;
  std::deque<platform::Connection> waiting;
};

// One fetch thread: answers its connection, then every waiting one, and ends when none waits.
void Service::serve_fetches(const std::shared_ptr<Shared>& shared, platform::Connection first) {
  std::optional<platform::Connection> next(std::move(first));
  while (next) {
    next->send_all(answer_for(Verdict::authorised, shared->source));
    next->end_sending();
    next.reset();
    std::lock_guard lock(shared->mutex);
    if (shared->waiting.empty()) {
      --shared->running;
      return;
    }
    next.emplace(std::move(shared->waiting.front()));
    shared->waiting.pop_front();
  }
}

Result<std::string> make_secret() {
  unsigned char bytes[24];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return fail("No random numbers are available.");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

Service::Service(std::unique_ptr<platform::HeadGatherer> gatherer, uint16_t port, std::string secret,
                 std::shared_ptr<Shared> shared)
    : gatherer_(std::move(gatherer)), port_(port), secret_(std::move(secret)), shared_(std::move(shared)) {}

Result<std::unique_ptr<Service>> Service::start(TokenSource source, HeadTimes times) {
  auto listener = platform::LoopbackListener::open(0);
  if (!listener) return fail(listener.error());
  auto port = listener->port();
  if (!port) return fail(port.error());
  auto secret = make_secret();
  if (!secret) return fail(secret.error());

  auto gatherer = platform::HeadGatherer::start(
      std::move(*listener),
      {.max_open = kMaxOpenConnections,
       .deadline = times.whole_head,
       .receive_limit = times.receive_limit,
       .read_size = kReceiveSize,
       .complete = [](std::string_view received) { return head_complete(received); }});
  if (!gatherer) return fail(gatherer.error());

  auto shared = std::make_shared<Shared>();
  shared->secret = *secret;
  shared->source = std::move(source);
  std::unique_ptr<Service> service(
      new Service(std::move(*gatherer), *port, std::move(*secret), std::move(shared)));
  try {
    service->thread_ = std::thread([s = service.get()] { s->accept_loop(); });
    platform::name_thread(service->thread_, kAcceptThreadName);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return service;
}

Service::~Service() {
  gatherer_->stop();
  if (thread_.joinable()) thread_.join();
}

void Service::accept_loop() {
  while (!gatherer_->stopped())
    for (auto& arrived : gatherer_->next(std::chrono::seconds(60))) answer(std::move(arrived));
}

void Service::answer(platform::ArrivedHead arrived) {
  const Verdict verdict = judge(parse_request(arrived.bytes), shared_->secret);
  if (verdict != Verdict::authorised) {
    // Short answers that fit in the socket's buffer: written here, without a thread.
    arrived.connection.send_all(answer_for(verdict, shared_->source));
    arrived.connection.end_sending();
    return;
  }
  fetch_for(std::move(arrived.connection));
}

void Service::fetch_for(platform::Connection connection) {
  // The fetch waits on the server: on a thread of its own, a bounded number at once. The
  // accept loop never waits for a free one, so other peers are read and answered meanwhile.
  {
    std::unique_lock lock(shared_->mutex);
    if (shared_->running >= kMaxTokenFetches) {
      if (shared_->waiting.size() < kMaxWaitingFetches) {
        shared_->waiting.push_back(std::move(connection));
        return;
      }
      lock.unlock();
      connection.send_all(bad_gateway_reply(std::string(kBusy)));
      connection.end_sending();
      return;
    }
    ++shared_->running;
  }
  try {
    std::thread(serve_fetches, shared_, std::move(connection)).detach();
  } catch (...) {
    // No thread for this one: it is dropped (and closed), the others are served.
    std::lock_guard lock(shared_->mutex);
    --shared_->running;
  }
}

}  // namespace vexmoor::bridge
