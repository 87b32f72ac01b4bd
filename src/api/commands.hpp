#pragma once

#include "lib/commands.hpp"

namespace vexmoor::api {

void register_commands(CommandTable& table);

}  // namespace vexmoor::api
