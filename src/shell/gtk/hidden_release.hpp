// A window out of sight (minimised, or hidden while the game runs) draws nothing and shows
// nothing the player waits for: after a while WebKit lets go of its memory cache (decoded
// pictures, loaded resources), which the page fills again as it needs them.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace vexmoor::shell {

/** How long the window stays out of sight before its memory cache goes. */
constexpr unsigned kReleaseAfterHiddenMs = 10'000;

/**
 * Watches `window` for as long as it lives: once it has been minimised or hidden for
 * `after_ms` without coming back, the memory cache of `view`'s context is cleared, once per
 * time out of sight. `released` (for tests) hears each clear as it is asked.
 */
void release_memory_when_hidden(GtkWindow* window, WebKitWebView* view,
                                unsigned after_ms = kReleaseAfterHiddenMs,
                                std::function<void()> released = {});

}  // namespace vexmoor::shell
