#include "api/commands.hpp"

namespace vexmoor::api {

void register_commands(CommandTable&) {}

}  // namespace vexmoor::api
