// The package's place beside the launcher between installs: kept bytes belong to one
// offer, and go as soon as another is made or they could not be resumed.

#include "selfupdate/staged_package.hpp"

#include <gtest/gtest.h>

#include "installer/download.hpp"
#include "selfupdate/fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::selfupdate {
namespace {

using testing::read_file;
using testing::write_file;
using vexmoor::testing::TempDir;

const PendingUpdate kOffer{.version = "2.0.35", .date = "", .notes = "", .url = "https://example.test/l", .signature = "c2ln"};

TEST(StagedPackage, LiesBesideTheLauncherUnderItsUtf8Name) {
  TempDir folder("Zoë Łódź");
  const fs::path launcher = folder / "Vexmoor Zoë.exe";
  const fs::path staged = staged_package_path(launcher);
  EXPECT_EQ(staged.parent_path(), launcher.parent_path());
  EXPECT_EQ(files::utf8_of(staged.filename()), ".Vexmoor Zoë.exe.update");
  // The name is one the system takes: the partial file can be made there.
  write_file(installer::partial_path(staged), "bytes");
  EXPECT_EQ(read_file(installer::partial_path(staged)), "bytes");
}

TEST(StagedPackage, KeptBytesStayForTheSameOfferOnly) {
  struct Case {
    const char* name;
    std::string kept;             // in the partial file when the install ends
    bool recorded;                // the offer was recorded beside it
    PendingUpdate next;           // what the next install offers
    bool resumable;               // the next install finds the bytes
  };
  PendingUpdate other_signature = kOffer, other_url = kOffer, other_version = kOffer;
  other_signature.signature = "b3RoZXI=";
  other_url.url = "https://example.test/l2";
  other_version.version = "2.0.36";
  const Case cases[] = {
      {"same offer", "half a package", true, kOffer, true},
      {"signed again", "half a package", true, other_signature, false},
      {"another address", "half a package", true, other_url, false},
      {"another version", "half a package", true, other_version, false},
      {"no record beside the bytes", "half a package", false, kOffer, false},
      {"nothing kept", "", true, kOffer, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path staged = staged_package_path(folder / "vexmoor-launcher");
    const fs::path partial = installer::partial_path(staged);
    {
      StagedPackage first(staged, kOffer);
      if (c.recorded) first.record_offer();
      write_file(partial, c.kept);
      write_file(installer::validator_path(partial), "\"etag\"");
    }
    // What the first left: the bytes with their records, or nothing.
    EXPECT_EQ(fs::exists(partial), !c.kept.empty());
    EXPECT_EQ(fs::exists(offer_record_path(staged)), !c.kept.empty() && c.recorded);
    {
      StagedPackage next(staged, c.next);
      EXPECT_EQ(fs::exists(partial) && read_file(partial) == c.kept, c.resumable);
      EXPECT_EQ(fs::exists(installer::validator_path(partial)), c.resumable);
    }
  }
}

// Once the package is complete, nothing is kept for a resume: a successful install ends
// the launcher before the staged files are tidied.
TEST(StagedPackage, ACompletePackageLeavesNoRecord) {
  TempDir folder;
  const fs::path staged = staged_package_path(folder / "vexmoor-launcher");
  StagedPackage package(staged, kOffer);
  package.record_offer();
  write_file(staged, "the whole package");
  package.downloaded();
  EXPECT_FALSE(fs::exists(offer_record_path(staged)));
  EXPECT_TRUE(fs::exists(staged));
}

}  // namespace
}  // namespace vexmoor::selfupdate
