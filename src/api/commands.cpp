#include "api/commands.hpp"

#include "api/account.hpp"

namespace vexmoor::api {
namespace {

// The page's only way to the server: the raw call, with the session added by the core.
void api_request(const Server& server, const Json& args, Reply reply) {
  std::optional<std::string> body;
  if (auto it = args.find("body"); it != args.end() && it->is_string())
    body = it->get<std::string>();
  raw_call_async(server, args.at("method").get<std::string>(), args.at("path").get<std::string>(),
                 std::move(body), [reply = std::move(reply)](Result<RawAnswer> raw) {
                   if (!raw) return reply(fail(raw.error()));
                   Json answer = Json::object();
                   answer["status"] = raw->status;
                   answer["body"] = std::move(raw->body);
                   reply(std::move(answer));
                 });
}

}  // namespace

void register_commands(CommandTable& table, const Server& server, std::function<void()> stop_sign_in) {
  table.add({.name = "api_request",
             .runs = Runs::async,
             .args = {{"method", ArgType::text}, {"path", ArgType::text}, {"body", ArgType::text_or_null}},
             .start = [server](const Json& args, Reply reply) { api_request(server, args, std::move(reply)); }});
  table.add({.name = "account_auth",
             .runs = Runs::async,
             .args = {{"path", ArgType::text}, {"body", ArgType::any}},
             .start = [server](const Json& args, Reply reply) {
               Json body = args.contains("body") ? args.at("body") : Json(nullptr);
               account_auth_async(server, args.at("path").get<std::string>(), body,
                                  [reply = std::move(reply)](Result<Json> answer) { reply(std::move(answer)); });
             }});
  table.add({.name = "sign_out",
             .runs = Runs::async,
             .args = {},
             .start = [server, stop_sign_in](const Json&, Reply reply) {
               sign_out_async(server, stop_sign_in, [reply = std::move(reply)] { reply(Json(nullptr)); });
             }});
}

}  // namespace vexmoor::api
