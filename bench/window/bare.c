/* The yardstick for the launcher window: a bare WebKitGTK window that serves the same
 * page files from a folder under its own scheme and reports its first paint. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char *root;

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  const char *path = webkit_uri_scheme_request_get_path(request);
  char *file = g_build_filename(root, strcmp(path, "/") ? path : "/index.html", NULL);
  gchar *bytes; gsize size;
  if (strstr(path, "..") || !g_file_get_contents(file, &bytes, &size, NULL)) {
    GError *e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, e);
    g_error_free(e);
  } else {
    const char *type = g_str_has_suffix(file, ".js") ? "text/javascript"
                     : g_str_has_suffix(file, ".css") ? "text/css"
                     : g_str_has_suffix(file, ".html") ? "text/html" : NULL;
    GInputStream *in = g_memory_input_stream_new_from_data(bytes, (gssize)size, g_free);
    webkit_uri_scheme_request_finish(request, in, (gint64)size, type);
    g_object_unref(in);
  }
  g_free(file);
}

static void painted(WebKitUserContentManager *m, WebKitJavascriptResult *r, gpointer d) {
  (void)m; (void)r; (void)d;
  fprintf(stderr, "page painted at %lld ms\n", (long long)(g_get_real_time() / 1000));
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  root = argc > 1 ? argv[1] : ".";
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "vexmoor");
  webkit_web_context_register_uri_scheme(context, "vexmoor", serve, NULL, NULL);
  WebKitUserContentManager *content = webkit_user_content_manager_new();
  webkit_user_content_manager_add_script(content, webkit_user_script_new(
      "document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() =>"
      " requestAnimationFrame(() => window.webkit.messageHandlers.painted.postMessage(1))));",
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL));
  g_signal_connect(content, "script-message-received::painted", G_CALLBACK(painted), NULL);
  webkit_user_content_manager_register_script_message_handler(content, "painted");
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 830);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  GtkWidget *view = webkit_web_view_new_with_user_content_manager(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "vexmoor://app/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
