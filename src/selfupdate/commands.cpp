#include "selfupdate/commands.hpp"

namespace vexmoor::selfupdate {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::selfupdate
