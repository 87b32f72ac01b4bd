#pragma once
// The game slot: at most one started game, the latest one play started. The install
// step and the client state ask whether it runs; play fills it and its watcher empties it.

#include <optional>

#include "base/guarded.hpp"
#include "platform/process.hpp"

namespace vexmoor::installer {

class GameSlot {
 public:
  // A process that has not ended is in the slot. A failed question counts as not
  // running; the question never empties the slot.
  bool running() const;
  bool empty() const;
  std::optional<platform::ChildProcess> get() const { return slot_.get(); }
  // The new game takes the slot; an older one keeps running untracked.
  void put(platform::ChildProcess child) { slot_.set(std::move(child)); }
  // Runs `f` on the slot with its lock held: only for a quick look or swap.
  template <class F>
  auto with(F&& f) {
    return slot_.with(std::forward<F>(f));
  }

 private:
  Guarded<std::optional<platform::ChildProcess>> slot_;
};

}  // namespace vexmoor::installer
