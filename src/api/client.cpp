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

namespace {

// A request and the session token it carries, which a 401 to it ends.
struct Outgoing {
  http::Request request;
  std::optional<std::string> token;
};

Result<Outgoing> request_for(const Server& server, std::string_view method, std::string_view path,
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
  return Outgoing{std::move(request), token};
}

Result<RawAnswer> answer_of(const Server& server, const std::optional<std::string>& token,
                            const Result<http::Response>& sent) {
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

Result<Json> json_answer_of(Result<RawAnswer> raw) {
  if (!raw) return fail(raw.error());

  Json value = Json::parse(raw->body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) value = nullptr;
  if (raw->status >= 200 && raw->status <= 299) return value;
  if (value.is_object())
    if (auto it = value.find("error"); it != value.end() && it->is_string())
      return fail(it->get<std::string>());
  return fail("The server returned " + std::to_string(raw->status) + ".");
}

std::optional<std::string> compact_body(const std::optional<SortedJson>& body) {
  if (!body) return std::nullopt;
  return compact(*body);
}

}  // namespace

Result<RawAnswer> raw_call(const Server& server, std::string_view method, std::string_view path,
                           std::optional<std::string> body) {
  auto out = request_for(server, method, path, std::move(body));
  if (!out) return fail(out.error());
  return answer_of(server, out->token, server.http->send(out->request));
}

void raw_call_async(const Server& server, std::string_view method, std::string_view path,
                    std::optional<std::string> body, RawDone done) {
  auto out = request_for(server, method, path, std::move(body));
  if (!out) return done(fail(out.error()));
  server.http->start(std::move(out->request), {},
                     [server, token = out->token, done = std::move(done)](Result<http::Response> sent) mutable {
                       if (!server.runtime) return done(answer_of(server, token, sent));
                       server.runtime->post_blocking([server, token, done = std::move(done), sent = std::move(sent)] {
                         done(answer_of(server, token, sent));
                       });
                     });
}

Result<Json> json_call(const Server& server, std::string_view method, std::string_view path,
                       std::optional<SortedJson> body) {
  return json_answer_of(raw_call(server, method, path, compact_body(body)));
}

void json_call_async(const Server& server, std::string_view method, std::string_view path,
                     std::optional<SortedJson> body, JsonDone done) {
  raw_call_async(server, method, path, compact_body(body),
                 [done = std::move(done)](Result<RawAnswer> raw) { done(json_answer_of(std::move(raw))); });
}

}  // namespace vexmoor::api
