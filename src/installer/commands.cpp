#include "installer/commands.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::installer
