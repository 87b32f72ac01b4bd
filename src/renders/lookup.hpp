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

// The server default that find_render would ask the server for first, if any: the
// item's and worn kinds always start with a look for a custom default, an icon asks only
// when there is no local one.
struct DefaultPair {
  int64_t obj_id = 0;
  std::string kind;
};
std::optional<DefaultPair> default_asked_first(const Services& services, const RenderQuery& query);

// Reads only what is on disk: refresh the pair default_asked_first names before.
// Nothing when no source has a render, the kind is unknown or a needed argument is missing.
std::optional<RenderEntry> find_render(const Services& services, const RenderQuery& query);

}  // namespace vexmoor::renders
