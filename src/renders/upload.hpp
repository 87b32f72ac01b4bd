#pragma once
// The wanted list and, for administrators, the upload of local renders the server lacks.

#include <cstdint>
#include <functional>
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

// Writes "items/wanted.txt"; with `publish` and a session, uploads what is newer than
// the markers, moving a marker on status 200. `done` hears the outcome once: a failure
// only when the list cannot be written. Nothing waits on a thread meanwhile.
void renders_want_async(const Services& services, std::vector<Wanted> items, bool publish,
                        std::function<void(Status)> done);

}  // namespace vexmoor::renders
