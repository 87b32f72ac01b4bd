#include "lib/core_commands.hpp"

#include "lib/app.hpp"

namespace vexmoor {

Status open_url(Host& host, const std::string& url) {
  if (!url.starts_with("https://") && !url.starts_with("http://"))
    return fail("Only web links can be opened.");
  return host.open_url(url);
}

namespace {

Answer null_answer() { return Json(nullptr); }

Answer settings_set(App& app, const Json& args) {
  auto read = settings_from_json(args.at("settings"));
  if (!read) return fail(read.error());
  Settings next = normalise(*read);
  next.memory_raised = true;
  if (auto saved = save_settings(app.config.home, next); !saved) return fail(saved.error());
  app.settings.set(next);
  return null_answer();
}

std::optional<std::string> check_settings(const Json& value) {
  auto read = settings_from_json(value);
  if (!read) return read.error();
  return std::nullopt;
}

}  // namespace

void register_core_commands(CommandTable& table, App& app) {
  table.add({"app_info", Runs::main, {}, [&app](const Json&) -> Answer {
               return app_info(app.config);
             }});
  table.add({"open_url", Runs::main, {{"url", ArgType::text}}, [&app](const Json& args) -> Answer {
               auto opened = open_url(app.host, args.at("url").get<std::string>());
               if (!opened) return fail(opened.error());
               return null_answer();
             }});
  table.add({"settings_get", Runs::main, {}, [&app](const Json&) -> Answer {
               return settings_to_json(app.settings.get());
             }});
  table.add({"settings_set", Runs::main, {{"settings", ArgType::object, check_settings, std::string(kSettingsUnreadable)}},
             [&app](const Json& args) { return settings_set(app, args); }});
  table.add({"session_get", Runs::main, {}, [&app](const Json&) -> Answer {
               return app.session.info();
             }});
  table.add({"session_last_profile", Runs::main, {{"name", ArgType::text}},
             [&app](const Json& args) -> Answer {
               app.session.set_last_profile(args.at("name").get<std::string>());
               return null_answer();
             }});
}

}  // namespace vexmoor
