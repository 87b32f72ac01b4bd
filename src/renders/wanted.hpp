#pragma once
// The list of items the store wants pictures for, written where local render programs read it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

namespace vexmoor::renders {

struct Wanted {
  int64_t obj_id = 0;
  int64_t anim = 0;
  std::string recipe;
};

// An object {objId, anim, recipe?} or an array [objId, anim, recipe?].
Result<Wanted> wanted_from_json(const Json& value);
Result<std::vector<Wanted>> wanted_list_from_json(const Json& value);

// One line per item: "objId anim" and, when the trimmed recipe is not empty, " recipe".
std::string wanted_text(const std::vector<Wanted>& items);

}  // namespace vexmoor::renders
