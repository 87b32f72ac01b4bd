#include "discord/commands.hpp"

namespace vexmoor::discord {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::discord
