#pragma once
// The install on a copy of the launcher in a temporary folder: a feed on 127.0.0.1, the
// tests' own signing keys, and what the install started, hid and left behind.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>

#include "selfupdate/fixtures.hpp"
#include "selfupdate/install.hpp"
#include "selfupdate/update_app.hpp"

namespace vexmoor::selfupdate::install_testing {

using vexmoor::selfupdate::testing::feed_json;
using vexmoor::selfupdate::testing::FeedServer;
using vexmoor::selfupdate::testing::read_file;
using vexmoor::selfupdate::testing::Route;
using vexmoor::selfupdate::testing::SigningKey;
using vexmoor::selfupdate::testing::write_file;
using vexmoor::testing::TempDir;
using vexmoor::selfupdate::testing::UpdateApp;

inline const std::string kOldLauncher = "#!/bin/sh\necho old launcher\n";
// The new launcher writes the arguments it was started with beside itself.
inline const std::string kNewLauncher =
    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/started.txt\"\n";
inline const std::vector<std::string> kArgs{"-Dvexmoor.home=/tmp/x y", "--vexmoor.mock=true"};
inline const std::string kOffered = testing::offered_version();
// Retries happen at once in these tests.
inline const installer::DownloadOptions kNoPauses{.wait = [](std::chrono::milliseconds) {}};

class HidingHost : public vexmoor::testing::RecordingHost {
 public:
  void hide_main_window() override { ++hidden; }
  std::atomic<int> hidden{0};
};

inline std::vector<std::string> folder_names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline int wait_exit(int pid) {
#if defined(_WIN32)
  (void)pid;
  return -1;
#else
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keys_ = new TempDir;
    trusted_ = new SigningKey(keys_->path() / "trusted");
    other_ = new SigningKey(keys_->path() / "other");
  }
  static void TearDownTestSuite() {
    delete trusted_;
    delete other_;
    delete keys_;
  }

  void SetUp() override {
#if defined(_WIN32)
    GTEST_SKIP() << "this install replaces and restarts a Linux launcher; on Windows the update starts "
                    "the setup package, which the platform layer's tests cover";
#endif
  }

  Install() : app({"-Dvexmoor.launcherfeed=" + server.url("/feed.json")}) {
    app.app->host.attach(&host);
    fs::create_directories(folder.path() / "bin");
    write_file(launcher(), kOldLauncher, fs::perms(0755));
  }

  fs::path launcher() const { return folder.path() / "bin" / "vexmoor-launcher"; }

  void offer(const std::string& package, const std::string& signature, bool chunked = false,
             const std::string& version = kOffered) {
    server.set("/feed.json", {200, feed_json(version, server.url("/pkg"), signature)});
    server.set("/pkg", {200, package, chunked});
  }

  // Runs the install with the test key; the started launcher is waited for.
  Status install() {
    auto updater = Updater::build(app.app->config, trusted_->public_key());
    if (!updater) return fail(updater.error());
    return install_with(*updater);
  }
  Status install_with(const Updater& updater) {
    InstallPlan plan{{launcher(), kArgs}, platform::StartWhen::at_once, [this](int pid) {
                       finished = true;
                       exit_code = wait_exit(pid);
                     }};
    return install_update(app.services(), updater, plan, kNoPauses);
  }

  std::vector<Json> progress() const {
    std::vector<Json> events;
    for (const auto& e : host.events())
      if (e.name == "progress") events.push_back(e.payload);
    return events;
  }

  // Nothing happened to the installed launcher and nothing was left beside it.
  void expect_unchanged() {
    EXPECT_EQ(read_file(launcher()), kOldLauncher);
    EXPECT_EQ(folder_names(folder.path() / "bin"), std::vector<std::string>{"vexmoor-launcher"});
    EXPECT_FALSE(finished);
    EXPECT_EQ(host.hidden, 0);
  }

  static inline TempDir* keys_ = nullptr;
  static inline SigningKey* trusted_ = nullptr;
  static inline SigningKey* other_ = nullptr;
  FeedServer server;
  TempDir folder;
  HidingHost host;
  UpdateApp app;
  bool finished = false;
  int exit_code = -1;
};


}  // namespace vexmoor::selfupdate::install_testing
