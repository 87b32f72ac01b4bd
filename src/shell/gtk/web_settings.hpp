// The web view's settings: only what the page uses, so the launcher stays lighter than a
// web view with its defaults.
#pragma once

#include <webkit2/webkit2.h>

namespace vexmoor::shell {

/** Process-wide choices, made before the first view: cache model, spell checking. */
void apply_context_settings(WebKitWebContext* context);

/** The view's features. `debug` lets the page's console reach standard output. */
void apply_view_settings(WebKitSettings* settings, bool debug);

}  // namespace vexmoor::shell
