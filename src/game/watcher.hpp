#pragma once
// One thread per started game: notices when it ends, tells the page, brings the
// launcher window back.

#include <chrono>
#include <memory>

#include "base/result.hpp"
#include "game/argument_file.hpp"
#include "installer/game_slot.hpp"
#include "lib/host.hpp"
#include "platform/process.hpp"

namespace vexmoor::game {

inline constexpr std::chrono::milliseconds kWatchInterval{500};

// Polls `child` while it is the game in `slot`. When it ends: "client-exit" with its
// exit code, the main window raised, then the slot emptied (in that order, so whoever
// waits on the slot has seen the event). When a newer game took the slot, ends quietly.
// The game's argument file, if it has one, goes as soon as the game has read it, and at
// the latest when the game ends (before the event) or the file's lifetime is over.
// Fails only when no thread could be started.
Status watch_game(installer::GameSlot& slot, Host& host, platform::ChildProcess child,
                  std::shared_ptr<ArgumentFile> secrets = nullptr);

}  // namespace vexmoor::game
