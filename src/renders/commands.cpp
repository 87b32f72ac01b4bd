#include "renders/commands.hpp"

#include "renders/lookup.hpp"
#include "renders/upload.hpp"
#include "renders/wanted.hpp"

namespace vexmoor::renders {
namespace {

std::optional<std::string> check_obj_id(const Json& v) {
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    return "it is too large.";
  return std::nullopt;
}

std::optional<std::string> check_items(const Json& v) {
  auto list = wanted_list_from_json(v);
  if (!list) return list.error();
  return std::nullopt;
}

Answer render_set(const Services& services, const Json& args) {
  RenderQuery query;
  query.kind = args.at("kind").get<std::string>();
  if (auto it = args.find("name"); it != args.end() && it->is_string()) query.name = it->get<std::string>();
  if (auto it = args.find("objId"); it != args.end() && !it->is_null()) query.obj_id = it->get<int64_t>();
  auto entry = find_render(services, query);
  if (!entry) return Json(nullptr);
  return render_set_json(*entry);
}

Answer want(const Services& services, const Json& args) {
  auto items = wanted_list_from_json(args.at("items"));
  if (!items) return fail(items.error());
  auto done = renders_want(services, *items, args.at("publish").get<bool>());
  if (!done) return fail(done.error());
  return Json(nullptr);
}

}  // namespace

void register_commands(CommandTable& table, const Services& services) {
  table.add({"render_set",
             Runs::task,
             {{"kind", ArgType::text}, {"name", ArgType::text_or_null}, {"objId", ArgType::integer_or_null, check_obj_id}},
             [services](const Json& args) { return render_set(services, args); }});
  table.add({"renders_want",
             Runs::task,
             {{"items", ArgType::array, check_items}, {"publish", ArgType::boolean}},
             [services](const Json& args) { return want(services, args); }});
}

}  // namespace vexmoor::renders
