#pragma once
// The best render for one item and kind: local renders first, the server's default second.

#include <cstdint>
#include <optional>
#include <string>

#include "renders/entry.hpp"
#include "renders/services.hpp"

namespace vexmoor::renders {

struct RenderQuery {
  std::string kind;
  std::optional<std::string> name;
  std::optional<int64_t> obj_id;
};

// Nothing when no source has a render, the kind is unknown or a needed argument is missing.
std::optional<RenderEntry> find_render(const Services& services, const RenderQuery& query);

}  // namespace vexmoor::renders
