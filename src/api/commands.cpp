#include "api/commands.hpp"

#include "api/account.hpp"
#include "api/client.hpp"
#include "lib/app.hpp"
#include "lib/core_commands.hpp"

namespace vexmoor::api {
namespace {

// The page's only way to the server: the raw call, with the session added by the core.
Answer api_request(App& app, const Json& args) {
  std::optional<std::string> body;
  if (auto it = args.find("body"); it != args.end() && it->is_string())
    body = it->get<std::string>();
  auto raw = raw_call(app, args.at("method").get<std::string>(), args.at("path").get<std::string>(),
                      std::move(body));
  if (!raw) return fail(raw.error());
  Json answer = Json::object();
  answer["status"] = raw->status;
  answer["body"] = std::move(raw->body);
  return answer;
}

Answer account_auth_command(App& app, const Json& args) {
  Json body = args.contains("body") ? args.at("body") : Json(nullptr);
  return account_auth(app, args.at("path").get<std::string>(), body);
}

// Tells the server first; the local sign-out happens whatever the server says.
Answer sign_out_command(App& app, const Json&) {
  sign_out(app, [&app](const std::string&) { (void)raw_call(app, "POST", "/auth/logout", "{}"); });
  return Json(nullptr);
}

}  // namespace

void register_commands(CommandTable& table) {
  table.add({"api_request",
             Runs::task,
             {{"method", ArgType::text}, {"path", ArgType::text}, {"body", ArgType::text_or_null}},
             api_request});
  table.add({"account_auth",
             Runs::task,
             {{"path", ArgType::text}, {"body", ArgType::any}},
             account_auth_command});
  table.add({"sign_out", Runs::task, {}, sign_out_command});
}

}  // namespace vexmoor::api
