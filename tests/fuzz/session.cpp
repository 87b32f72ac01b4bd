// The session file as found at start gives a SessionInfo the page can read; a sign-in
// stored with any texts comes back the same from the file at the next start, with the
// file's other keys kept.

#include <fstream>

#include "base/json.hpp"
#include "base/text.hpp"
#include "lib/session.hpp"
#include "support.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::fs::path home = fuzz::fresh_folder();
  auto parts = fuzz::split(fuzz::as_text(data, size), '\0', 4);
  {
    std::ofstream file(home / kSessionFileName, std::ios::binary | std::ios::trunc);
    file << parts[0];
  }

  SessionStore first = SessionStore::load(home);
  const Json info = first.info();
  FUZZ_CHECK(Json::parse(compact(info), nullptr, false) == info);
  FUZZ_CHECK(info["signedIn"].get<bool>() == first.token().has_value());
  const props::Properties before = props::read_file(home / kSessionFileName);

  // Texts from the server's JSON answer, so UTF-8.
  const std::string token = text::utf8_lossy(parts[1]);
  const std::string name = text::utf8_lossy(parts[2]);
  const std::string avatar = text::utf8_lossy(parts[3]);
  first.store_sign_in(token, name, avatar);

  SessionStore next = SessionStore::load(home);
  FUZZ_CHECK(next.token() == token);
  const Json again = next.info();
  FUZZ_CHECK(again["username"] == name && again["avatarUrl"] == avatar);
  props::Properties after = props::read_file(home / kSessionFileName);
  for (const char* key : {"session", "discord.username", "discord.avatar"}) after.erase(key);
  props::Properties kept = before;
  for (const char* key : {"session", "discord.username", "discord.avatar"}) kept.erase(key);
  FUZZ_CHECK(after == kept);
  return 0;
}
