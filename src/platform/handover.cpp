#include "base/json.hpp"
#include "platform/single_instance.hpp"

namespace vexmoor::platform {

std::string handover_line(const Handover& handover) {
  return compact(Json{{"args", handover.args}, {"cwd", handover.cwd}}) + "\n";
}

Handover handover_of(std::string_view line) {
  Handover handover;
  Json message = Json::parse(line, nullptr, false);
  if (!message.is_object()) return handover;
  if (auto a = message.find("args"); a != message.end() && a->is_array())
    for (const auto& arg : *a)
      if (arg.is_string()) handover.args.push_back(arg.get<std::string>());
  if (auto c = message.find("cwd"); c != message.end() && c->is_string())
    handover.cwd = c->get<std::string>();
  return handover;
}

}  // namespace vexmoor::platform
