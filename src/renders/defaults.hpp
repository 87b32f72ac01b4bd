#pragma once
// The server's default render for one item and kind, kept under "defaults" / objId / kind.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "renders/archive.hpp"
#include "renders/entry.hpp"
#include "renders/services.hpp"

namespace vexmoor::renders {

fs::path default_dir(const fs::path& home, int64_t obj_id, const std::string& kind);

// Brings the default up to date (asking the server at most once per pair and run) and
// loads whatever the folder then holds. Every failure leaves the current default as it was.
std::optional<RenderEntry> server_default(const Services& services, int64_t obj_id, const std::string& kind,
                                          const UnpackLimits& limits = {});

// As the first half of server_default, without waiting: asks the server unless this run
// asked for the pair already, and brings the folder up to date. `done` runs once, on
// the blocking pool or at once; server_default then only loads what the folder holds.
void refresh_default_async(const Services& services, int64_t obj_id, const std::string& kind,
                           std::function<void()> done, const UnpackLimits& limits = {});

}  // namespace vexmoor::renders
