#pragma once
// Discord sign-in: OAuth2 with PKCE, the browser sent back to a loopback listener,
// and the game server exchanging the code for a session of its own.

#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "discord/services.hpp"
#include "lib/progress.hpp"

namespace vexmoor::discord {

// Discord's authorize page followed by the query, values form-encoded, in a fixed order.
std::string authorize_url(std::string_view endpoint, std::string_view client_id,
                          std::string_view redirect_uri, std::string_view state,
                          std::string_view challenge);

// The whole sign-in; answers {"id","username","avatar_url"} or one sentence. Its one
// event, "signin-opened", goes to `events` once the browser was asked to open.
Result<Json> sign_in(const Services& services, EventSink events);

}  // namespace vexmoor::discord
