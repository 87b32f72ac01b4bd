#include "discord/sign_in.hpp"

#include "discord/form.hpp"
#include "discord/pkce.hpp"
#include "discord/redirect_uri.hpp"
#include "discord/redirect_wait.hpp"
#include "lib/task.hpp"

namespace vexmoor::discord {
namespace {

std::string text_member(const Json& object, const char* name) {
  if (!object.is_object()) return {};
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> optional_text(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string authorize_url(std::string_view endpoint, std::string_view client_id,
                          std::string_view redirect_uri, std::string_view state,
                          std::string_view challenge) {
  std::string url(endpoint);
  url += "?client_id=" + form_encode(client_id);
  url += "&response_type=code&scope=identify&redirect_uri=" + form_encode(redirect_uri);
  url += "&state=" + form_encode(state);
  url += "&code_challenge=" + form_encode(challenge);
  url += "&code_challenge_method=S256";
  return url;
}

Result<Json> sign_in(const Services& services, EventSink events) {
  // No lock of ours: the redirect's port already turns a second sign-in away.
  Task task(std::move(events));
  auto config = api::json_call(services.server, "GET", "/launcher/config", std::nullopt);
  if (!config) return fail(config.error());
  bool enabled = config->is_object() && config->value("oauth_enabled", Json(false)).is_boolean() &&
                 config->value("oauth_enabled", Json(false)).get<bool>();
  std::string client_id = text_member(*config, "discord_client_id");
  std::string redirect_uri = text_member(*config, "redirect_uri");
  if (!enabled || client_id.empty() || redirect_uri.empty())
    return fail("Discord sign-in is not set up on the server yet.");

  auto pkce = make_pkce();
  if (!pkce) return fail(pkce.error());

  auto target = parse_redirect_uri(redirect_uri);
  if (!target) return fail("Bad redirect URI from the server.");
  auto listener = listen_for_redirect(target->port);
  if (!listener) return fail(listener.error());

  std::string url = authorize_url(services.config.discord_authorize, client_id, redirect_uri,
                                  pkce->state, pkce->challenge);
  // A sign-out before this sign-in must not cancel it.
  services.cancel.requested.store(false);
  if (auto opened = services.host.open_url(url); !opened)
    return fail("Couldn't open your browser: " + opened.error());
  task.notify("signin-opened", Json(url));

  WaitPlan plan{target->path, pkce->state};
  Result<std::string> code = fail("Sign-in was cancelled.");
  try {
    code = services.runtime.run_blocking([&services, &plan, listener = std::move(*listener)]() mutable {
      return wait_for_redirect(std::move(listener), plan, services.cancel.requested);
    });
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!code) return fail(code.error());

  SortedJson body = {{"code", *code},
                     {"code_verifier", pkce->verifier},
                     {"redirect_uri", redirect_uri},
                     {"via", "launcher"}};
  auto exchanged = api::json_call(services.server, "POST", "/auth/discord/exchange", body);
  if (!exchanged) return fail(exchanged.error());
  auto session = optional_text(*exchanged, "session");
  if (!session) return fail("The server did not return a session.");

  Json discord =
      exchanged->is_object() ? exchanged->value("discord", Json(nullptr)) : Json(nullptr);
  std::string id = text_member(discord, "id");
  std::string username = optional_text(discord, "username").value_or("Player");
  std::optional<std::string> avatar = optional_text(discord, "avatar_url");

  services.server.session.store_sign_in(*session, username, avatar);
  raise_quietly(services.host);

  Json result = Json::object();
  result["id"] = id;
  result["username"] = username;
  result["avatar_url"] = avatar ? Json(*avatar) : Json(nullptr);
  return result;
}

}  // namespace vexmoor::discord
