#include "game/commands.hpp"

#include "game/play.hpp"
#include "game/play_request.hpp"
#include "installer/progress.hpp"
#include "lib/app.hpp"

namespace vexmoor::game {

void register_commands(CommandTable& table) {
  table.add({.name = "play",
             .runs = Runs::task,
             .args = {{"req", ArgType::object, check_play_request}},
             .handler = [](App& app, const Json& args) -> Answer {
               return play(app, read_play_request(args.at("req")),
                           installer::app_progress_sink(app));
             }});
}

}  // namespace vexmoor::game
