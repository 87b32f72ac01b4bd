// The web view's settings: only what the page uses, so the launcher stays lighter than a
// web view with its defaults.
#pragma once

#include <webkit2/webkit2.h>

namespace vexmoor::shell {

/**
 * The page's memory budget, for the context's "memory-pressure-settings" (the caller frees it).
 * WebKit's own budget is the machine's memory up to 3 GB, a third of which the page never
 * reaches, so it never gave back what it no longer used.
 */
WebKitMemoryPressureSettings* make_memory_pressure_settings();

/** Process-wide choices, made before the first view: cache model, spell checking. */
void apply_context_settings(WebKitWebContext* context);

/** The view's features. `debug` lets the page's console reach standard output. */
void apply_view_settings(WebKitSettings* settings, bool debug);

}  // namespace vexmoor::shell
