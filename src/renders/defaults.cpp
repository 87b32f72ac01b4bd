#include "renders/defaults.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>

#include "base/durable.hpp"
#include "base/files.hpp"
#include "renders/text_rules.hpp"

namespace vexmoor::renders {
namespace {

uint64_t stored_since(const fs::path& dir) {
  auto text = files::read_all(dir / "server-time");
  if (!text) return 0;
  return parse_stamp(*text).value_or(0);
}

// Visible ASCII or tab, then a decimal stamp.
std::optional<uint64_t> render_time_header(const http::Response& response) {
  auto value = response.header("X-Render-Time");
  if (!value) return std::nullopt;
  std::string_view v = *value;
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  for (char c : v) {
    auto u = static_cast<unsigned char>(c);
    if (!(u == '\t' || (u >= 0x20 && u < 0x7F))) return std::nullopt;
  }
  return parse_stamp(v);
}

uint64_t now_millis() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Unpacks beside the current default and swaps it in only when every member is written.
bool replace_default(const fs::path& dir, std::string_view body, const UnpackLimits& limits,
                     std::optional<uint64_t> render_time) {
  fs::path temp = dir;
  temp += ".tmp";
  std::error_code ignored;
  fs::remove_all(temp, ignored);
  if (!files::create_directories(temp)) return false;
  if (!unpack_render_archive(body, temp, limits)) {
    fs::remove_all(temp, ignored);
    return false;
  }
  // The time goes in before the swap, so the default never shows up without it.
  (void)files::write_in_place(temp / "server-time", std::to_string(render_time.value_or(now_millis())));
  if (files::flush_tree(temp)) {
    fs::remove_all(temp, ignored);
    return false;
  }
  fs::remove_all(dir, ignored);
  if (files::make_current(temp, dir)) {
    fs::remove_all(temp, ignored);
    return false;
  }
  return true;
}

http::Request default_request(const Services& services, const fs::path& dir, int64_t obj_id, const std::string& kind) {
  http::Request request;
  request.url = services.server.base + "/launcher/renders/" + std::to_string(obj_id) + "/" + kind +
                "?since=" + std::to_string(stored_since(dir));
  return request;
}

// The body is kept only up to the archive limit; a longer one ends the transfer.
struct HeldArchive {
  std::string body;
  bool too_large = false;

  bool take(std::string_view chunk, uint64_t limit) {
    if (body.size() + chunk.size() > limit) {
      too_large = true;
      return false;
    }
    body.append(chunk);
    return true;
  }
  // The render time of a whole archive that replaces the default, if this is one.
  std::optional<std::optional<uint64_t>> usable(const Result<http::Response>& response) const {
    if (!response || response->status != 200 || !response->complete || too_large) return std::nullopt;
    return render_time_header(*response);
  }
};

}  // namespace

bool AskedPairs::take(int64_t obj_id, const std::string& kind) {
  std::string pair = std::to_string(obj_id) + "/" + kind;
  return asked_.with([&](std::set<std::string>& asked) { return asked.insert(pair).second; });
}

fs::path default_dir(const fs::path& home, int64_t obj_id, const std::string& kind) {
  return home / "defaults" / std::to_string(obj_id) / kind;
}

std::optional<RenderEntry> stored_default(const fs::path& home, int64_t obj_id, const std::string& kind) {
  return load_entry(default_dir(home, obj_id, kind));
}

std::optional<RenderEntry> server_default(const Services& services, int64_t obj_id, const std::string& kind,
                                          const UnpackLimits& limits) {
  std::promise<void> refreshed;
  refresh_default_async(services, obj_id, kind, [&refreshed] { refreshed.set_value(); }, limits);
  refreshed.get_future().wait();
  return stored_default(services.home, obj_id, kind);
}

void refresh_default_async(const Services& services, int64_t obj_id, const std::string& kind,
                           std::function<void()> done, const UnpackLimits& limits) {
  if (!services.asked.take(obj_id, kind)) return done();
  fs::path dir = default_dir(services.home, obj_id, kind);
  auto held = std::make_shared<HeldArchive>();
  http::StreamHandlers handlers;
  handlers.on_data = [held, limit = limits.max_archive_bytes](std::string_view chunk) {
    return held->take(chunk, limit);
  };
  Runtime& runtime = services.runtime;
  services.server.http->start(
      default_request(services, dir, obj_id, kind), std::move(handlers),
      [&runtime, held, dir, limits, done = std::move(done)](Result<http::Response> response) {
        auto usable = held->usable(response);
        runtime.post_blocking([held, dir, limits, usable, done] {
          if (usable) replace_default(dir, held->body, limits, *usable);
          done();
        });
      });
}

}  // namespace vexmoor::renders
