#include "game/watcher.hpp"

#include <thread>

namespace vexmoor::game {
namespace {

enum class Seen { running, replaced, exited };

bool holds(const std::optional<platform::ChildProcess>& slot, int pid) {
  return slot && slot->pid == pid;
}

void watch(installer::GameSlot& game, Host& host, const platform::ChildProcess& child) {
  for (;;) {
    std::this_thread::sleep_for(kWatchInterval);
    int code = 0;
    const Seen seen = game.with([&](std::optional<platform::ChildProcess>& slot) {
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
    events_to(host)("client-exit", code);
    raise_quietly(host);
    game.with([&](std::optional<platform::ChildProcess>& slot) {
      if (holds(slot, child.pid)) slot.reset();
    });
    return;
  }
}

}  // namespace

Status watch_game(installer::GameSlot& slot, Host& host, platform::ChildProcess child) {
  try {
    std::thread([&slot, &host, child] { watch(slot, host, child); }).detach();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return ok();
}

}  // namespace vexmoor::game
