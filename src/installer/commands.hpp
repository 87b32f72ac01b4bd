#pragma once

#include "lib/commands.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable& table);

}  // namespace vexmoor::installer
