#pragma once
// Play: bring the client up to date, sign the player in to the game, start it and
// watch it.

#include "base/json.hpp"
#include "base/result.hpp"
#include "game/client_log.hpp"
#include "game/play_request.hpp"
#include "game/services.hpp"
#include "lib/progress.hpp"

namespace vexmoor::game {

inline constexpr std::string_view kNoJava =
    "No Java runtime found. Install Java 21 (or set vexmoor.java).";
inline constexpr std::string_view kDamagedOffline =
    "The client files are damaged and the update server is unreachable.";
inline constexpr std::string_view kNotInstalled = "Client is not installed yet.";
inline constexpr std::string_view kCouldNotLaunch = "Couldn't launch: ";

// Answers null once the game runs, or the player's sentence. Takes the busy lock or
// answers "Already working." with no event; after that every run ends with one final
// event: "done" once the game started, "error" on any failure.
Result<Json> play(const Services& services, const PlayRequest& request, EventSink events);

}  // namespace vexmoor::game
