// The bridge's request head, read as the service reads it (2048 bytes at a time until the
// blank line or the limit): a request is authorised only on its route with the secret,
// and every answer is well formed.

#include <string>

#include "base/text.hpp"
#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "support.hpp"

using namespace vexmoor;

namespace {

constexpr std::string_view kSecret = "4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5c";

void check_reply(const std::string& reply, std::string_view status_line) {
  FUZZ_CHECK(reply.starts_with(status_line));
  const size_t head_end = reply.find("\r\n\r\n");
  FUZZ_CHECK(head_end != std::string::npos);
  const std::string length = "Content-Length: " + std::to_string(reply.size() - head_end - 4) + "\r\n";
  FUZZ_CHECK(reply.find(length) < head_end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  std::string received;
  while (!bridge::head_complete(received) && received.size() < input.size())
    received.append(input.substr(received.size(), bridge::kReceiveSize));
  FUZZ_CHECK(received.size() < bridge::kHeadLimit + bridge::kReceiveSize);

  const auto request = bridge::parse_request(received);
  if (request) {
    for (const auto& header : request->headers) {
      FUZZ_CHECK(header.name == text::ascii_lower(header.name));
      FUZZ_CHECK(header.name.find("\r\n") == std::string::npos);
      FUZZ_CHECK(text::is_valid_utf8(header.value));
    }
  }
  const bridge::Verdict verdict = bridge::judge(request, kSecret);
  if (verdict == bridge::Verdict::authorised) {
    FUZZ_CHECK(request->method == "POST" && request->path == bridge::kRoutePath);
    FUZZ_CHECK(received.find(kSecret) != std::string::npos);
  }
  // Any other secret of the same length passes only when the request carries it.
  constexpr std::string_view kOther = "0123456789abcdef0123456789abcdef0123456789abcdef";
  if (bridge::judge(request, kOther) == bridge::Verdict::authorised)
    FUZZ_CHECK(received.find(kOther) != std::string::npos);

  // A failure message is whatever the server said; the answer stays well formed.
  check_reply(bridge::bad_gateway_reply(text::utf8_lossy(received)), "HTTP/1.1 502 Bad Gateway\r\n");
  return 0;
}
