#pragma once

#include "lib/commands.hpp"

namespace vexmoor {

// The whole command surface: the core's own commands, then each unit's.
CommandTable build_command_table();

}  // namespace vexmoor
