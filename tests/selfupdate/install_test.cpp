// The install on a copy of the launcher in a temporary folder: download, verify, replace, start.

#include "selfupdate/install.hpp"

#include "installer/loopback_server.hpp"
#include "selfupdate/install_fixture.hpp"

namespace vexmoor::selfupdate {
namespace {

using namespace install_testing;
using testing::feed_json;
using testing::read_file;
using testing::write_file;

// The player's speed limit holds for the launcher's own update too: its download reports
// carry the speed, and once the transfer has run a while they stay under the limit.
TEST_F(Install, TheDownloadKeepsToThePlayersSpeedLimit) {
  std::string package = kNewLauncher + "# " + std::string(1'500'000, 'x') + "\n";
  offer(package, trusted_->signature(package));
  Settings limited;
  limited.download_limit_kib = 512;
  app.app->settings.set(limited);
  auto updater = Updater::build(app.app->config, trusted_->public_key());
  ASSERT_TRUE(updater.ok());
  InstallPlan plan{{launcher(), kArgs}, platform::StartWhen::at_once, [this](int pid) {
                     finished = true;
                     exit_code = wait_exit(pid);
                   }};
  Services services = app.services();
  services.settings = &app.app->settings;
  ASSERT_TRUE(install_update(services, *updater, plan, kNoPauses).ok());
  int checked = 0;
  for (const Json& e : progress()) {
    if (e["phase"] != "download") continue;
    ASSERT_TRUE(e.contains("rate") && e.contains("eta")) << e.dump();
    // Unlimited, the loopback transfer is over before any rate can be told.
    if (e["done"].get<uint64_t>() < 1'000'000 || e["rate"] == 0) continue;
    EXPECT_LE(e["rate"].get<uint64_t>(), 512u * 1024 * 12 / 10) << e.dump();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(Install, VerifiedPackageReplacesTheLauncherAndStartsItWithTheSameArguments) {
  std::string package = kNewLauncher + "# " + std::string(200'000, 'x') + "\n";
  offer(package, trusted_->signature(package));

  Status installed = install();  // no earlier check: the install checks itself
  ASSERT_TRUE(installed.ok()) << installed.error();

  EXPECT_TRUE(finished);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(read_file(launcher()), package);
  EXPECT_NE(fs::status(launcher()).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(read_file(folder.path() / "bin" / "started.txt"), kArgs[0] + "\n" + kArgs[1] + "\n");
  EXPECT_EQ(host.hidden, 1);
  EXPECT_EQ(folder_names(folder.path() / "bin"),
            (std::vector<std::string>{"started.txt", "vexmoor-launcher"}));
  EXPECT_EQ(server.accepts("/pkg"), std::vector<std::string>{"application/octet-stream"});

  auto events = progress();
  ASSERT_GE(events.size(), 2u);
  uint64_t last_done = 0;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    const Json& e = events[i];
    EXPECT_EQ(e["task"], "launcher");
    EXPECT_EQ(e["phase"], "download");
    EXPECT_TRUE(e["file"].is_null());
    EXPECT_EQ(e["total"], package.size());
    EXPECT_GT(e["done"].get<uint64_t>(), last_done);
    EXPECT_EQ(e["message"], "Downloading launcher " + kOffered);
    last_done = e["done"].get<uint64_t>();
  }
  EXPECT_EQ(last_done, package.size());
  EXPECT_EQ(compact(events.back()),
            R"({"task":"launcher","phase":"install","file":null,"done":0,"total":0,)"
            R"("message":"Installing launcher )" + kOffered + R"(..."})");
  EXPECT_FALSE(app.updates.pending.get().has_value());
}

TEST_F(Install, PackageWithoutLengthReportsTotalZero) {
  std::string package = kNewLauncher + "# " + std::string(5'000, 'y') + "\n";
  offer(package, trusted_->signature(package), /*chunked=*/true);

  ASSERT_TRUE(install().ok());
  auto events = progress();
  ASSERT_GE(events.size(), 2u);  // the pieces (at most one report a tenth of a second), then the install step
  for (size_t i = 0; i + 1 < events.size(); ++i) EXPECT_EQ(events[i]["total"], 0) << i;
  EXPECT_EQ(events[events.size() - 2]["done"], package.size());
  EXPECT_EQ(read_file(launcher()), package);
}

TEST_F(Install, UsesTheUpdateFoundByTheCheck) {
  offer(kNewLauncher, trusted_->signature(kNewLauncher));
  auto checked = app.call("launcher_update_check");
  ASSERT_TRUE(checked.ok());
  ASSERT_EQ((*checked)["available"], true);
  server.set("/feed.json", {500, "gone"});  // the install must not need the feed again

  Status installed = install();
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(read_file(launcher()), kNewLauncher);
  EXPECT_EQ(server.accepts("/feed.json").size(), 1u);
}

TEST_F(Install, BadSignaturesChangeNothing) {
  struct Case {
    const char* name;
    std::string served;     // the package bytes the server sends
    std::string signature;  // as the feed carries it
    std::string error;
  };
  const std::string tampered = kNewLauncher + "rm -rf \"$HOME\"\n";
  std::string comment_file = trusted_->signature_file(kNewLauncher);
  // The signed line, not the "untrusted comment" above it.
  size_t line = comment_file.find("\ntrusted comment: ");
  comment_file.insert(line + 18, "x");
  const Case cases[] = {
      {"OtherKey", kNewLauncher, other_->signature(kNewLauncher),
       "The update was signed with a different key than this launcher trusts."},
      {"TamperedPackage", tampered, trusted_->signature(kNewLauncher),
       "The update's signature does not match the downloaded package."},
      {"TamperedTrustedComment", kNewLauncher, testing::base64(comment_file),
       "The update's trusted comment does not match its signature."},
      {"Legacy", kNewLauncher, trusted_->signature(kNewLauncher, /*legacy=*/true),
       "The update's signature uses the legacy minisign format, which is not accepted."},
      {"NotBase64", kNewLauncher, "%%%", "The update's signature is not valid base64."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(launcher(), kOldLauncher, fs::perms(0755));
    fs::remove(folder.path() / "bin" / "started.txt");
    offer(c.served, c.signature);
    Status installed = install();
    EXPECT_EQ(installed.ok() ? "installed" : installed.error(), c.error);
    expect_unchanged();
    EXPECT_FALSE(fs::exists(folder.path() / "bin" / "started.txt"));
  }
}

// The feed is not signed: only the signed comment tells which release a package is. An
// old package replayed as a new version, or another system's, is refused after its
// signature verifies, and the installed launcher stays as it was.
TEST_F(Install, PackageSignedForAnotherReleaseChangesNothing) {
  const std::string platform(platform::kPlatformName);
  const std::string other_platform =
      platform == "linux-x86_64" ? "windows-x86_64" : "linux-x86_64";
  struct Case {
    const char* name;
    std::string offered;  // the feed's version
    std::string comment;  // the signed trusted comment
    bool installs;
  };
  const Case cases[] = {
      {"an old release offered as a new one", "99.0.0", testing::release_comment("1.0.0"), false},
      {"another version", kOffered, testing::release_comment(testing::version_after(kAppVersion, 2)), false},
      {"another platform", kOffered, testing::release_comment(kOffered, other_platform), false},
      {"no version or platform", kOffered, "timestamp:1\tfile:launcher\thashed", false},
      {"version only", kOffered, "version=" + kOffered, false},
      {"a longer version", kOffered, "version=" + kOffered + ".1 platform=" + platform, false},
      {"two versions", kOffered, "version=1.0.0 version=" + kOffered + " platform=" + platform, false},
      {"the fields among minisign's", kOffered,
       "timestamp:1\tfile:launcher\thashed platform=" + platform + " version=" + kOffered, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(launcher(), kOldLauncher, fs::perms(0755));
    fs::remove(folder.path() / "bin" / "started.txt");
    finished = false;
    offer(kNewLauncher, trusted_->signature(kNewLauncher, false, c.comment), false, c.offered);
    Status installed = install();
    if (c.installs) {
      ASSERT_TRUE(installed.ok()) << installed.error();
      EXPECT_EQ(read_file(launcher()), kNewLauncher);
      continue;
    }
    EXPECT_EQ(installed.ok() ? "installed" : installed.error(), "This update is not signed for this launcher.");
    expect_unchanged();
    EXPECT_FALSE(fs::exists(folder.path() / "bin" / "started.txt"));
  }
}

// The package comes through the installer's resumable download: a connection dropped
// part-way is picked up where it stopped, and the signature still decides over the
// whole package, the bytes kept from the first connection included.
TEST_F(Install, DroppedDownloadResumesAndTheSignatureStillDecides) {
  const std::string package = kNewLauncher + "# " + std::string(300'000, 'z') + "\n";
  std::string tampered = package;
  tampered[250'000] = 'Z';
  struct Case {
    const char* name;
    std::string served;
    std::string error;  // empty: installed
  };
  const Case cases[] = {
      {"Intact", package, ""},
      {"TamperedAfterTheDrop", tampered,
       "The update's signature does not match the downloaded package."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(launcher(), kOldLauncher, fs::perms(0755));
    fs::remove(folder.path() / "bin" / "started.txt");
    finished = false;
    host.hidden = 0;
    int served = 0;
    vexmoor::testing::LoopbackServer packages([&](const vexmoor::testing::SeenRequest& r) {
      auto reply = vexmoor::testing::file_reply(c.served, r);
      if (served++ == 0) reply.drop_after = 100'000;
      return reply;
    });
    server.set("/feed.json",
               {200, feed_json(kOffered, packages.url("/pkg"), trusted_->signature(package))});

    Status installed = install();
    auto seen = packages.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].header("range"), std::nullopt);
    EXPECT_EQ(seen[1].header("range"), "bytes=100000-");
    EXPECT_EQ(seen[1].header("accept"), "application/octet-stream");
    EXPECT_EQ(progress().back()["phase"], "install");
    if (c.error.empty()) {
      ASSERT_TRUE(installed.ok()) << installed.error();
      EXPECT_EQ(read_file(launcher()), package);
      EXPECT_TRUE(finished);
      EXPECT_EQ(folder_names(folder.path() / "bin"),
                (std::vector<std::string>{"started.txt", "vexmoor-launcher"}));
    } else {
      EXPECT_EQ(installed.ok() ? "installed" : installed.error(), c.error);
      expect_unchanged();
    }
  }
}

TEST_F(Install, RefusedDownloadNamesTheStatus) {
  server.set("/feed.json", {200, feed_json(kOffered, server.url("/missing"), "c2ln")});
  // A signature that parses, so the download is reached.
  server.set("/feed.json",
             {200, feed_json(kOffered, server.url("/missing"), trusted_->signature("p"))});
  Status installed = install();
  EXPECT_EQ(installed.ok() ? "installed" : installed.error(),
            "Download request failed with status: 404 Not Found");
  expect_unchanged();
  EXPECT_TRUE(progress().empty());
}

TEST_F(Install, UnreachablePackageFails) {
  server.set("/feed.json",
             {200, feed_json(kOffered, "http://127.0.0.1:1/pkg", trusted_->signature("p"))});
  Status installed = install();
  ASSERT_FALSE(installed.ok());
  EXPECT_TRUE(installed.error().starts_with("Couldn't download the launcher update: "))
      << installed.error();
  expect_unchanged();
}

TEST_F(Install, FolderThatCannotTakeThePackageFailsClearly) {
  struct Case {
    const char* name;
    fs::path target;
    bool read_only;
    std::string error;
  };
  const Case cases[] = {
      {"MissingFolder", folder.path() / "gone" / "vexmoor-launcher", false,
       "Couldn't save the launcher update: No such file or directory."},
      {"ReadOnlyFolder", launcher(), true, "Couldn't save the launcher update: Permission denied."},
  };
  offer(kNewLauncher, trusted_->signature(kNewLauncher));
  auto updater = Updater::build(app.app->config, trusted_->public_key());
  ASSERT_TRUE(updater.ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
#if !defined(_WIN32)
    if (c.read_only && geteuid() == 0) continue;  // root writes into read-only folders
#endif
    if (c.read_only) fs::permissions(folder.path() / "bin", fs::perms(0555));
    InstallPlan plan{
        {c.target, {}}, platform::StartWhen::at_once, [this](int) { finished = true; }};
    Status installed = install_update(app.services(), *updater, plan, kNoPauses);
    fs::permissions(folder.path() / "bin", fs::perms(0755));
    EXPECT_EQ(installed.ok() ? "installed" : installed.error(), c.error);
    expect_unchanged();
  }
}

TEST_F(Install, FailedInstallConsumesThePendingUpdate) {
  offer(kNewLauncher, other_->signature(kNewLauncher));
  ASSERT_TRUE(app.call("launcher_update_check").ok());
  ASSERT_TRUE(app.updates.pending.get().has_value());
  EXPECT_FALSE(install().ok());
  EXPECT_FALSE(app.updates.pending.get().has_value());
}

}  // namespace
}  // namespace vexmoor::selfupdate
