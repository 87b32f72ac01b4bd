#pragma once

#include "lib/commands.hpp"

namespace vexmoor::game {

void register_commands(CommandTable& table);

}  // namespace vexmoor::game
