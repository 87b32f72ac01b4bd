#pragma once

#include "lib/commands.hpp"

namespace vexmoor::selfupdate {

void register_commands(CommandTable& table);

}  // namespace vexmoor::selfupdate
