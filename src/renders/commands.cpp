#include "renders/commands.hpp"

#include "renders/defaults.hpp"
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

Json render_set_of(const Services& services, const RenderQuery& query) {
  auto entry = find_render(services, query);
  if (!entry) return Json(nullptr);
  return render_set_json(*entry);
}

// The lookup reads render folders, so it runs on the blocking pool; the server's
// default, when the lookup needs it, is fetched first without holding a thread.
void render_set(const Services& services, const Json& args, Reply reply) {
  RenderQuery query;
  query.kind = args.at("kind").get<std::string>();
  if (auto it = args.find("name"); it != args.end() && it->is_string()) query.name = it->get<std::string>();
  if (auto it = args.find("objId"); it != args.end() && !it->is_null()) query.obj_id = it->get<int64_t>();
  services.runtime.post_blocking([services, query = std::move(query), reply = std::move(reply)] {
    auto pair = default_asked_first(services, query);
    if (!pair) return reply(render_set_of(services, query));
    refresh_default_async(services, pair->obj_id, pair->kind,
                          [services, query, reply] { reply(render_set_of(services, query)); });
  });
}

void want(const Services& services, const Json& args, Reply reply) {
  auto items = wanted_list_from_json(args.at("items"));
  if (!items) return reply(fail(items.error()));
  renders_want_async(services, std::move(*items), args.at("publish").get<bool>(),
                     [reply = std::move(reply)](Status done) {
                       if (!done) return reply(fail(done.error()));
                       reply(Json(nullptr));
                     });
}

}  // namespace

void register_commands(CommandTable& table, const Services& services) {
  table.add({.name = "render_set",
             .runs = Runs::async,
             .args = {{"kind", ArgType::text}, {"name", ArgType::text_or_null}, {"objId", ArgType::integer_or_null, check_obj_id}},
             .start = [services](const Json& args, Reply reply) { render_set(services, args, std::move(reply)); }});
  table.add({.name = "renders_want",
             .runs = Runs::async,
             .args = {{"items", ArgType::array, check_items}, {"publish", ArgType::boolean}},
             .start = [services](const Json& args, Reply reply) { want(services, args, std::move(reply)); }});
}

}  // namespace vexmoor::renders
