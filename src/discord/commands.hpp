#pragma once

#include "discord/services.hpp"
#include "lib/commands.hpp"

namespace vexmoor::discord {

void register_commands(CommandTable& table, const Services& services);

}  // namespace vexmoor::discord
