#include "lib/session.hpp"

#include "base/files.hpp"

namespace vexmoor {

namespace {
constexpr const char* kToken = "session";
constexpr const char* kName = "discord.username";
constexpr const char* kAvatar = "discord.avatar";
constexpr const char* kProfile = "profile";
}  // namespace

SessionStore SessionStore::load(const std::filesystem::path& home) {
  auto file = home / kSessionFileName;
  return SessionStore(file, props::read_file(file));
}

SessionStore::SessionStore(std::filesystem::path file, props::Properties map)
    : file_(std::move(file)), map_(std::move(map)) {}

std::optional<std::string> SessionStore::token() const {
  std::lock_guard lock(mutex_);
  auto it = map_.find(kToken);
  if (it == map_.end()) return std::nullopt;
  return it->second;
}

Json SessionStore::info() const {
  std::lock_guard lock(mutex_);
  auto value = [&](const char* key) -> Json {
    auto it = map_.find(key);
    return it == map_.end() ? Json(nullptr) : Json(it->second);
  };
  Json j = Json::object();
  j["signedIn"] = map_.count(kToken) > 0;
  j["username"] = value(kName);
  j["avatarUrl"] = value(kAvatar);
  j["lastProfile"] = value(kProfile);
  return j;
}

void SessionStore::set_last_profile(const std::string& name) {
  std::lock_guard lock(mutex_);
  map_[kProfile] = name;
  save_locked();
}

void SessionStore::store_sign_in(const std::string& token, const std::string& display_name,
                                 const std::optional<std::string>& avatar) {
  std::lock_guard lock(mutex_);
  map_[kToken] = token;
  map_[kName] = display_name;
  map_[kAvatar] = avatar.value_or("");
  save_locked();
}

void SessionStore::drop_token(std::string_view carried) {
  std::lock_guard lock(mutex_);
  auto it = map_.find(kToken);
  if (it == map_.end() || it->second != carried) return;
  map_.erase(it);
  save_locked();
}

void SessionStore::clear() {
  std::lock_guard lock(mutex_);
  map_.clear();
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

void SessionStore::save_locked() {
  (void)files::create_directories(file_.parent_path());
  (void)files::write_atomic(file_, props::write(kSessionHeader, map_), 0600);
}

}  // namespace vexmoor
