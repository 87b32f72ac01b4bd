#pragma once
// The application core's own commands: app_info, open_url, settings and session.

#include <string>

#include "base/result.hpp"
#include "lib/commands.hpp"

namespace vexmoor {

struct App;
class Host;

void register_core_commands(CommandTable& table, App& app);

// Only web links: "https://" or "http://", exactly, in lower case.
Status open_url(Host& host, const std::string& url);

}  // namespace vexmoor
