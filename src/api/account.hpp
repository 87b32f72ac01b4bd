#pragma once
// Account sign-in, registration and recovery: the server's session token is kept by the
// core and never handed to the page.

#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace vexmoor {
struct App;
}

namespace vexmoor::api {

// True only for the three account paths, compared exactly.
bool is_account_path(std::string_view path);

// Posts `body` to the account path; a text "session" in the answer is stored as the
// sign-in and removed from what the caller gets back.
Result<Json> account_auth(App& app, std::string_view path, const Json& body);

}  // namespace vexmoor::api
