#include "api/client.hpp"

#include "api/charset.hpp"

namespace vexmoor::api {
namespace {

// The characters HTTP allows in a token, such as a method name.
bool is_token_char(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool valid_method(std::string_view method) {
  if (method.empty()) return false;
  for (char c : method)
    if (!is_token_char(c)) return false;
  return true;
}

// The path is appended to the API base URL, so it must not name another address.
bool valid_path(std::string_view path) {
  return !path.empty() && path.front() == '/' && path.find("://") == std::string_view::npos;
}

}  // namespace

Result<RawAnswer> raw_call(const Server& server, std::string_view method, std::string_view path,
                           std::optional<std::string> body) {
  if (!valid_path(path)) return fail("bad path");
  if (!valid_method(method)) return fail("bad method");

  http::Request request;
  request.method = std::string(method);
  request.url = server.base + std::string(path);
  // The session lock is held only inside token(), never while the request runs.
  const std::optional<std::string> token = server.session.token();
  if (token) request.headers.push_back({"Authorization", "Bearer " + *token});
  if (body) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::move(body);
  }

  auto sent = server.http->send(request);
  if (!sent) return fail(std::string(sent.error() == http::kAnswerTooLarge ? http::kAnswerTooLarge : kNotAnswering));
  const http::Response& response = *sent;

  RawAnswer answer;
  answer.status = static_cast<uint16_t>(response.status);
  if (response.complete) {
    auto content_type = response.header("Content-Type");
    answer.body =
        decode_body(response.body, content_type ? charset_of(*content_type) : std::nullopt);
  }
  // Only the session this request carried has ended; one signed in meanwhile stays.
  if (answer.status == 401 && token) server.session.drop_token(*token);
  return answer;
}

Result<Json> json_call(const Server& server, std::string_view method, std::string_view path,
                       std::optional<SortedJson> body) {
  std::optional<std::string> text;
  if (body) text = compact(*body);
  auto raw = raw_call(server, method, path, std::move(text));
  if (!raw) return fail(raw.error());

  Json value = Json::parse(raw->body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) value = nullptr;
  if (raw->status >= 200 && raw->status <= 299) return value;
  if (value.is_object())
    if (auto it = value.find("error"); it != value.end() && it->is_string())
      return fail(it->get<std::string>());
  return fail("The server returned " + std::to_string(raw->status) + ".");
}

}  // namespace vexmoor::api
