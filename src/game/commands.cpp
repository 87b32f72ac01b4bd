#include "game/commands.hpp"

namespace vexmoor::game {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::game
