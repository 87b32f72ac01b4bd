#include "game/watcher.hpp"

#include <thread>

namespace vexmoor::game {
namespace {

enum class Seen { running, replaced, exited };

bool holds(const std::optional<platform::ChildProcess>& slot, int pid) {
  return slot && slot->pid == pid;
}

// A game that lost the slot still has its argument file looked after, until it is gone
// or the game ends.
void settle_untracked(const platform::ChildProcess& child, std::shared_ptr<ArgumentFile> secrets) {
  while (secrets && !secrets->settle(child, false) && child.running())
    std::this_thread::sleep_for(kWatchInterval);
}

void watch(installer::GameSlot& game, Host& host, const platform::ChildProcess& child,
           std::shared_ptr<ArgumentFile> secrets) {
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
    if (seen == Seen::running) {
      if (secrets && secrets->settle(child, false)) secrets.reset();
      continue;
    }
    if (seen == Seen::replaced) {
      settle_untracked(child, std::move(secrets));
      // Nobody reports this one any more, but it must not stay behind as a zombie.
      child.reap_in_background();
      return;
    }
    // Gone before anyone learns that the game ended.
    secrets.reset();
    events_to(host)("client-exit", code);
    raise_quietly(host);
    game.with([&](std::optional<platform::ChildProcess>& slot) {
      if (holds(slot, child.pid)) slot.reset();
    });
    return;
  }
}

}  // namespace

Status watch_game(installer::GameSlot& slot, Host& host, platform::ChildProcess child,
                  std::shared_ptr<ArgumentFile> secrets) {
  try {
    std::thread([&slot, &host, child, secrets = std::move(secrets)]() mutable {
      watch(slot, host, child, std::move(secrets));
    }).detach();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return ok();
}

}  // namespace vexmoor::game
