#include "bridge/service.hpp"

#include <openssl/rand.h>
#include <pthread.h>

#include <atomic>
#include <chrono>

#include "bridge/reply.hpp"
#include "bridge/request.hpp"

namespace vexmoor::bridge {
namespace {

constexpr std::chrono::seconds kReceiveTimeout{5};

std::string read_head(platform::Connection& connection) {
  std::string received;
  char buffer[kReceiveSize];
  while (!head_complete(received)) {
    size_t n = connection.receive(buffer, sizeof buffer);
    if (n == 0) break;  // closed, failed, or quiet for the whole timeout
    received.append(buffer, n);
  }
  return received;
}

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
  std::atomic<bool> stopping{false};
};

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

void serve_connection(platform::Connection connection, const std::string& secret,
                      const TokenSource& source) {
  connection.set_receive_timeout(kReceiveTimeout);
  const std::string head = read_head(connection);
  connection.send_all(answer_for(judge(parse_request(head), secret), source));
  connection.end_sending();
}

Service::Service(platform::LoopbackListener listener, uint16_t port, std::string secret,
                 std::shared_ptr<Shared> shared)
    : listener_(std::move(listener)), port_(port), secret_(std::move(secret)), shared_(std::move(shared)) {}

Result<std::unique_ptr<Service>> Service::start(TokenSource source) {
  auto listener = platform::LoopbackListener::open(0);
  if (!listener) return fail(listener.error());
  auto port = listener->port();
  if (!port) return fail(port.error());
  auto secret = make_secret();
  if (!secret) return fail(secret.error());

  auto shared = std::make_shared<Shared>();
  shared->secret = *secret;
  shared->source = std::move(source);
  std::unique_ptr<Service> service(
      new Service(std::move(*listener), *port, std::move(*secret), std::move(shared)));
  try {
    service->thread_ = std::thread([s = service.get()] { s->accept_loop(); });
    pthread_setname_np(service->thread_.native_handle(), std::string(kAcceptThreadName).c_str());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return service;
}

Service::~Service() {
  if (shared_) shared_->stopping = true;
  listener_.stop();
  if (thread_.joinable()) thread_.join();
}

void Service::accept_loop() {
  while (!shared_->stopping) {
    auto accepted = listener_.accept();
    if (!accepted) {
      if (shared_->stopping) break;
      // Out of descriptors or memory: pause instead of spinning, then wait again.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    try {
      std::thread([connection = std::move(*accepted), shared = shared_]() mutable {
        serve_connection(std::move(connection), shared->secret, shared->source);
      }).detach();
    } catch (...) {
      // No thread for this one: it is dropped (and closed), the others are served.
    }
  }
}

}  // namespace vexmoor::bridge
