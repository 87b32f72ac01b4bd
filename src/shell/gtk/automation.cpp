#define G_LOG_DOMAIN "vexmoor"

#include "shell/gtk/automation.hpp"

#include <algorithm>

#include "lib/config.hpp"

namespace vexmoor::shell {
namespace {

// A session asks for a browsing context: it gets the launcher's own page, as it is.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer view) {
  g_debug("automation session attached to the window");
  return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kAppIdentifier).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

}  // namespace

bool automation_requested(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), kAutomationFlag) != args.end();
}

void allow_automation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
  g_message("automation allowed: a WebDriver may drive this window");
}

}  // namespace vexmoor::shell
