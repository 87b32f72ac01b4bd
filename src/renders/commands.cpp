#include "renders/commands.hpp"

namespace vexmoor::renders {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::renders
