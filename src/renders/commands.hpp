#pragma once

#include "lib/commands.hpp"
#include "renders/services.hpp"

namespace vexmoor::renders {

void register_commands(CommandTable& table, const Services& services);

}  // namespace vexmoor::renders
