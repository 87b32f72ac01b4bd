#pragma once
// The launcher bridge of this process: started by the first launch that obtained a
// launch token, then kept, with the same port and secret, until the process ends.
// It asks the server for tokens on behalf of the player of the latest launch.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "api/client.hpp"
#include "base/guarded.hpp"
#include "lib/runtime.hpp"

namespace vexmoor::bridge {

class Service;

// Where the running game client reaches the launcher, and the secret it must show.
struct BridgeEndpoint {
  uint16_t port = 0;
  std::string secret;
};

// What the bridge needs to ask for fresh launch tokens on the game's behalf.
struct LaunchContext {
  std::optional<std::string> device_trust;
  std::string display_name;
};

// "http://127.0.0.1:<port>", no trailing slash.
std::string endpoint_url(const BridgeEndpoint& endpoint);

class Bridge {
 public:
  // Token fetches go to `server` and run on `runtime`.
  Bridge(api::Server server, Runtime& runtime);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Starts the service the first time it is asked and remembers the outcome, also a
  // failed start; every later call answers what the first one got.
  std::optional<BridgeEndpoint> start();
  // What the first start got; nothing before it (or when it failed).
  std::optional<BridgeEndpoint> endpoint() const;

  // Play sets it before each launch; each token request reads it then.
  void set_context(LaunchContext context) { context_.set(std::move(context)); }
  LaunchContext context() const { return context_.get(); }

 private:
  api::Server server_;
  Runtime& runtime_;
  Guarded<LaunchContext> context_;
  // A port of 0 marks a start that failed.
  OnceCell<BridgeEndpoint> cell_;
  std::mutex service_mutex_;
  std::unique_ptr<Service> service_;
};

}  // namespace vexmoor::bridge
