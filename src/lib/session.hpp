#pragma once
// The session file and its map. The token never leaves the core: the page gets SessionInfo.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "props/properties.hpp"

namespace vexmoor {

inline constexpr std::string_view kSessionFileName = "session.properties";
inline constexpr std::string_view kSessionHeader =
    "Vexmoor launcher session - delete this file to sign out.";

class SessionStore {
 public:
  // Reads "session.properties" of the home; a bad file reads as empty.
  static SessionStore load(const std::filesystem::path& home);
  SessionStore(std::filesystem::path file, props::Properties map);
  // Only while the store is built and not yet shared.
  SessionStore(SessionStore&& other) noexcept : file_(std::move(other.file_)), map_(std::move(other.map_)) {}

  std::optional<std::string> token() const;
  // signedIn, username, avatarUrl, lastProfile.
  Json info() const;
  void set_last_profile(const std::string& name);
  void store_sign_in(const std::string& token, const std::string& display_name,
                     const std::optional<std::string>& avatar);
  // A 401 ends the session that the request carried: the token is dropped only while it
  // is still `carried`, so a late answer cannot sign out a newer sign-in.
  void drop_token(std::string_view carried);
  // Forgets everything and deletes the file.
  void clear();

  const std::filesystem::path& file() const { return file_; }

 private:
  // Best effort: the file is owner-only because it holds a bearer token.
  void save_locked();

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  props::Properties map_;
};

}  // namespace vexmoor
