#pragma once
// Play: bring the client up to date, sign the player in to the game, start it and
// watch it.

#include "base/json.hpp"
#include "base/result.hpp"
#include "game/play_request.hpp"
#include "installer/progress.hpp"

namespace vexmoor {
struct App;
}

namespace vexmoor::game {

inline constexpr std::string_view kLogFileName = "client.log";
inline constexpr std::string_view kNoJava =
    "No Java runtime found. Install Java 21 (or set vexmoor.java).";
inline constexpr std::string_view kDamagedOffline =
    "The client files are damaged and the update server is unreachable.";
inline constexpr std::string_view kNotInstalled = "Client is not installed yet.";
inline constexpr std::string_view kUnreachable = "Couldn't reach the update server. ";
inline constexpr std::string_view kCouldNotLaunch = "Couldn't launch: ";

// Answers null once the game runs, or the player's sentence. Every failure after the
// busy lock was taken also sends the "error" progress event.
Result<Json> play(App& app, const PlayRequest& request, const installer::ProgressSink& progress);

}  // namespace vexmoor::game
