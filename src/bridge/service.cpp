#include "bridge/service.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "bridge/launch_token.hpp"
#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "lib/app.hpp"

namespace vexmoor::bridge {
namespace {

constexpr int kReceiveTimeoutSeconds = 5;

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the game went away; nothing to tell anyone
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string read_head(int fd) {
  std::string received;
  char buffer[kReceiveSize];
  while (!head_complete(received)) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // closed, failed, or quiet for the whole timeout
    received.append(buffer, static_cast<size_t>(n));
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

std::string endpoint_url(const BridgeEndpoint& endpoint) {
  return "http://127.0.0.1:" + std::to_string(endpoint.port);
}

void serve_connection(int fd, const std::string& secret, const TokenSource& source) {
  timeval timeout{kReceiveTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const std::string head = read_head(fd);
  send_all(fd, answer_for(judge(parse_request(head), secret), source));
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

Result<std::unique_ptr<Service>> Service::start(TokenSource source) {
  std::unique_ptr<Service> service(new Service());
  service->listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (service->listener_ < 0) return fail(std::strerror(errno));

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(service->listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(service->listener_, SOMAXCONN) != 0)
    return fail(std::strerror(errno));

  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(service->listener_, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
    return fail(std::strerror(errno));
  if (bound.ss_family == AF_INET)
    service->port_ = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  else if (bound.ss_family == AF_INET6)
    service->port_ = ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  else
    return fail("The bridge's address is of an unknown kind.");

  auto secret = make_secret();
  if (!secret) return fail(secret.error());
  service->secret_ = *secret;
  service->shared_ = std::make_shared<Shared>();
  service->shared_->secret = *secret;
  service->shared_->source = std::move(source);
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
  if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

void Service::accept_loop() {
  while (!shared_->stopping) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (shared_->stopping) break;
      // Out of descriptors or memory: pause instead of spinning, then wait again.
      if (errno != EINTR && errno != ECONNABORTED)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    try {
      std::thread([fd, shared = shared_] {
        serve_connection(fd, shared->secret, shared->source);
      }).detach();
    } catch (...) {
      // No thread for this one: drop it, keep serving the others.
      ::close(fd);
    }
  }
}

std::optional<BridgeEndpoint> start_bridge(App& app) {
  // The bridge lives as long as the process; its services are kept here, never stopped.
  static std::mutex services_mutex;
  static std::vector<std::unique_ptr<Service>> services;

  auto endpoint = app.bridge.get_or_try_init([&]() -> std::optional<BridgeEndpoint> {
    auto service = Service::start([&app]() -> Result<SortedJson> {
      // Run on the shared runtime; this connection's thread waits for it.
      auto done = std::make_shared<std::promise<Result<SortedJson>>>();
      auto result = done->get_future();
      app.runtime.spawn([&app, done] {
        try {
          done->set_value(fetch_token_for_game(app));
        } catch (const std::exception& e) {
          done->set_value(fail(e.what()));
        }
      });
      return result.get();
    });
    // A port of 0 marks a start that failed, so no later play tries again.
    if (!service) return BridgeEndpoint{0, {}};
    BridgeEndpoint made{(*service)->port(), (*service)->secret()};
    std::lock_guard lock(services_mutex);
    services.push_back(std::move(*service));
    return made;
  });
  if (!endpoint || endpoint->port == 0) return std::nullopt;
  return endpoint;
}

}  // namespace vexmoor::bridge
