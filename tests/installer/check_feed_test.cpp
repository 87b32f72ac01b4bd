#include "installer/check_feed.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "base/output_file.hpp"
#include "installer/digest.hpp"
#include "installer/download.hpp"
#include "support/system_sentences.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::installer {
namespace {

namespace fs = std::filesystem;
constexpr size_t kMiB = 1 << 20;

std::string content_of(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 1021) & 0xFF);
  return s;
}

// Hashes what it is fed and counts it; the feed calls it from its own thread.
class RecordingCheck : public DownloadCheck {
 public:
  void restart() override {
    hash_.reset();
    fed_ = 0;
  }
  void update(std::string_view bytes) override {
    hash_.update(bytes);
    fed_ += bytes.size();
  }
  Verdict finish() override { return {}; }
  std::string digest() { return hash_.finish(); }
  uint64_t fed() const { return fed_; }

 private:
  Sha256 hash_;
  std::atomic<uint64_t> fed_{0};
};

// The file is written the way a download writes it: some bytes already there, the
// rest appended piece by piece while the feed runs.
struct FeedCase {
  const char* name;
  size_t size;
  size_t on_disk;
  size_t piece;
  // The feed hands what it has read to the disk in strides of this (0: not at all).
  size_t stride = 0;
};

class CheckFeedDigest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(CheckFeedDigest, IsTheDigestOfTheWholeFile) {
  const FeedCase c = GetParam();
  testing::TempDir dir;
  const std::string content = content_of(c.size);
  const fs::path path = dir / "file.download";
  dir.write("file.download", content.substr(0, c.on_disk));

  auto out = files::OutputFile::open(path, files::OutputFile::Mode::append);
  ASSERT_TRUE(out.ok()) << out.error();
  RecordingCheck check;
  auto feed = CheckFeed::start(path, c.on_disk, check, files::WriteBehind(c.stride, 0));
  ASSERT_TRUE(feed.ok()) << feed.error();
  for (size_t at = c.on_disk; at < c.size; at += c.piece) {
    const size_t n = std::min(c.piece, c.size - at);
    ASSERT_TRUE(out->write(std::string_view(content).substr(at, n)).ok());
    (*feed)->written(n);
  }
  ASSERT_TRUE((*feed)->finish().ok());
  EXPECT_EQ(check.fed(), c.size);
  auto on_file = file_digest(path);
  ASSERT_TRUE(on_file.ok());
  EXPECT_EQ(check.digest(), *on_file);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, CheckFeedDigest,
    ::testing::Values(FeedCase{"Empty", 0, 0, 1}, FeedCase{"OneByte", 1, 0, 1},
                      FeedCase{"SmallPieces", 3 * kMiB + 5, 0, 4093},
                      FeedCase{"ExactBlocks", 4 * kMiB, 0, kMiB},
                      FeedCase{"PiecesLargerThanABlock", 5 * kMiB + 1, 0, 3 * kMiB / 2 + 7},
                      FeedCase{"ResumedMidBlock", 5 * kMiB + 123, 2 * kMiB + 17, 65536},
                      FeedCase{"ResumedOneByteShort", 2 * kMiB, 2 * kMiB - 1, 1},
                      FeedCase{"AllOnDiskAlready", 3 * kMiB + 9, 3 * kMiB + 9, 1},
                      FeedCase{"HandedToTheDiskAsFed", 3 * kMiB + 5, 0, 4093, 64 * 1024},
                      FeedCase{"ResumedAndHandedToTheDisk", 5 * kMiB + 123, 2 * kMiB + 17, 65536, kMiB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFeed, MissingFileFailsToStartWithTheSystemsSentence) {
  testing::TempDir dir;
  RecordingCheck check;
  auto feed = CheckFeed::start(dir / "gone.download", 0, check);
  ASSERT_FALSE(feed.ok());
  EXPECT_EQ(feed.error(), testing::no_such_file());
}

TEST(CheckFeed, FileCutShortUnderneathIsAReadFailure) {
  testing::TempDir dir;
  const std::string content = content_of(3 * kMiB);
  dir.write("file.download", content);
  RecordingCheck check;
  auto feed = CheckFeed::start(dir / "file.download", content.size(), check);
  ASSERT_TRUE(feed.ok());
  // Another program empties the file: the bytes the feed was promised are not there.
  std::filesystem::resize_file(dir / "file.download", 0);
  (*feed)->written(kMiB);
  auto fed = (*feed)->finish();
  ASSERT_FALSE(fed.ok());
  EXPECT_EQ(fed.error(), "Input/output error");
}

TEST(CheckFeed, GivingUpStopsWithoutWaitingForTheRest) {
  testing::TempDir dir;
  const std::string content = content_of(8 * kMiB);
  dir.write("file.download", content);
  RecordingCheck waiting_check, busy_check;
  {
    // Waiting for bytes that never come: the attempt failed.
    auto waiting = CheckFeed::start(dir / "file.download", 100, waiting_check);
    ASSERT_TRUE(waiting.ok());
    (*waiting)->written(10);
    // Given up in the middle of the bytes already on disk.
    auto busy = CheckFeed::start(dir / "file.download", content.size(), busy_check);
    ASSERT_TRUE(busy.ok());
  }
  EXPECT_LE(waiting_check.fed(), 110u);
  EXPECT_LE(busy_check.fed(), content.size());
}

}  // namespace
}  // namespace vexmoor::installer
