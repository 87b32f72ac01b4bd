#include "register_commands.hpp"

#include "api/commands.hpp"
#include "bridge/commands.hpp"
#include "discord/commands.hpp"
#include "game/commands.hpp"
#include "installer/commands.hpp"
#include "lib/core_commands.hpp"
#include "renders/commands.hpp"
#include "selfupdate/commands.hpp"

namespace vexmoor {

CommandTable build_command_table() {
  CommandTable table;
  register_core_commands(table);
  api::register_commands(table);
  installer::register_commands(table);
  game::register_commands(table);
  bridge::register_commands(table);
  discord::register_commands(table);
  renders::register_commands(table);
  selfupdate::register_commands(table);
  return table;
}

}  // namespace vexmoor
