#include "base/output_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace vexmoor::files {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMiB = 1 << 20;

std::string pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
  return s;
}

// How a download or an unpack writes: blocks set aside for the whole length, the bytes
// handed to the disk stride by stride, and a transfer that ends early. The file must
// hold exactly the bytes written, and its length must be where they end, because a
// resume asks for the rest from there.
struct WriteCase {
  const char* name;
  OutputFile::Mode mode;
  size_t before;    // bytes in the file beforehand
  uint64_t room;    // reserved for (0: nothing)
  uint64_t stride;  // write-behind stride (0: none)
  size_t piece;
  size_t written;
};

class OutputFileWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OutputFileWrites, HoldExactlyTheBytesWritten) {
  const WriteCase c = GetParam();
  testing::TempDir dir;
  const std::string old = pattern(c.before, 'a');
  if (c.before > 0) dir.write("file", old);
  auto out = OutputFile::open(dir / "file", c.mode);
  ASSERT_TRUE(out.ok()) << out.error();
  if (c.stride > 0) out->write_behind(c.stride);
  out->reserve(c.room);
  const std::string fresh = pattern(c.written, 'k');
  for (size_t at = 0; at < fresh.size(); at += c.piece)
    ASSERT_TRUE(out->write(std::string_view(fresh).substr(at, c.piece)).ok());
  ASSERT_TRUE(out->close().ok());

  const std::string expected = c.mode == OutputFile::Mode::replace ? fresh : old + fresh;
  EXPECT_EQ(fs::file_size(dir / "file"), expected.size());
  EXPECT_EQ(dir.read("file"), expected);

  // The next attempt appends after the last byte written, not after the room set aside.
  auto again = OutputFile::open(dir / "file", OutputFile::Mode::append);
  ASSERT_TRUE(again.ok()) << again.error();
  again->reserve(c.room);
  ASSERT_TRUE(again->write("tail").ok());
  ASSERT_TRUE(again->close().ok());
  EXPECT_EQ(dir.read("file"), expected + "tail");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileWrites,
    ::testing::Values(
        WriteCase{"NewFileCutShortOfItsRoom", OutputFile::Mode::replace, 0, 4 * kMiB, 0, 4096, 1000},
        WriteCase{"ReplacedFileShorterThanBefore", OutputFile::Mode::replace, 300000, 2 * kMiB, 64 * 1024, 7919, 10},
        WriteCase{"ResumedWithRoomForTheRest", OutputFile::Mode::append, 500000, 3 * kMiB, 0, 65536, 700001},
        WriteCase{"HandedOverStrideByStride", OutputFile::Mode::extend, 1234, 0, 64 * 1024, 10007, 1 * kMiB + 3},
        WriteCase{"RoomAndStridesTogether", OutputFile::Mode::create_new, 0, 2 * kMiB, 256 * 1024, 65536,
                  2 * kMiB},
        WriteCase{"RoomSmallerThanTheFile", OutputFile::Mode::replace, 0, 1000, 4096, 4096, 100000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor::files
