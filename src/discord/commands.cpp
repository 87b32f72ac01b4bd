#include "discord/commands.hpp"

#include "discord/sign_in.hpp"

namespace vexmoor::discord {

void register_commands(CommandTable& table) {
  table.add({"discord_sign_in", Runs::task, {}, [](App& app, const Json&) -> Answer {
               return sign_in(app);
             }});
}

}  // namespace vexmoor::discord
