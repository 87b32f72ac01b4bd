#pragma once
// The server's default render for one item and kind, kept under "defaults" / objId / kind.

#include <cstdint>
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

}  // namespace vexmoor::renders
