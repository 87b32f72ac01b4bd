#pragma once
// The application core's own commands: app_info, open_url, settings and session.

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "lib/commands.hpp"

namespace vexmoor {

void register_core_commands(CommandTable& table);

Status open_url(App& app, const std::string& url);

// Sign-out: cancels a waiting Discord sign-in, tells the server when there is a token
// (`logout` gets the token; whatever it meets is ignored), then forgets the session
// and deletes its file.
void sign_out(App& app, const std::function<void(const std::string& token)>& logout);

}  // namespace vexmoor
