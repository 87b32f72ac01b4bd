#include "shell/gtk/schemes.hpp"

#include <string>
#include <string_view>

#include "base/files.hpp"
#include "shell/assets.hpp"

namespace vexmoor::shell {
namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void finish(WebKitURISchemeRequest* request, int status, const char* reason, GInputStream* body,
            gint64 length, std::string_view mime, bool is_page_html) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, length);
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, std::string(mime).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (is_page_html)
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kPageOrigin).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(body);
}

void not_found(WebKitURISchemeRequest* request) {
  static constexpr char kText[] = "Not found";
  GInputStream* body = g_memory_input_stream_new_from_data(kText, sizeof kText - 1, nullptr);
  finish(request, 404, "Not Found", body, sizeof kText - 1, "text/plain; charset=utf-8", false);
}

void serve_page(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin = std::string(kPageOrigin);
  if (!starts_with(uri, origin + "/")) return not_found(request);
  std::string_view path = uri.substr(origin.size());
  path = path.substr(0, path.find_first_of("?#"));
  const EmbeddedFile* file = find_page_file(path);
  if (!file) return not_found(request);
  GInputStream* body =
      g_memory_input_stream_new_from_data(file->bytes.data(), static_cast<gssize>(file->bytes.size()), nullptr);
  const std::string_view mime = mime_for(file->path);
  finish(request, 200, "OK", body, static_cast<gint64>(file->bytes.size()), mime, starts_with(mime, "text/html"));
}

void serve_local_file(WebKitURISchemeRequest* request, gpointer data) {
  const auto& home = *static_cast<const fs::path*>(data);
  auto path = resolve_local_file(home, webkit_uri_scheme_request_get_uri(request));
  if (!path) return not_found(request);
  auto bytes = files::read_all(*path);
  if (!bytes) return not_found(request);
  GBytes* owned = g_bytes_new(bytes->data(), bytes->size());
  GInputStream* body = g_memory_input_stream_new_from_bytes(owned);
  g_bytes_unref(owned);
  finish(request, 200, "OK", body, static_cast<gint64>(bytes->size()), mime_for(path->filename().string()),
         false);
}

}  // namespace

void register_schemes(WebKitWebContext* context, const fs::path& home) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (std::string_view scheme : {kPageScheme, kFileScheme}) {
    const std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  webkit_web_context_register_uri_scheme(context, std::string(kPageScheme).c_str(), serve_page, nullptr, nullptr);
  // The context keeps its handlers for the life of the process; so does this copy.
  webkit_web_context_register_uri_scheme(context, std::string(kFileScheme).c_str(), serve_local_file,
                                         new fs::path(home), nullptr);
}

}  // namespace vexmoor::shell
