#include "discord/commands.hpp"

#include "discord/sign_in.hpp"

namespace vexmoor::discord {

void register_commands(CommandTable& table, const Services& services) {
  table.add({"discord_sign_in", Runs::task, {}, [services](const Json&) -> Answer {
               return sign_in(services, events_to(services.host));
             }});
}

}  // namespace vexmoor::discord
