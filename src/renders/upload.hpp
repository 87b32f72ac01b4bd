#pragma once
// The wanted list and, for administrators, the upload of local renders the server lacks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "renders/entry.hpp"
#include "renders/wanted.hpp"
#include "renders/services.hpp"

namespace vexmoor::renders {

// The newest render under "renders" that is not a base render.
std::optional<RenderEntry> hero_render(const fs::path& home);

// Sends `render` unless its marker already holds its time; moves the marker on status 200.
void upload_render(const Services& services, const std::string& token, int64_t obj_id, const std::string& kind,
                   const std::optional<RenderEntry>& render);

// Writes "items/wanted.txt"; with `publish` and a session, uploads what is newer than
// the markers. Fails only when the list cannot be written.
Status renders_want(const Services& services, const std::vector<Wanted>& items, bool publish);

}  // namespace vexmoor::renders
