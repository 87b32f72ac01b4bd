#pragma once

#include <functional>

#include "api/client.hpp"
#include "lib/commands.hpp"

namespace vexmoor::api {

// `stop_sign_in` is what sign_out calls first, so a sign-in waiting for the browser ends.
void register_commands(CommandTable& table, const Server& server, std::function<void()> stop_sign_in);

}  // namespace vexmoor::api
