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

Result<Json> account_auth(const Server& server, std::string_view path, const Json& body) {
  if (!is_account_path(path)) return fail("Not an account call.");
  auto answer = json_call(server, "POST", path, SortedJson(body));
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

void sign_out(const Server& server, const std::function<void()>& stop_sign_in) {
  if (stop_sign_in) stop_sign_in();
  if (server.session.token()) (void)raw_call(server, "POST", "/auth/logout", "{}");
  server.session.clear();
}

}  // namespace vexmoor::api
