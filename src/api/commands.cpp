#include "api/commands.hpp"

#include "api/account.hpp"

namespace vexmoor::api {
namespace {

// The page's only way to the server: the raw call, with the session added by the core.
Answer api_request(const Server& server, const Json& args) {
  std::optional<std::string> body;
  if (auto it = args.find("body"); it != args.end() && it->is_string())
    body = it->get<std::string>();
  auto raw = raw_call(server, args.at("method").get<std::string>(),
                      args.at("path").get<std::string>(), std::move(body));
  if (!raw) return fail(raw.error());
  Json answer = Json::object();
  answer["status"] = raw->status;
  answer["body"] = std::move(raw->body);
  return answer;
}

}  // namespace

void register_commands(CommandTable& table, const Server& server, std::function<void()> stop_sign_in) {
  table.add({"api_request",
             Runs::task,
             {{"method", ArgType::text}, {"path", ArgType::text}, {"body", ArgType::text_or_null}},
             [server](const Json& args) { return api_request(server, args); }});
  table.add({"account_auth",
             Runs::task,
             {{"path", ArgType::text}, {"body", ArgType::any}},
             [server](const Json& args) -> Answer {
               Json body = args.contains("body") ? args.at("body") : Json(nullptr);
               return account_auth(server, args.at("path").get<std::string>(), body);
             }});
  table.add({"sign_out", Runs::task, {}, [server, stop_sign_in](const Json&) -> Answer {
               sign_out(server, stop_sign_in);
               return Json(nullptr);
             }});
}

}  // namespace vexmoor::api
