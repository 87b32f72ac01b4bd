#include "bridge/commands.hpp"

namespace vexmoor::bridge {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::bridge
