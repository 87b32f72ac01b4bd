#include "game/play_request.hpp"

namespace vexmoor::game {

std::optional<std::string> check_play_request(const Json& req) {
  auto name = req.find("displayName");
  if (name == req.end()) return "displayName is missing.";
  if (!name->is_string()) return "displayName must be a text.";
  if (auto p = req.find("passwordLogin"); p != req.end() && !p->is_boolean() && !p->is_null())
    return "passwordLogin must be true or false.";
  if (auto d = req.find("deviceTrust"); d != req.end() && !d->is_string() && !d->is_null())
    return "deviceTrust must be a text or null.";
  return std::nullopt;
}

PlayRequest read_play_request(const Json& req) {
  PlayRequest out;
  out.display_name = req.at("displayName").get<std::string>();
  if (auto p = req.find("passwordLogin"); p != req.end() && p->is_boolean())
    out.password_login = p->get<bool>();
  if (auto d = req.find("deviceTrust"); d != req.end() && d->is_string())
    out.device_trust = d->get<std::string>();
  return out;
}

}  // namespace vexmoor::game
