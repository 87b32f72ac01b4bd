#pragma once
// What the render commands work with, and the one piece of state they keep for the run.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "api/client.hpp"
#include "base/guarded.hpp"
#include "lib/runtime.hpp"

namespace vexmoor::renders {

// The (item, kind) pairs whose server default this run has asked for: each is asked
// for at most once, also when the request failed or was refused.
class AskedPairs {
 public:
  // True when the pair had not been asked for yet; it counts as asked from now on.
  bool take(int64_t obj_id, const std::string& kind);
  // As at start: nothing asked yet.
  void forget() { asked_.set({}); }

 private:
  Guarded<std::set<std::string>> asked_;
};

struct Services {
  // The launcher home, below which "renders", "items" and "defaults" live.
  std::filesystem::path home;
  api::Server server;
  Runtime& runtime;
  AskedPairs& asked;
};

}  // namespace vexmoor::renders
