#define G_LOG_DOMAIN "vexmoor"

#include "shell/gtk/hidden_release.hpp"

namespace vexmoor::shell {
namespace {

struct Watch {
  WebKitWebView* view = nullptr;
  unsigned after_ms = 0;
  std::function<void()> released;
  bool iconified = false;
  bool hidden = false;
  guint timer = 0;
};

void on_cleared(GObject* manager, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  if (webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result,
                                               &error)) {
    g_debug("window out of sight: the page's memory cache released");
  } else {
    g_debug("the page's memory cache was not released: %s", error ? error->message : "unknown");
    g_clear_error(&error);
  }
}

gboolean release(gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  watch->timer = 0;
  WebKitWebsiteDataManager* manager =
      webkit_web_context_get_website_data_manager(webkit_web_view_get_context(watch->view));
  webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_MEMORY_CACHE, 0, nullptr,
                                    on_cleared, nullptr);
  if (watch->released) watch->released();
  return G_SOURCE_REMOVE;
}

void update(Watch& watch) {
  const bool out_of_sight = watch.iconified || watch.hidden;
  if (out_of_sight && watch.timer == 0) {
    watch.timer = g_timeout_add(watch.after_ms, release, &watch);
  } else if (!out_of_sight && watch.timer != 0) {
    g_source_remove(watch.timer);
    watch.timer = 0;
  }
}

gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  watch.iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  update(watch);
  return FALSE;
}

void on_hide(GtkWidget*, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  watch.hidden = true;
  update(watch);
}

void on_show(GtkWidget*, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  watch.hidden = false;
  update(watch);
}

void forget(gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  if (watch->timer != 0) g_source_remove(watch->timer);
  g_object_unref(watch->view);
  delete watch;
}

}  // namespace

void release_memory_when_hidden(GtkWindow* window, WebKitWebView* view, unsigned after_ms,
                                std::function<void()> released) {
  auto* watch = new Watch{WEBKIT_WEB_VIEW(g_object_ref(view)), after_ms, std::move(released)};
  watch->hidden = !gtk_widget_get_visible(GTK_WIDGET(window));
  g_object_set_data_full(G_OBJECT(window), "vexmoor-hidden-release", watch, forget);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_state), watch);
  g_signal_connect(window, "hide", G_CALLBACK(on_hide), watch);
  g_signal_connect(window, "show", G_CALLBACK(on_show), watch);
}

}  // namespace vexmoor::shell
