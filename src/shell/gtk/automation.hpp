#pragma once
// Lets a WebDriver (WebKitWebDriver) drive the launcher window, for end-to-end tests.
// Only a launcher started with kAutomationFlag allows it; WebKit then listens for the
// driver only on the inspector address the driver itself set in the environment.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

namespace vexmoor::shell {

inline constexpr std::string_view kAutomationFlag = "--automation";

bool automation_requested(const std::vector<std::string>& args);

// Lets the driver's sessions attach to `view`, the one window the launcher has. The view
// must have been made with "is-controlled-by-automation" set.
void allow_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace vexmoor::shell
