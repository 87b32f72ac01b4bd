#include "api/account.hpp"

#include <array>

namespace vexmoor::api {

bool is_account_path(std::string_view path) {
  static constexpr std::array<std::string_view, 3> kPaths = {
      "/auth/account/sign-in", "/auth/account/register", "/auth/account/recover"};
  for (auto allowed : kPaths)
    if (path == allowed) return true;
  return false;
}

namespace {

// Keeps the answer's session as the sign-in and takes it out of what the page sees.
Result<Json> kept_sign_in(const Server& server, Result<Json> answer) {
  if (!answer) return answer;
  Json value = std::move(*answer);
  if (!value.is_object()) return value;

  auto session = value.find("session");
  if (session == value.end() || !session->is_string()) return value;
  std::string token = session->get<std::string>();
  std::string name = "Player";
  if (auto account = value.find("account"); account != value.end() && account->is_object())
    if (auto user = account->find("username"); user != account->end() && user->is_string())
      name = user->get<std::string>();
  server.session.store_sign_in(token, name, std::nullopt);
  value.erase("session");
  return value;
}

}  // namespace

Result<Json> account_auth(const Server& server, std::string_view path, const Json& body) {
  if (!is_account_path(path)) return fail("Not an account call.");
  return kept_sign_in(server, json_call(server, "POST", path, SortedJson(body)));
}

void account_auth_async(const Server& server, std::string_view path, const Json& body, JsonDone done) {
  if (!is_account_path(path)) return done(fail("Not an account call."));
  json_call_async(server, "POST", path, SortedJson(body), [server, done = std::move(done)](Result<Json> answer) {
    done(kept_sign_in(server, std::move(answer)));
  });
}

void sign_out(const Server& server, const std::function<void()>& stop_sign_in) {
  if (stop_sign_in) stop_sign_in();
  if (server.session.token()) (void)raw_call(server, "POST", "/auth/logout", "{}");
  server.session.clear();
}

void sign_out_async(const Server& server, const std::function<void()>& stop_sign_in, std::function<void()> done) {
  if (stop_sign_in) stop_sign_in();
  auto forget = [server, done = std::move(done)] {
    server.session.clear();
    done();
  };
  if (!server.session.token()) return forget();
  raw_call_async(server, "POST", "/auth/logout", "{}", [forget](Result<RawAnswer>) { forget(); });
}

}  // namespace vexmoor::api
