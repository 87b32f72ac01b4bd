#pragma once

#include "lib/commands.hpp"

namespace vexmoor::renders {

void register_commands(CommandTable& table);

}  // namespace vexmoor::renders
