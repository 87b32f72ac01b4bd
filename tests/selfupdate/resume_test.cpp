// The launcher package on a slow or broken line: the time limit counts silence, not the
// whole transfer; a cut-off download keeps its bytes for the next install of the same
// offer; the signature decides over the whole file, the kept bytes included.

#include <fstream>

#include "installer/download.hpp"
#include "selfupdate/install_fixture.hpp"
#include "selfupdate/slow_server.hpp"
#include "selfupdate/staged_package.hpp"

namespace vexmoor::selfupdate {
namespace {

using namespace install_testing;
using testing::SlowAnswer;
using testing::SlowServer;

const std::string kPackage = kNewLauncher + "# " + std::string(300'000, 'p') + "\n";
// The server breaks off every answer after this many bytes.
constexpr uint64_t kStretch = 50'000;

class Resume : public Install {
 protected:
  // The test key, and one second of silence ending an attempt.
  Updater updater() {
    auto built = Updater::build(app.app->config, trusted_->public_key());
    EXPECT_TRUE(built.ok());
    built->package_client.read_timeout = std::chrono::seconds(1);
    return std::move(*built);
  }
  void offer_at(const std::string& url, const std::string& signature,
                const std::string& version = kOffered) {
    server.set("/feed.json", {200, feed_json(version, url, signature)});
  }
  fs::path staged() const { return staged_package_path(launcher()); }
  fs::path partial() const { return installer::partial_path(staged()); }
  uint64_t kept() const { return fs::exists(partial()) ? fs::file_size(partial()) : 0; }

  // The first install meets a server that breaks off every answer: it fails, keeping
  // what its four attempts brought. Afterwards the server answers in full.
  void cut_off_install() {
    breaking = true;
    offer_at(packages.url("/pkg"), trusted_->signature(kPackage));
    Status first = install_with(updater());
    breaking = false;
    ASSERT_FALSE(first.ok());
    EXPECT_TRUE(first.error().starts_with("The launcher update download was cut off: ")) << first.error();
    EXPECT_EQ(packages.ranges(), (std::vector<std::string>{"", "bytes=50000-", "bytes=100000-", "bytes=150000-"}));
    ASSERT_EQ(kept(), 4 * kStretch);
    EXPECT_TRUE(fs::exists(offer_record_path(staged())));
    expect_launcher_unchanged();
  }
  // The requests after the first install's.
  std::vector<std::string> later_ranges() const {
    auto all = packages.ranges();
    return {all.begin() + std::min<size_t>(all.size(), installer::kDownloadAttempts), all.end()};
  }

  std::atomic<bool> breaking{false};
  SlowServer packages{kPackage, [this](int) {
                        return breaking ? SlowAnswer{.stop_after = kStretch} : SlowAnswer{};
                      }};

  void expect_launcher_unchanged() {
    EXPECT_EQ(read_file(launcher()), kOldLauncher);
    EXPECT_FALSE(finished);
  }
  void expect_installed(const std::string& package) {
    EXPECT_TRUE(read_file(launcher()) == package) << "the launcher is not the package";
    EXPECT_TRUE(finished);
    EXPECT_EQ(folder_names(folder.path() / "bin"),
              (std::vector<std::string>{"started.txt", "vexmoor-launcher"}));
  }
};

// 300 KB in pieces a tenth of a second apart takes longer than the silence limit, and
// still installs: no limit on the whole transfer.
TEST_F(Resume, SlowButSteadyPackageInstalls) {
  SlowServer slow(kPackage, [](int) {
    return SlowAnswer{.piece = 20'000, .pause = std::chrono::milliseconds(100)};
  });
  offer_at(slow.url("/pkg"), trusted_->signature(kPackage));
  Status installed = install_with(updater());
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(slow.ranges(), std::vector<std::string>{""});
  expect_installed(kPackage);
}

// A server that stops sending mid-package but holds the connection ends the attempt
// once the line has been silent for the limit (libcurl judges the speed over its last
// five seconds, so here after about six); the next attempt asks for the rest only.
TEST_F(Resume, SilenceEndsTheAttemptAndTheNextOneResumes) {
  SlowServer stalling(kPackage, [](int n) {
    return n == 0 ? SlowAnswer{.stop_after = 120'000, .go_silent = true} : SlowAnswer{};
  });
  offer_at(stalling.url("/pkg"), trusted_->signature(kPackage));
  Status installed = install_with(updater());
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(stalling.ranges(), (std::vector<std::string>{"", "bytes=120000-"}));
  expect_installed(kPackage);
}

// The bytes of a failed install wait for the next one, which resumes them only when it
// installs the same offer; any other offer starts from nothing.
TEST_F(Resume, CutOffInstallKeepsItsBytesForTheSameOfferOnly) {
  const std::string later = testing::version_after(kAppVersion, 2);
  const std::string resigned_comment =
      "timestamp:2 file:launcher version=" + kOffered + " platform=" + std::string(platform::kPlatformName);
  struct Case {
    const char* name;
    std::string path;  // where the next offer's package is
    std::string version;
    std::string comment;  // signed with the package
    std::string first_range;
  };
  const Case cases[] = {
      {"the same offer", "/pkg", kOffered, testing::release_comment(), "bytes=200000-"},
      {"signed again", "/pkg", kOffered, resigned_comment, ""},
      {"at another address", "/pkg2", kOffered, testing::release_comment(), ""},
      {"a later version", "/pkg", later, testing::release_comment(later), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    packages.clear();
    write_file(launcher(), kOldLauncher, fs::perms(0755));
    fs::remove(folder.path() / "bin" / "started.txt");
    finished = false;
    cut_off_install();

    offer_at(packages.url(c.path), trusted_->signature(kPackage, false, c.comment), c.version);
    Status installed = install_with(updater());
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(later_ranges(), std::vector<std::string>{c.first_range});
    expect_installed(kPackage);
  }
}

// The signature covers the kept bytes too: a partial file spoiled between installs fails
// the check, is deleted (it can never pass), and the install after starts afresh.
TEST_F(Resume, KeptBytesThatFailTheCheckAreDeleted) {
  cut_off_install();
  {
    std::fstream spoil(partial(), std::ios::in | std::ios::out | std::ios::binary);
    spoil.seekp(70'000);
    spoil.put('Q');
  }
  Status spoiled = install_with(updater());
  EXPECT_EQ(spoiled.ok() ? "installed" : spoiled.error(),
            "The update's signature does not match the downloaded package.");
  expect_unchanged();  // nothing left beside the launcher

  Status installed = install_with(updater());
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(later_ranges(), (std::vector<std::string>{"bytes=200000-", ""}));
  expect_installed(kPackage);
}

// What the server makes of the range request: only a 206 from the kept length adds to
// the kept bytes; a whole file, or a part from elsewhere, starts over.
TEST_F(Resume, AnswersToTheRangeRequest) {
  struct Case {
    const char* name;
    SlowAnswer second;
    std::vector<std::string> ranges;
  };
  const Case cases[] = {
      {"206 from the kept length", SlowAnswer{}, {"", "bytes=100000-"}},
      {"200 with the whole file", SlowAnswer{.honour_range = false}, {"", "bytes=100000-"}},
      {"206 from elsewhere", SlowAnswer{.range_from = 60'000}, {"", "bytes=100000-", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(launcher(), kOldLauncher, fs::perms(0755));
    fs::remove(folder.path() / "bin" / "started.txt");
    finished = false;
    SlowServer answering(kPackage, [&](int n) {
      return n == 0 ? SlowAnswer{.stop_after = 100'000} : n == 1 ? c.second : SlowAnswer{};
    });
    offer_at(answering.url("/pkg"), trusted_->signature(kPackage));
    Status installed = install_with(updater());
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(answering.ranges(), c.ranges);
    expect_installed(kPackage);
  }
}

}  // namespace
}  // namespace vexmoor::selfupdate
