#include "renders/wanted.hpp"

#include "renders/text_rules.hpp"

namespace vexmoor::renders {
namespace {

std::optional<int64_t> signed_64(const Json& v) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

}  // namespace

Result<Wanted> wanted_from_json(const Json& value) {
  const Json* obj_id = nullptr;
  const Json* anim = nullptr;
  const Json* recipe = nullptr;
  if (value.is_object()) {
    auto find = [&](const char* key) -> const Json* {
      auto it = value.find(key);
      return it == value.end() ? nullptr : &*it;
    };
    obj_id = find("objId");
    anim = find("anim");
    recipe = find("recipe");
  } else if (value.is_array() && (value.size() == 2 || value.size() == 3)) {
    obj_id = &value[0];
    anim = &value[1];
    if (value.size() == 3) recipe = &value[2];
  } else {
    return fail("each wanted item must be an object with objId and anim.");
  }

  Wanted w;
  auto id = obj_id ? signed_64(*obj_id) : std::nullopt;
  if (!id) return fail("objId must be a whole number.");
  auto a = anim ? signed_64(*anim) : std::nullopt;
  if (!a) return fail("anim must be a whole number.");
  w.obj_id = *id;
  w.anim = *a;
  if (recipe && !recipe->is_null()) {
    if (!recipe->is_string()) return fail("recipe must be a text.");
    w.recipe = recipe->get<std::string>();
  }
  return w;
}

Result<std::vector<Wanted>> wanted_list_from_json(const Json& value) {
  if (!value.is_array()) return fail("items must be a list.");
  std::vector<Wanted> out;
  out.reserve(value.size());
  for (const auto& item : value) {
    auto w = wanted_from_json(item);
    if (!w) return fail(w.error());
    out.push_back(std::move(*w));
  }
  return out;
}

std::string wanted_text(const std::vector<Wanted>& items) {
  std::string out;
  for (const auto& w : items) {
    out += std::to_string(w.obj_id) + " " + std::to_string(w.anim);
    std::string recipe = trim_space(w.recipe);
    // One item per line: a line break inside a recipe would read as a second item.
    for (char& c : recipe)
      if (c == '\n' || c == '\r') c = ' ';
    if (!recipe.empty()) out += " " + recipe;
    out += "\n";
  }
  return out;
}

}  // namespace vexmoor::renders
