#include "game/watcher.hpp"

#include <thread>

#include "lib/app.hpp"
#include "lib/commands.hpp"

namespace vexmoor::game {
namespace {

enum class Seen { running, replaced, exited };

bool holds(const std::optional<platform::ChildProcess>& slot, int pid) {
  return slot && slot->pid == pid;
}

void watch(App& app, const platform::ChildProcess& child) {
  for (;;) {
    std::this_thread::sleep_for(kWatchInterval);
    int code = 0;
    const Seen seen = app.game.with([&](std::optional<platform::ChildProcess>& slot) {
      if (!holds(slot, child.pid)) return Seen::replaced;
      auto exited = slot->try_exit_code();
      if (!exited || !exited->has_value()) return Seen::running;
      code = **exited;
      return Seen::exited;
    });
    if (seen == Seen::running) continue;
    if (seen == Seen::replaced) {
      // Nobody reports this one any more, but it must not stay behind as a zombie.
      child.reap_in_background();
      return;
    }
    emit(app, "client-exit", code);
    try {
      app.front().raise_main_window();
    } catch (...) {
      // The window may be gone; the game has ended all the same.
    }
    app.game.with([&](std::optional<platform::ChildProcess>& slot) {
      if (holds(slot, child.pid)) slot.reset();
    });
    return;
  }
}

}  // namespace

Status watch_game(App& app, platform::ChildProcess child) {
  try {
    std::thread([&app, child] { watch(app, child); }).detach();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return ok();
}

}  // namespace vexmoor::game
