#include "bridge/launch_token.hpp"

#include <limits>


namespace vexmoor::bridge {

SortedJson launch_token_body(const std::optional<std::string>& device_trust) {
  SortedJson body = SortedJson::object();
  if (device_trust && !device_trust->empty()) body["device_trust"] = *device_trust;
  return body;
}

Result<LaunchToken> read_launch_token(const Json& answer) {
  if (!answer.is_object()) return fail(std::string(kNoLaunchToken));
  auto token = answer.find("token");
  if (token == answer.end() || !token->is_string()) return fail(std::string(kNoLaunchToken));

  LaunchToken out;
  out.token = token->get<std::string>();
  if (auto id = answer.find("account_id"); id != answer.end()) {
    if (id->is_number_unsigned()) {
      auto value = id->get<uint64_t>();
      if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        out.account_id = static_cast<int64_t>(value);
    } else if (id->is_number_integer()) {
      out.account_id = id->get<int64_t>();
    }
  }
  if (auto name = answer.find("display_name"); name != answer.end() && name->is_string())
    out.display_name = name->get<std::string>();
  return out;
}

Result<LaunchToken> request_launch_token(const api::Server& server,
                                         const std::optional<std::string>& device_trust) {
  auto answer = api::json_call(server, "POST", kLaunchTokenPath, launch_token_body(device_trust));
  if (!answer) return fail(answer.error());
  return read_launch_token(*answer);
}

SortedJson token_object(const LaunchToken& token, const std::string& display_name) {
  SortedJson out = SortedJson::object();
  out["token"] = token.token;
  out["account_id"] = token.account_id;
  out["display_name"] = !display_name.empty() ? display_name : token.display_name.value_or("");
  return out;
}

Result<SortedJson> fetch_token_for_game(const api::Server& server, const LaunchContext& context) {
  auto token = request_launch_token(server, context.device_trust);
  if (!token) return fail(token.error());
  return token_object(*token, context.display_name);
}

}  // namespace vexmoor::bridge
