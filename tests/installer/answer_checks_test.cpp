#include <gtest/gtest.h>

#include "installer/answer_checks.hpp"

namespace vexmoor::installer {
namespace {

http::Response head_with(std::vector<http::Header> headers, std::string protocol = "HTTP/1.1") {
  http::Response r;
  r.status = 206;
  r.protocol = std::move(protocol);
  r.headers = std::move(headers);
  return r;
}

TEST(ContinuesAt, PartialAnswerMustStartWhereAsked) {
  struct Case {
    const char* name;
    std::vector<http::Header> headers;
    uint64_t offset;
    bool continues;
  } cases[] = {
      {"from the offset", {{"Content-Range", "bytes 1000-1999/2000"}, {"Content-Length", "1000"}}, 1000, true},
      {"unknown whole length", {{"Content-Range", "bytes 1000-1999/*"}}, 1000, true},
      {"from elsewhere", {{"Content-Range", "bytes 0-1999/2000"}}, 1000, false},
      {"one byte later", {{"Content-Range", "bytes 1001-1999/2000"}}, 1000, false},
      {"length disagrees with range", {{"Content-Range", "bytes 1000-1999/2000"}, {"Content-Length", "999"}}, 1000, false},
      {"last before first", {{"Content-Range", "bytes 1000-10/2000"}}, 1000, false},
      {"past the whole length", {{"Content-Range", "bytes 1000-2000/2000"}}, 1000, false},
      {"unsatisfied form", {{"Content-Range", "bytes */2000"}}, 1000, false},
      {"other unit", {{"Content-Range", "items 1000-1999/2000"}}, 1000, false},
      {"garbage", {{"Content-Range", "bytes x-y/z"}}, 1000, false},
      {"not said", {{"Content-Length", "5"}}, 1000, true},
  };
  for (const auto& c : cases) EXPECT_EQ(continues_at(head_with(c.headers), c.offset), c.continues) << c.name;
}

TEST(ContentRange, UnsatisfiedFormGivesTheWholeLength) {
  auto range = content_range(head_with({{"content-range", "bytes */4096"}}));
  ASSERT_TRUE(range);
  EXPECT_FALSE(range->first);
  EXPECT_EQ(range->length, 4096u);
}

TEST(ResumeValidator, StrongEtagThenLastModified) {
  struct Case {
    const char* name;
    std::vector<http::Header> headers;
    std::string validator;
  } cases[] = {
      {"etag", {{"ETag", "\"65a1-2f\""}, {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}}, "\"65a1-2f\""},
      {"weak etag falls back", {{"ETag", "W/\"65a1\""}, {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}},
       "Mon, 01 Jan 2024 00:00:00 GMT"},
      {"weak etag alone", {{"ETag", "W/\"65a1\""}}, ""},
      {"neither", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(resume_validator(head_with(c.headers)), c.validator) << c.name;
}

TEST(EndIsMarked, OnlyAClosedConnectionLeavesItUnknown) {
  struct Case {
    const char* name;
    std::vector<http::Header> headers;
    std::string protocol;
    bool marked;
  } cases[] = {
      {"length", {{"Content-Length", "10"}}, "HTTP/1.1", true},
      {"chunks", {{"Transfer-Encoding", "Chunked"}}, "HTTP/1.1", true},
      {"closed connection", {{"Connection", "close"}}, "HTTP/1.1", false},
      {"closed connection, 1.0", {}, "HTTP/1.0", false},
      {"unreadable length", {{"Content-Length", "ten"}}, "HTTP/1.1", false},
      {"framed protocol", {}, "HTTP/2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(end_is_marked(head_with(c.headers, c.protocol)), c.marked) << c.name;
}

}  // namespace
}  // namespace vexmoor::installer
