#pragma once
// What the page learns about the installed client: versions, whether it can play,
// and why not.

#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "installer/installed_state.hpp"
#include "installer/manifest.hpp"

namespace vexmoor::installer {

struct Services;

struct ClientState {
  std::optional<std::string> installed;
  std::optional<std::string> remote;
  bool up_to_date = false;
  bool offline = false;
  std::optional<std::string> runtime;
  bool running = false;
  bool can_play = false;
  std::optional<std::string> message;
  std::optional<std::string> changelog;

  bool operator==(const ClientState&) const = default;
};

// Members in the order the page expects, with camel-case names.
Json to_json(const ClientState& state);

// The state from the outcome of a manifest fetch (its failure sentence when offline).
ClientState client_state(const Services& services, const Result<Manifest>& fetched);
// As above, with the jar's digest taken by `digest` (on the calling thread when that
// already is a blocking one).
ClientState client_state(const Services& services, const Result<Manifest>& fetched, const DigestFn& digest);

}  // namespace vexmoor::installer
