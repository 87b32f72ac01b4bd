#include "renders/upload.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include "base/files.hpp"
#include "base/utf8_path.hpp"
#include "renders/archive.hpp"
#include "renders/text_rules.hpp"

namespace vexmoor::renders {
namespace {

bool is_base_render(const std::string& dir_name, const RenderEntry& entry) {
  if (dir_name.ends_with("-base")) return true;
  std::string packed = entry.info;
  std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  return packed.find("\"base\":true") != std::string::npos;
}

bool starts_with(const std::string& name, std::string_view prefix) { return name.starts_with(prefix); }

uint64_t read_marker(const fs::path& marker) {
  auto text = files::read_all(marker);
  if (!text) return 0;
  return parse_stamp(*text).value_or(0);
}

}  // namespace

std::optional<RenderEntry> hero_render(const fs::path& home) {
  std::optional<RenderEntry> best;
  std::error_code ec;
  fs::directory_iterator it(home / "renders", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_directory(type_ec)) continue;
    auto entry = load_entry(it->path());
    if (!entry || is_base_render(files::utf8_of(it->path().filename()), *entry)) continue;
    if (!best || entry->time >= best->time) best = std::move(entry);
  }
  return best;
}

namespace {

// One render to offer the server, with the marker that records the time it was sent.
struct Offer {
  int64_t obj_id = 0;
  std::string kind;
  std::optional<RenderEntry> render;
};

// The renders to offer, in the order the server gets them: the hero first, then each
// item's icon, item, worn and use renders.
std::vector<Offer> offers_for(const fs::path& home, const std::vector<Wanted>& items) {
  const fs::path items_dir = home / "items";
  std::vector<Offer> offers;
  offers.push_back({0, "hero", hero_render(home)});
  for (const auto& w : items) {
    const fs::path dir = items_dir / std::to_string(w.obj_id);
    offers.push_back({w.obj_id, "icon", load_entry(dir / "icon")});
    offers.push_back({w.obj_id, "item", load_entry(dir)});
    offers.push_back({w.obj_id, "worn", newest_under(dir, [](const std::string& n) { return starts_with(n, "worn-"); })});
    offers.push_back({w.obj_id, "use", newest_under(dir, [](const std::string& n) { return starts_with(n, "use-"); })});
  }
  return offers;
}

fs::path marker_of(const fs::path& home, int64_t obj_id, const std::string& kind) {
  return home / "items" / std::to_string(obj_id) / ("published-" + kind);
}

// The upload of `offer`, unless its marker already holds its time or it cannot be packed.
std::optional<http::Request> upload_request(const Services& services, const std::string& token, const Offer& offer) {
  if (!offer.render) return std::nullopt;
  if (read_marker(marker_of(services.home, offer.obj_id, offer.kind)) >= offer.render->time) return std::nullopt;
  auto archive = pack_render_dir(offer.render->dir);
  if (!archive) return std::nullopt;

  http::Request request;
  request.method = "POST";
  request.url = services.server.base + "/auth/admin/renders/" + std::to_string(offer.obj_id) + "/" + offer.kind;
  request.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/zip"}};
  request.body = std::move(*archive);
  return request;
}

void mark_sent(const fs::path& home, const Offer& offer) {
  const fs::path marker = marker_of(home, offer.obj_id, offer.kind);
  (void)files::create_directories(marker.parent_path());
  (void)files::write_in_place(marker, std::to_string(offer.render->time));
}

// Sends the offers one after another from `next` on; file work runs on the blocking
// pool, and no thread waits while an upload is under way.
struct UploadRun : std::enable_shared_from_this<UploadRun> {
  UploadRun(Services services, std::string token, std::vector<Offer> offers, std::function<void()> done)
      : services(std::move(services)), token(std::move(token)), offers(std::move(offers)), done(std::move(done)) {}

  Services services;
  std::string token;
  std::vector<Offer> offers;
  std::function<void()> done;

  void from(size_t next) {
    for (; next < offers.size(); ++next) {
      auto request = upload_request(services, token, offers[next]);
      if (!request) continue;
      auto self = shared_from_this();
      services.server.http->start(std::move(*request), {}, [self, next](Result<http::Response> response) {
        const bool accepted = response && response->status == 200;
        self->services.runtime.post_blocking([self, next, accepted] {
          if (accepted) mark_sent(self->services.home, self->offers[next]);
          self->from(next + 1);
        });
      });
      return;
    }
    done();
  }
};

}  // namespace

void renders_want_async(const Services& services, std::vector<Wanted> items, bool publish,
                        std::function<void(Status)> done) {
  services.runtime.post_blocking([services, items = std::move(items), publish, done = std::move(done)] {
    const fs::path items_dir = services.home / "items";
    if (auto made = files::create_directories(items_dir); !made) return done(made);
    if (auto written = files::write_atomic(items_dir / "wanted.txt", wanted_text(items)); !written)
      return done(written);
    if (!publish) return done(ok());

    std::string token = trim_space(services.server.session.token().value_or(""));
    if (token.empty()) return done(ok());

    auto run = std::make_shared<UploadRun>(
        services, std::move(token), offers_for(services.home, items), [done] { done(ok()); });
    run->from(0);
  });
}

}  // namespace vexmoor::renders
