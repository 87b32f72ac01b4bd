#pragma once

#include "lib/commands.hpp"

namespace vexmoor::bridge {

void register_commands(CommandTable& table);

}  // namespace vexmoor::bridge
