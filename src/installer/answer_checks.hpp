#pragma once
// What the head of a download's answer says about the bytes that follow: where a
// partial answer starts, how long the whole file is, which version of the file it is,
// and whether the end of the body can be told from a dropped connection.

#include <cstdint>
#include <optional>
#include <string>

#include "lib/http.hpp"

namespace vexmoor::installer {

struct ContentRange {
  // Absent in "bytes */N", the form of a 416 answer.
  std::optional<uint64_t> first;
  std::optional<uint64_t> last;
  // The whole file's length; absent for "/*".
  std::optional<uint64_t> length;
};

std::optional<uint64_t> content_length(const http::Response& head);
// Nothing when the header is missing or not of the byte-range forms.
std::optional<ContentRange> content_range(const http::Response& head);

// A partial answer continues the file at `offset` when it says it starts there (and,
// with a length, that the range and the length agree). An answer that does not say
// where it starts is taken at its word.
bool continues_at(const http::Response& head, uint64_t offset);

// What identifies this version of the file for "If-Range": a strong ETag, else
// Last-Modified; empty when the answer gives neither.
std::string resume_validator(const http::Response& head);

// True when the transfer itself marks the body's end (a length, chunks, or a protocol
// that frames every body); false when only a closed connection ends it, which a cut
// connection looks exactly like.
bool end_is_marked(const http::Response& head);

}  // namespace vexmoor::installer
