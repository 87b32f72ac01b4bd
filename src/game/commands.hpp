#pragma once

#include "game/services.hpp"
#include "lib/commands.hpp"

namespace vexmoor::game {

void register_commands(CommandTable& table, const Services& services);

}  // namespace vexmoor::game
