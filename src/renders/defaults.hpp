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

// What the folder holds now, with no question to the server.
std::optional<RenderEntry> stored_default(const fs::path& home, int64_t obj_id, const std::string& kind);

// Asks the server for the pair's default unless this run asked for it already (each
// pair at most once per run), and brings the folder up to date; every failure leaves the
// current default as it was. Holds no thread while it waits: `done` runs once, on the
// blocking pool or at once.
void refresh_default_async(const Services& services, int64_t obj_id, const std::string& kind,
                           std::function<void()> done, const UnpackLimits& limits = {});

// The refresh, waited for, then what the folder holds. Not from the blocking pool, which
// the refresh finishes on.
std::optional<RenderEntry> server_default(const Services& services, int64_t obj_id, const std::string& kind,
                                          const UnpackLimits& limits = {});

}  // namespace vexmoor::renders
