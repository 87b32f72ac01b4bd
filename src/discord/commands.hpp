#pragma once

#include "lib/commands.hpp"

namespace vexmoor::discord {

void register_commands(CommandTable& table);

}  // namespace vexmoor::discord
