/*
 * Declares the call that adds the installer's commands to a table.
 */
#pragma once

#include "installer/services.hpp"
#include "lib/commands.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable& table, const Services& services);

}  // namespace vexmoor::installer
