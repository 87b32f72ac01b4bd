#include "game/commands.hpp"

#include "game/play.hpp"
#include "game/play_request.hpp"

namespace vexmoor::game {

void register_commands(CommandTable& table, const Services& services) {
  table.add({.name = "play",
             .runs = Runs::task,
             .args = {{"req", ArgType::object, check_play_request}},
             .handler = [services](const Json& args) -> Answer {
               return play(services, read_play_request(args.at("req")),
                           events_to(services.installer.host));
             }});
}

}  // namespace vexmoor::game
