#pragma once
// Every request from the core to the game server's web API: the API base URL of the
// configuration, the application HTTP client and the player's session token.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "lib/http.hpp"
#include "lib/runtime.hpp"
#include "lib/session.hpp"

namespace vexmoor::api {

// The game server's web API as the core reaches it.
struct Server {
  // The API base URL, without a trailing "/".
  std::string base;
  // The application HTTP client.
  std::shared_ptr<http::Client> http;
  // Whose token every request carries, and which a 401 forgets.
  SessionStore& session;
  // Where the answers of calls that do not wait are read (the session file may be
  // written then), off the HTTP transfer thread; without one, on that thread.
  Runtime* runtime = nullptr;
};

inline constexpr std::string_view kNotAnswering = "The server is not answering.";

struct RawAnswer {
  uint16_t status = 0;
  // Decoded with the answer's charset; empty when the body could not be read to its end.
  std::string body;
};

// Any status is an answer here, 401 and 500 included. A 401 forgets the session token the
// request carried, unless a newer one has been stored meanwhile.
// Fails with "bad path", "bad method" or "The server is not answering.".
Result<RawAnswer> raw_call(const Server& server, std::string_view method, std::string_view path,
                           std::optional<std::string> body);

using RawDone = std::function<void(Result<RawAnswer>)>;
using JsonDone = std::function<void(Result<Json>)>;

// As raw_call, without waiting: `done` runs once, on the runtime's blocking pool (or the
// HTTP transfer thread without a runtime; at once for a bad path or method), so it must
// be short.
void raw_call_async(const Server& server, std::string_view method, std::string_view path,
                    std::optional<std::string> body, RawDone done);

// The body is written compactly (keys ascending); the answer is the parsed body (null
// when empty or not JSON). Statuses outside 200 to 299 fail with the server's "error"
// text, or "The server returned <status>.".
Result<Json> json_call(const Server& server, std::string_view method, std::string_view path,
                       std::optional<SortedJson> body);

// As json_call, without waiting; `done` runs as raw_call_async's does.
void json_call_async(const Server& server, std::string_view method, std::string_view path,
                     std::optional<SortedJson> body, JsonDone done);

}  // namespace vexmoor::api
