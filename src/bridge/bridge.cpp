#include "bridge/bridge.hpp"

#include <future>

#include "bridge/launch_token.hpp"
#include "bridge/service.hpp"

namespace vexmoor::bridge {

std::string endpoint_url(const BridgeEndpoint& endpoint) {
  return "http://127.0.0.1:" + std::to_string(endpoint.port);
}

Bridge::Bridge(api::Server server, Runtime& runtime) : server_(std::move(server)), runtime_(runtime) {}

Bridge::~Bridge() = default;

std::optional<BridgeEndpoint> Bridge::start() {
  auto endpoint = cell_.get_or_try_init([&]() -> std::optional<BridgeEndpoint> {
    auto service = Service::start([this]() -> Result<SortedJson> {
      // Run on the shared runtime; this connection's thread waits for it.
      auto done = std::make_shared<std::promise<Result<SortedJson>>>();
      auto result = done->get_future();
      runtime_.spawn([this, done] {
        try {
          done->set_value(fetch_token_for_game(server_, context()));
        } catch (const std::exception& e) {
          done->set_value(fail(e.what()));
        }
      });
      return result.get();
    });
    if (!service) return BridgeEndpoint{0, {}};
    BridgeEndpoint made{(*service)->port(), (*service)->secret()};
    std::lock_guard lock(service_mutex_);
    service_ = std::move(*service);
    return made;
  });
  if (!endpoint || endpoint->port == 0) return std::nullopt;
  return endpoint;
}

std::optional<BridgeEndpoint> Bridge::endpoint() const {
  auto endpoint = cell_.get();
  if (!endpoint || endpoint->port == 0) return std::nullopt;
  return endpoint;
}

}  // namespace vexmoor::bridge
