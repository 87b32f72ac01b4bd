// The window out of sight lets go of the page's memory cache after a while, once per time
// away, and not at all when it comes back before then. Needs a display; skipped without one.
#include "shell/gtk/hidden_release.hpp"

#include <gtest/gtest.h>

namespace vexmoor::shell {
namespace {

constexpr unsigned kAfterMs = 40;

struct Fixture {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  int released = 0;

  Fixture() {
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    release_memory_when_hidden(GTK_WINDOW(window), view, kAfterMs, [this] { released += 1; });
    gtk_widget_show_all(window);
  }
  ~Fixture() {
    gtk_widget_destroy(window);
    g_object_unref(context);
  }
  // Runs the main loop until `ms` have passed: a GLib timer of its own, so every timer that
  // was due before it has run by then, however busy the machine is.
  void run_for(unsigned ms) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(
        ms,
        [](gpointer l) {
          g_main_loop_quit(static_cast<GMainLoop*>(l));
          return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  }
};

TEST(HiddenRelease, OutOfSightForAWhileReleasesOnceAndBackInTimeNever) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "the window needs a display";
  Fixture f;
  // Hidden and shown again at once: the wait that started ends with nothing done.
  gtk_widget_hide(f.window);
  gtk_widget_show(f.window);
  f.run_for(3 * kAfterMs);
  EXPECT_EQ(f.released, 0);
  // Hidden for longer than the wait: one release, however long it stays away.
  gtk_widget_hide(f.window);
  f.run_for(3 * kAfterMs);
  EXPECT_EQ(f.released, 1);
  f.run_for(3 * kAfterMs);
  EXPECT_EQ(f.released, 1);
  // Each time away counts by itself.
  gtk_widget_show(f.window);
  gtk_widget_hide(f.window);
  f.run_for(3 * kAfterMs);
  EXPECT_EQ(f.released, 2);
}

}  // namespace
}  // namespace vexmoor::shell
