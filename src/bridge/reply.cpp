#include "bridge/reply.hpp"

namespace vexmoor::bridge {
namespace {

const char* reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 502:
      return "Bad Gateway";
  }
  return "Error";
}

SortedJson error_body(const std::string& message) {
  SortedJson body = SortedJson::object();
  body["error"] = message;
  return body;
}

}  // namespace

std::string reply_bytes(int status, const SortedJson& body) {
  const std::string text = compact(body);
  return "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(text.size()) +
         "\r\nConnection: close\r\n\r\n" + text;
}

std::string token_reply(const SortedJson& token_object) {
  return reply_bytes(200, token_object);
}
std::string forbidden_reply() {
  return reply_bytes(403, error_body("forbidden"));
}
std::string not_found_reply() {
  return reply_bytes(404, error_body("not found"));
}
std::string bad_gateway_reply(const std::string& message) {
  return reply_bytes(502, error_body(message));
}

}  // namespace vexmoor::bridge
