#include "renders/lookup.hpp"

#include "base/utf8_path.hpp"
#include "renders/defaults.hpp"
#include "renders/text_rules.hpp"

namespace vexmoor::renders {
namespace {

bool has_mark(const RenderEntry& entry, std::string_view mark) {
  return entry.info.find(mark) != std::string::npos;
}

std::optional<RenderEntry> custom_default(const Services& services, int64_t obj_id, const std::string& kind) {
  auto entry = stored_default(services.home, obj_id, kind);
  if (entry && has_mark(*entry, "\"custom\":true")) return entry;
  return std::nullopt;
}

std::optional<RenderEntry> find_base(const Services& services, const std::string& name) {
  const std::string wanted = normalise_name(name);
  std::optional<RenderEntry> best;
  std::error_code ec;
  fs::directory_iterator it(services.home / "renders", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_directory(type_ec)) continue;
    auto entry = load_entry(it->path());
    if (!entry || !has_mark(*entry, "\"base\":true") || normalise_name(entry->name) != wanted) continue;
    if (!best || entry->time >= best->time) best = std::move(entry);
  }
  return best;
}

std::optional<RenderEntry> find_worn(const Services& services, int64_t obj_id, const std::optional<std::string>& name) {
  if (auto custom = custom_default(services, obj_id, "worn")) return custom;
  const fs::path item_dir = services.home / "items" / std::to_string(obj_id);
  if (name && !name->empty())
    if (auto named = load_entry(item_dir / files::path_from_utf8("worn-" + name_suffix(*name)))) return named;
  if (auto newest = newest_under(item_dir, [](const std::string& n) { return n.starts_with("worn-"); }))
    return newest;
  return stored_default(services.home, obj_id, "worn");
}

}  // namespace

std::optional<RenderEntry> find_render(const Services& services, const RenderQuery& q) {
  if (q.kind == "base") return q.name ? find_base(services, *q.name) : std::nullopt;
  if (!q.obj_id) return std::nullopt;
  const int64_t obj_id = *q.obj_id;
  const fs::path item_dir = services.home / "items" / std::to_string(obj_id);

  if (q.kind == "worn") return find_worn(services, obj_id, q.name);
  if (q.kind == "icon") {
    if (auto local = load_entry(item_dir / "icon")) return local;
    return stored_default(services.home, obj_id, "icon");
  }
  if (q.kind == "item") {
    if (auto custom = custom_default(services, obj_id, "item")) return custom;
    if (auto local = load_entry(item_dir)) return local;
    return stored_default(services.home, obj_id, "item");
  }
  return std::nullopt;
}

std::optional<DefaultPair> default_asked_first(const Services& services, const RenderQuery& q) {
  if (!q.obj_id) return std::nullopt;
  if (q.kind == "worn" || q.kind == "item") return DefaultPair{*q.obj_id, q.kind};
  if (q.kind == "icon" && !load_entry(services.home / "items" / std::to_string(*q.obj_id) / "icon"))
    return DefaultPair{*q.obj_id, q.kind};
  return std::nullopt;
}

}  // namespace vexmoor::renders
