// The launcher window on GTK 3 and WebKitGTK 4.1.
#define G_LOG_DOMAIN "vexmoor"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>

#include "lib/app.hpp"
#include "lib/config.hpp"
#include "platform/platform.hpp"
#include "platform/single_instance.hpp"
#include "shell/assets.hpp"
#include "shell/bridge_script.hpp"
#include "shell/controller.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/hidden_release.hpp"
#include "shell/gtk/main_queue.hpp"
#include "shell/gtk/schemes.hpp"
#include "shell/gtk/web_settings.hpp"
#include "shell/shell.hpp"

namespace vexmoor::shell {
namespace {

// The GTK half of the shell: the window and its view, for the controller's rules.
// Everything that touches GTK from another thread hops through `main_`.
class GtkView : public WebView {
 public:
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // The last button press on the page, which a window drag starts from.
  GdkEventButton last_press{};

  void close_queue() { main_.close(); }

 private:
  void post_impl(std::function<void()> job) override { main_.post(std::move(job)); }
  void run_script_impl(const std::string& script) override;
  void window_op_impl(WindowOp op) override;
  void raise_impl() override;
  void hide_impl() override {
    if (window) gtk_widget_hide(GTK_WIDGET(window));
  }

  MainQueue main_;
};

void GtkView::run_script_impl(const std::string& script) {
  if (!view) return;
  webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkView::raise_impl() {
  if (!window) return;
  gtk_window_deiconify(window);
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(window);
}

void GtkView::window_op_impl(WindowOp op) {
  if (!window) return;
  switch (op) {
    case WindowOp::minimize:
      gtk_window_iconify(window);
      break;
    case WindowOp::toggle_maximize:
      if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
      else
        gtk_window_maximize(window);
      break;
    case WindowOp::close:
      gtk_window_close(window);
      break;
    case WindowOp::start_dragging:
      if (last_press.type == GDK_BUTTON_PRESS)
        gtk_window_begin_move_drag(window, static_cast<int>(last_press.button), static_cast<int>(last_press.x_root),
                                   static_cast<int>(last_press.y_root), last_press.time);
      break;
  }
}

// Lives until the process ends: task threads may still post while it exits.
struct Shell {
  GtkView gtk;
  std::unique_ptr<Controller> controller;
};

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (!shell->gtk.view) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  const char* source = webkit_web_view_get_uri(shell->gtk.view);
  char* text = jsc_value_to_string(value);
  shell->controller->on_message(source ? source : "", text);
  g_free(text);
}

// The controller decides where the page may go; WebKit only hears go ahead or ignore.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto& controller = *static_cast<Shell*>(data)->controller;
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = uri ? uri : "";
  const bool gesture = webkit_navigation_action_is_user_gesture(action);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    controller.on_new_window(target, gesture);
  } else if (controller.on_navigation(target, gesture)) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// No context menu except where the player edits text.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit,
                         gpointer) {
  // TRUE suppresses the menu, FALSE lets WebKit show it.
  return webkit_hit_test_result_context_is_editable(hit) ? FALSE : TRUE;
}

gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  static_cast<Shell*>(data)->gtk.last_press = *event;
  return FALSE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) g_debug("page loaded");
}

void on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  g_warning("the page's process ended (reason %d); reloading the page", static_cast<int>(reason));
  webkit_web_view_reload(view);
}

WebKitWebContext* make_context(const App& app, Shell& shell) {
  // The page's storage lives with the launcher's other per-user data.
  const auto data_root =
      platform::local_data_folder().value_or(app.config.home) / std::string(kAppIdentifier);
  const auto cache_root = data_root / "cache";
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", (data_root / "webview").c_str(),
                                      "base-cache-directory", cache_root.c_str(), nullptr);
  WebKitMemoryPressureSettings* memory = make_memory_pressure_settings();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                  "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  g_object_unref(data);
  apply_context_settings(context);

  Controller* controller = shell.controller.get();
  register_schemes(context, [controller](std::string_view url) { return controller->serve(url); });
  return context;
}

WebKitWebView* make_view(Shell& shell, WebKitWebContext* context, const WindowConfig& config,
                         bool automated) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string script(bridge_script());
  // Injected at document start so the bridge exists before the page's own scripts run, and in the
  // top frame only, so embedded frames do not get it.
  WebKitUserScript* bridge =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  // Connected before the handler is registered, so no message can arrive while nobody listens.
  g_signal_connect(content, (std::string("script-message-received::") + kMessageHandler).c_str(),
                   G_CALLBACK(on_script_message), &shell);
  webkit_user_content_manager_register_script_message_handler(content, kMessageHandler);

  // These three properties can be set only at construction, which is why the view is not made
  // first and adjusted later.
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr));
  g_object_unref(content);

  // The variable only has to exist; even an empty value turns the debug setting on.
  apply_view_settings(webkit_web_view_get_settings(view), g_getenv("G_MESSAGES_DEBUG") != nullptr);

  GdkRGBA background;
  gdk_rgba_parse(&background, config.background.c_str());
  // Shown until the page paints; otherwise WebKit's white would appear first.
  webkit_web_view_set_background_color(view, &background);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), &shell);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), &shell);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &shell);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_gone), &shell);
  // The view is still a floating widget here; the container it is added to takes ownership.
  return view;
}

// The work area (the monitor less its panels and docks) of the monitor the window opens on:
// the one under the pointer, else the primary one. Empty when the display names none.
GdkRectangle opening_work_area() {
  GdkRectangle area{};
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return area;
  GdkMonitor* monitor = nullptr;
  if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
    if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
      int x = 0, y = 0;
      gdk_device_get_position(pointer, nullptr, &x, &y);
      monitor = gdk_display_get_monitor_at_point(display, x, y);
    }
  }
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// A laptop's screen may be smaller than the size the page is drawn for: the window then
// opens as large as the work area allows, and may be made smaller still.
void fit_to_work_area(WindowConfig& config, const GdkRectangle& area) {
  if (area.width <= 0 || area.height <= 0) return;
  config.width = std::min(config.width, area.width);
  config.height = std::min(config.height, area.height);
  config.min_width = std::min(config.min_width, config.width);
  config.min_height = std::min(config.min_height, config.height);
}

GtkWindow* make_window(WindowConfig config) {
  fit_to_work_area(config, opening_work_area());
  g_debug("window %dx%d, at least %dx%d", config.width, config.height, config.min_width, config.min_height);
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_default_size(window, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_role(window, config.label.c_str());

  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + config.background + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

// A close of the system's (a key, the taskbar): the controller may ask the page first.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  return static_cast<Shell*>(data)->controller->on_system_close() ? FALSE : TRUE;
}

// packaging/linux installs net.vexmoor.Launcher.png into the hicolor icon theme.
constexpr const char* kDesktopIconName = "net.vexmoor.Launcher";

std::string current_folder() {
  char* cwd = g_get_current_dir();
  std::string out = cwd;
  g_free(cwd);
  return out;
}

}  // namespace

Result<ShellEnd> run_shell(App& app, const CommandTable& table,
                           const std::vector<std::string>& args, const WindowConfig& config) {
  auto* shell = new Shell();  // deliberately never freed, see Shell
  // The platform's opener and the steady clock: the controller's own.
  ControllerSetup setup;
  setup.origins = kWebKitOrigins;
  setup.page = embedded_page();
  setup.log = [](const std::string& note) { g_debug("%s", note.c_str()); };
  shell->controller = std::make_unique<Controller>(app, table, shell->gtk, std::move(setup));
  auto session = platform::session_folder(default_home());
  if (!session) g_message("no single-instance guard for this session: %s", session.error().c_str());
  const platform::InstancePlace place{std::string(kAppIdentifier), session ? *session : std::filesystem::path(),
                                      app.config.home};
  auto handed = shell->controller->hand_over(place, platform::Handover{args, current_folder()});
  if (!handed) return fail(handed.error());
  if (*handed) return ShellEnd::handed_over;

  g_set_prgname(std::string(kAppIdentifier).c_str());
  g_set_application_name(std::string(kProductName).c_str());
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  // Both halves of WM_CLASS are the application identifier (GTK's start-up made the class
  // a capitalised copy), as is the Wayland application id: the desktop entry's
  // StartupWMClass, so docks group the window with its entry.
  gdk_set_program_class(std::string(kAppIdentifier).c_str());
  // The icon the packages put into the icon theme, under the desktop entry's name.
  gtk_window_set_default_icon_name(kDesktopIconName);

  shell->controller->attach();

  WebKitWebContext* context = make_context(app, *shell);
  const bool automated = automation_requested(args);
  GtkView& gtk = shell->gtk;
  gtk.view = make_view(*shell, context, config, automated);
  if (automated) allow_automation(context, gtk.view);
  gtk.window = make_window(config);
  g_signal_connect(gtk.window, "delete-event", G_CALLBACK(on_delete), shell);
  gtk_container_add(GTK_CONTAINER(gtk.window), GTK_WIDGET(gtk.view));
  release_memory_when_hidden(gtk.window, gtk.view);
  // Files dropped on the page would make it navigate away from itself.
  gtk_drag_dest_unset(GTK_WIDGET(gtk.view));

  webkit_web_view_load_uri(gtk.view, shell->controller->start_address().c_str());
  gtk_widget_show_all(GTK_WIDGET(gtk.window));
  gtk_window_present(gtk.window);
  gtk_widget_grab_focus(GTK_WIDGET(gtk.view));

  gtk_main();
  gtk.close_queue();
  gtk.window = nullptr;
  gtk.view = nullptr;
  return ShellEnd::closed;
}

}  // namespace vexmoor::shell
