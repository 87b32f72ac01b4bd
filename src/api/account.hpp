#pragma once
// Account sign-in, registration and recovery: the server's session token is kept by the
// core and never handed to the page.

#include <string_view>

#include <functional>

#include "api/client.hpp"
#include "base/json.hpp"
#include "base/result.hpp"

namespace vexmoor::api {

// True only for the three account paths, compared exactly.
bool is_account_path(std::string_view path);

// Posts `body` to the account path; a text "session" in the answer is stored as the
// sign-in and removed from what the caller gets back.
Result<Json> account_auth(const Server& server, std::string_view path, const Json& body);
// As account_auth, without waiting; `done` runs as json_call_async's does.
void account_auth_async(const Server& server, std::string_view path, const Json& body, JsonDone done);

// Sign-out: stops a sign-in that waits for the browser, tells the server when there is
// a token (whatever it answers), then forgets the session and deletes its file.
void sign_out(const Server& server, const std::function<void()>& stop_sign_in);
// As sign_out, without waiting; `done` runs once the session is forgotten.
void sign_out_async(const Server& server, const std::function<void()>& stop_sign_in, std::function<void()> done);

}  // namespace vexmoor::api
