#pragma once

#include "lib/commands.hpp"
#include "selfupdate/services.hpp"

namespace vexmoor::selfupdate {

void register_commands(CommandTable& table, const Services& services);

}  // namespace vexmoor::selfupdate
