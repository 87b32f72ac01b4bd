/*
 * Answers both questions under the slot's lock, so the process cannot be swapped between the
 * presence test and running().
 */
#include "installer/game_slot.hpp"

namespace vexmoor::installer {

bool GameSlot::running() const {
  return slot_.with([](const std::optional<platform::ChildProcess>& slot) {
    return slot.has_value() && slot->running();
  });
}

bool GameSlot::empty() const {
  return slot_.with([](const std::optional<platform::ChildProcess>& slot) { return !slot.has_value(); });
}

}  // namespace vexmoor::installer
