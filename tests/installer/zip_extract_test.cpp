#include "installer/zip_extract.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "installer/unpack.hpp"
#include "support/system_sentences.hpp"
#include "support/temp_dir.hpp"
#include "zip_fixture.hpp"

namespace vexmoor::installer {
namespace {

using testing::make_file;
using testing::TempDir;
using testing::ZipEntry;
namespace fs = std::filesystem;

std::string bytes_of(size_t size, unsigned seed) {
  std::string s(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  // Half noise, half runs, so deflate has work of both kinds.
  for (size_t i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    s[i] = (i / 4096) % 2 ? static_cast<char>(x >> 24) : static_cast<char>('a' + (i / 97) % 7);
  }
  return s;
}

struct Node {
  std::string content;
  unsigned mode;
  bool operator==(const Node&) const = default;
};

// Every file below `root` with its bytes and permission bits, by relative path.
std::map<std::string, Node> tree_of(const fs::path& root) {
  std::map<std::string, Node> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = files::utf8_of(fs::relative(e.path(), root));
    if (e.is_directory() && !e.is_symlink()) {
      out[rel + "/"] = {"", 0};
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    out[rel] = {std::string(std::istreambuf_iterator<char>(in), {}), testing::mode_of(e.path())};
  }
  return out;
}

// Many files of very different sizes, so every worker gets some and one gets the big one.
TEST(ExtractArchive, GivesTheTreeTheZipCommandPackedWithItsModes) {
  TempDir dir;
  const fs::path src = dir / "src";
  make_file(src / "jdk/lib/modules", bytes_of(9 << 20, 1), 0644);
  make_file(src / "jdk/bin/java", bytes_of(70000, 2), 0755);
  make_file(src / "jdk/bin/keytool", bytes_of(5000, 3), 0750);
  make_file(src / "jdk/release", "", 0444);
  fs::create_directories(src / "jdk/legal/empty");
  for (unsigned i = 0; i < 60; ++i)
    make_file(src / ("jdk/conf/part" + std::to_string(i % 5) + "/f" + std::to_string(i)),
              bytes_of(1 + i * i * 97, i + 10), i % 3 ? 0644 : 0600);
  ASSERT_EQ(testing::zip_folder(src, dir / "jdk.zip"), 0);

  ASSERT_TRUE(extract_archive(dir / "jdk.zip", dir / "out").ok());
  EXPECT_EQ(tree_of(dir / "out"), tree_of(src));
}

TEST(ExtractArchive, LaterEntryOfTheSameNameWins) {
  TempDir dir;
  testing::write_zip(dir / "a.zip", {{"bin/java", "first", 0700},
                                     {"lib/x", std::string(300000, 'x'), 0644},
                                     {"bin/./java", "second", 0755}});
  ASSERT_TRUE(extract_archive(dir / "a.zip", dir / "out").ok());
  EXPECT_EQ(dir.read("out/bin/java"), "second");
  if (testing::kUnixModes) EXPECT_EQ(testing::mode_of(dir / "out/bin/java"), 0755u);
}

// Damaged bytes in one stored entry among many; the check of its CRC-32 fails it.
void damage(const fs::path& archive, const std::string& marker) {
  std::ifstream in(archive, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 5] ^= 0x20;
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<ZipEntry> runtime_entries(const std::string& marked) {
  std::vector<ZipEntry> entries = {{"jdk/", "", {}}, {"jdk/bin/java", "ELF", 0755}};
  for (int i = 0; i < 40; ++i) {
    const std::string name = "jdk/lib/m" + std::to_string(i);
    entries.push_back({name,
                       name == marked ? "MARKED-BYTES-0123456789" : bytes_of(20000 + i * 3000, i),
                       0644, /*stored=*/name == marked});
  }
  return entries;
}

TEST(ExtractArchive, BadChecksumInOneEntryFailsTheWhole) {
  TempDir dir;
  testing::write_zip(dir / "a.zip", runtime_entries("jdk/lib/m23"));
  damage(dir / "a.zip", "MARKED-BYTES");
  auto done = extract_archive(dir / "a.zip", dir / "out");
  ASSERT_FALSE(done.ok());
  EXPECT_NE(done.error().find("CRC"), std::string::npos) << done.error();
}

TEST(ExtractArchive, FileInThePlaceOfAFolderIsTheSystemsSentence) {
  TempDir dir;
  testing::write_zip(
      dir / "a.zip",
      {{"jdk/lib/", "", {}}, {"jdk/bin/java", "ELF", 0755}, {"jdk/lib", "a file", 0644}});
  auto done = extract_archive(dir / "a.zip", dir / "out");
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error(), testing::is_a_folder());
}

// An archive dominated by one large deflated entry, as a runtime's "lib/modules" is.
std::vector<ZipEntry> dominated_by(const std::string& big) {
  return {{"jdk/", "", {}}, {"jdk/bin/java", "ELF", 0755}, {"jdk/lib/modules", big, 0640},
          {"jdk/lib/small", bytes_of(3000, 9), 0644}};
}

// Rewrites one 4-byte field of the local and the central header (at these offsets from
// their signatures) where it holds `from`.
void patch_headers(const fs::path& archive, size_t local_at, size_t central_at, uint32_t from, uint32_t to) {
  std::ifstream in(archive, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  in.close();
  auto le = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  int patched = 0;
  for (auto [signature, at] : {std::pair{std::string("PK\x03\x04", 4), local_at}, {std::string("PK\x01\x02", 4), central_at}})
    for (size_t p = bytes.find(signature); p != std::string::npos; p = bytes.find(signature, p + 1))
      if (bytes.compare(p + at, 4, le(from)) == 0) {
        const std::string value = le(to);
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p + at));
        ++patched;
      }
  ASSERT_EQ(patched, 2);
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

uint32_t crc_of(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(ExtractArchive, LargeDeflatedEntryThatIsWrong) {
  const std::string big = bytes_of(5 << 20, 4);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    // The failure's text ("": any failure), or nothing when the unpack succeeds.
    std::optional<std::string> failure;
  };
  const Case cases[] = {
      // The directory's CRC-32 (local header at 14, central at 16) no longer matches.
      {"wrong CRC-32", [&](const fs::path& a) { patch_headers(a, 14, 16, crc_of(big), crc_of(big) ^ 1); },
       "CRC error"},
      // Deflate bytes damaged in the middle: bad data or a wrong CRC-32, never a success.
      {"damaged bytes",
       [&](const fs::path& a) {
         std::fstream f(a, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(static_cast<std::streamoff>(fs::file_size(a) / 2));
         f.write("\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 8);
       },
       ""},
      // The directory claims a byte more than the entry holds (uncompressed size at 22
      // and 24): the reader takes the bytes its CRC-32 vouches for, never a byte past them.
      {"declared larger than it is",
       [&](const fs::path& a) { patch_headers(a, 22, 24, uint32_t(big.size()), uint32_t(big.size() + 1)); },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testing::write_zip(dir / "a.zip", dominated_by(big));
    c.spoil(dir / "a.zip");
    auto done = extract_archive(dir / "a.zip", dir / "out");
    if (!c.failure) {
      ASSERT_TRUE(done.ok()) << done.error();
      EXPECT_EQ(dir.read("out/jdk/lib/modules"), big);
      continue;
    }
    ASSERT_FALSE(done.ok());
    EXPECT_FALSE(done.error().empty());
    if (!c.failure->empty()) {
      EXPECT_EQ(done.error(), *c.failure);
    }
  }
}

TEST(UnpackRuntime, BadChecksumLeavesTheInstalledRuntimeCurrent) {
  TempDir dir;
  const fs::path home = dir / "home";
  const fs::path archive = home / "runtime/21.zip";
  const fs::path final_folder = home / "runtime/21";
  make_file(final_folder / "bin/java", "old", 0755);
  make_file(final_folder / "release", "old");
  testing::write_zip(archive, runtime_entries("jdk/lib/m7"));
  damage(archive, "MARKED-BYTES");
  auto done = unpack_runtime(home, archive, "21", {"java"});
  ASSERT_FALSE(done.ok());
  EXPECT_NE(done.error().find("CRC"), std::string::npos) << done.error();
  EXPECT_EQ(dir.read("home/runtime/21/bin/java"), "old");
  EXPECT_EQ(dir.read("home/runtime/21/release"), "old");
  EXPECT_FALSE(fs::exists(final_folder / "lib"));
}

}  // namespace
}  // namespace vexmoor::installer
