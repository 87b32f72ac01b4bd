#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdlib>
#include <fstream>

#include "installer/client_progress.hpp"
#include "installer/client_state.hpp"
#include "installer/client_update.hpp"
#include "installer/commands.hpp"
#include "installer/digest.hpp"
#include "file_bytes.hpp"
#include "loopback_server.hpp"
#include "platform/platform.hpp"
#include "platform/process.hpp"
#include "services_fixture.hpp"
#include "support/child.hpp"
#include "support/env.hpp"
#include "support/progress.hpp"
#include "support/test_app.hpp"
#include "zip_fixture.hpp"

namespace vexmoor::installer {
namespace {

using testing::file_reply;
using testing::LoopbackServer;
using testing::Reply;
using testing::SeenRequest;
using testing::TempDir;
namespace fs = std::filesystem;
using testing::sha_of;

// The process environment that Java discovery reads, emptied for the test and put back after.
class JavaFreeEnvironment {
 public:
  JavaFreeEnvironment() {
    vars_.set("PATH", files::utf8_of(empty_ / "bin"));
    vars_.set("JAVA_HOME", std::nullopt);
    vars_.set("XDG_DATA_HOME", files::utf8_of(empty_ / "data"));
  }

 private:
  TempDir empty_;
  testing::EnvOverride vars_;
};

// A real child process standing in for the game: killed and reaped at the end.
class SleepingGame {
 public:
  SleepingGame() : child_(testing::Child::start(testing::long_program().first, testing::long_program().second)) {}
  platform::ChildProcess process() const {
    return platform::ChildProcess(child_ ? static_cast<int>(child_->id()) : -1);
  }
  void stop() {
    if (child_) child_->kill();
  }

 private:
  std::optional<testing::Child> child_;
};

// The Java executable this system's runtimes hold.
const std::string kJava = platform::java_executable_names().front();
const std::string kRuntimeKey = "runtime." + std::string(platform::kPlatformName);

// An update server: the manifest, the client jar and the runtime archive.
class UpdateServer {
 public:
  UpdateServer() {
    TempDir dir;
    testing::write_zip(dir / "rt.zip", {{"jdk-21.0.5+11-jre/bin/" + kJava, "#!/bin/sh\n", 0755},
                                        {"jdk-21.0.5+11-jre/lib/modules", "modules", 0644}});
    runtime_zip = dir.read("rt.zip");
  }

  std::string jar = "client jar 1.4.2";
  std::string runtime_zip;
  std::optional<Reply> jar_reply;  // replaces the jar's answer when set
  bool offer_runtime = true;
  bool publish_jar_digest = true;
  std::string runtime_version = "21.0.5+11";
  std::string more;  // further manifest lines

  std::string manifest() const {
    std::string m = "version=1.4.2\nurl=" + server.url("/client.jar") + "\nchangelog=Fishing\n";
    if (publish_jar_digest) m += "sha256=" + sha_of(jar) + "\n";
    if (offer_runtime) {
      m += "runtime.version=" + runtime_version + "\n";
      m += kRuntimeKey + ".url=" + server.url("/rt.zip") + "\n";
      m += kRuntimeKey + ".sha256=" + sha_of(runtime_zip) + "\n";
    }
    return m + more;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.path());
    return out;
  }

  LoopbackServer server{[this](const SeenRequest& r) {
    if (r.path() == "/version.properties") return Reply{.body = manifest()};
    if (r.path() == "/client.jar") return jar_reply ? *jar_reply : file_reply(jar, r);
    if (r.path() == "/rt.zip") return file_reply(runtime_zip, r);
    return Reply{.status = 404};
  }};
};

class ClientUpdate : public ::testing::Test {
 protected:
  JavaFreeEnvironment env;
  UpdateServer update;
  testing::TestApp t{{"-Dvexmoor.manifest=" + update.server.url("/version.properties")}};
  ClientWork work;
  const fs::path home = t.home.path();
  std::vector<ProgressEvent> events;

  Services services() { return testing::installer_services(t, work); }
  EventSink sink() { return testing::record_progress(events); }
  Result<Json> update_now() {
    return client_update(services(), sink(), {.wait = [](std::chrono::milliseconds) {}});
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e.phase) out.push_back(e.phase);
    return out;
  }
  void install_client(const std::string& installed_properties) {
    std::ofstream(home / "orvel-client.jar") << update.jar;
    std::ofstream(home / "installed.properties") << installed_properties;
  }
};

TEST_F(ClientUpdate, FreshInstallOfRuntimeAndClient) {
  auto answer = update_now();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(compact(*answer),
            R"({"installed":"1.4.2","remote":"1.4.2","upToDate":true,"offline":false,)"
            R"("runtime":"Vexmoor runtime 21.0.5+11","running":false,"canPlay":true,"message":null,)"
            R"("changelog":"Fishing"})");
  EXPECT_EQ(phases(), (std::vector<std::string>{"manifest", "download", "verify", "extract", "download",
                                                "verify", "done"}));
  EXPECT_EQ(events.front(), client_step("manifest", "Checking for updates..."));
  EXPECT_EQ(events[1], client_step("download", "Downloading the Java runtime"));
  EXPECT_EQ(events.back(), client_step("done"));
  EXPECT_EQ(testing::file_bytes(home / "orvel-client.jar"), update.jar);
  EXPECT_EQ(testing::file_bytes(home / "runtime/21.0.5_11/bin" / kJava), "#!/bin/sh\n");
  EXPECT_FALSE(fs::exists(home / "runtime/21.0.5_11.zip"));
  EXPECT_EQ(testing::file_bytes(home / "installed.properties"),
            "#Vexmoor launcher - installed client version\nruntime.version=21.0.5+11\nsha256=" + sha_of(update.jar) +
                "\nversion=1.4.2\n");
  EXPECT_FALSE(work.busy.held());
}

TEST_F(ClientUpdate, UpToDateSendsOnlyManifestAndDone) {
  ASSERT_TRUE(update_now().ok());
  events.clear();
  auto answer = update_now();
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ((*answer)["upToDate"], true);
  EXPECT_EQ(events, (std::vector<ProgressEvent>{client_step("manifest", "Checking for updates..."),
                                                client_step("done")}));
}

TEST_F(ClientUpdate, SecondRunWhileOneHoldsTheLockIsTurnedAway) {
  auto held = work.busy.try_take();
  ASSERT_TRUE(held);
  auto answer = update_now();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Already working.");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(update.paths().empty());
}

TEST_F(ClientUpdate, ManifestWithoutRuntimeNeverTouchesRuntimeFolders) {
  update.offer_runtime = false;
  auto answer = update_now();
  ASSERT_TRUE(answer.ok());
  EXPECT_FALSE(fs::exists(home / "runtime"));
  EXPECT_EQ((*answer)["canPlay"], false);
  EXPECT_EQ((*answer)["message"], "No Java runtime found. Install Java 21, or ask for a launcher build with a runtime.");
  EXPECT_EQ((*answer)["runtime"], nullptr);
  EXPECT_EQ(update.paths(), (std::vector<std::string>{"/version.properties", "/client.jar"}));
}

TEST_F(ClientUpdate, OnlyTheRuntimeWhenTheClientIsCurrent) {
  install_client("version=1.4.2\nsha256=" + sha_of(update.jar) + "\n");
  auto answer = update_now();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(update.paths(), (std::vector<std::string>{"/version.properties", "/rt.zip"}));
  EXPECT_EQ(testing::file_bytes(home / "installed.properties"),
            "#Vexmoor launcher - installed client version\nruntime.version=21.0.5+11\nsha256=" + sha_of(update.jar) +
                "\nversion=1.4.2\n");
}

// The game holds its jar the way Windows programs do, without letting others delete or
// replace it: the update says what to do and keeps the verified download for next time.
TEST_F(ClientUpdate, JarHeldByTheGameKeepsTheVerifiedDownload) {
#if defined(_WIN32)
  update.offer_runtime = false;
  install_client("version=1.4.1\n");
  HANDLE game = ::CreateFileW((home / "orvel-client.jar").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(game, INVALID_HANDLE_VALUE);
  auto answer = update_now();
  ::CloseHandle(game);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Close the game client first, then press Update.");
  EXPECT_EQ(testing::file_bytes(home / "orvel-client.jar.download"), update.jar);
  EXPECT_EQ(events.back(), client_step("done"));

  // Once the game lets go, the next update installs the kept file without a new transfer.
  const size_t asked = update.paths().size();
  ASSERT_TRUE(update_now().ok());
  EXPECT_EQ(testing::file_bytes(home / "orvel-client.jar"), update.jar);
  EXPECT_FALSE(fs::exists(home / "orvel-client.jar.download"));
  const auto paths = update.paths();
  EXPECT_EQ(std::count(paths.begin() + static_cast<long>(asked), paths.end(), "/client.jar"), 1);
#else
  GTEST_SKIP() << "Linux renames over a file another program holds open; download_test refuses the rename "
                  "with an immutable file";
#endif
}

TEST_F(ClientUpdate, ManifestWithoutDigestStillRecordsTheJarsDigest) {
  update.offer_runtime = false;
  update.publish_jar_digest = false;
  ASSERT_TRUE(update_now().ok());
  EXPECT_EQ(testing::file_bytes(home / "installed.properties"),
            "#Vexmoor launcher - installed client version\nsha256=" + sha_of(update.jar) + "\nversion=1.4.2\n");
}

TEST_F(ClientUpdate, RunningGameBlocksOnlyAnUpdateThatIsDue) {
  update.offer_runtime = false;
  ASSERT_TRUE(update_now().ok());
  SleepingGame game;
  work.game.put(game.process());

  auto current = update_now();
  ASSERT_TRUE(current.ok()) << current.error();
  EXPECT_EQ((*current)["running"], true);

  update.jar = "client jar 1.4.3";
  events.clear();
  auto due = update_now();
  game.stop();
  ASSERT_FALSE(due.ok());
  EXPECT_EQ(due.error(), "Close the game first: the update replaces the client it is running on.");
  EXPECT_EQ(phases(), (std::vector<std::string>{"manifest", "done"}));
  EXPECT_EQ(testing::file_bytes(home / "orvel-client.jar"), "client jar 1.4.2");
}

TEST_F(ClientUpdate, UnreachableManifestAnswersOfflineWithoutDone) {
  testing::TestApp offline{{"-Dvexmoor.manifest=http://127.0.0.1:" + std::to_string(testing::unused_port()) + "/v.properties"}};
  ClientWork offline_work;
  auto answer = client_update(testing::installer_services(offline, offline_work), sink());
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ((*answer)["offline"], true);
  EXPECT_EQ((*answer)["canPlay"], false);
  // Said once, with the HTTP client's reason: "Couldn't reach the update server (…)."
  const std::string message = (*answer)["message"];
  EXPECT_TRUE(message.starts_with("Couldn't reach the update server (") && message.ends_with(").")) << message;
  EXPECT_EQ(message.find("update server", message.find("update server") + 1), std::string::npos) << message;
  EXPECT_EQ(phases(), (std::vector<std::string>{"manifest"}));
  EXPECT_FALSE(offline_work.busy.held());
}

TEST_F(ClientUpdate, DownloadFailureIsTheAnswerAfterDone) {
  update.offer_runtime = false;
  update.jar_reply = Reply{.status = 404};
  auto answer = update_now();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Download returned HTTP 404");
  EXPECT_EQ(events.back(), client_step("done"));
  EXPECT_FALSE(fs::exists(home / "installed.properties"));
  EXPECT_FALSE(work.busy.held());
}

TEST_F(ClientUpdate, UnusableRuntimeArchiveKeepsTheOldState) {
  update.runtime_zip = "this is no zip";
  install_client("version=1.4.2\nsha256=" + sha_of(update.jar) + "\n");
  const std::string before = testing::file_bytes(home / "installed.properties");
  auto answer = update_now();
  ASSERT_FALSE(answer.ok());
  EXPECT_TRUE(answer.error().starts_with("Bad runtime archive: ")) << answer.error();
  EXPECT_EQ(testing::file_bytes(home / "installed.properties"), before);
}

TEST_F(ClientUpdate, RuntimeRecordedEvenWhenTheClientThenFails) {
  update.jar_reply = Reply{.status = 500};
  auto answer = update_now();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(testing::file_bytes(home / "installed.properties"),
            "#Vexmoor launcher - installed client version\nruntime.version=21.0.5+11\n");
  // The next run fetches only the client.
  update.jar_reply.reset();
  ASSERT_TRUE(update_now().ok());
  auto paths = update.paths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/rt.zip"), 1);
}

// The commands as the page calls them, events included.
TEST_F(ClientUpdate, CommandsThroughTheDispatcher) {
  register_commands(t.table, services());
  auto state = t.call("client_state");
  ASSERT_TRUE(state.ok());
  EXPECT_EQ(compact(*state),
            R"({"installed":null,"remote":"1.4.2","upToDate":false,"offline":false,"runtime":null,)"
            R"("running":false,"canPlay":true,"message":null,"changelog":"Fishing"})");
  EXPECT_TRUE(t.host.events().empty());

  auto updated = t.call("client_update");
  ASSERT_TRUE(updated.ok()) << updated.error();
  EXPECT_EQ((*updated)["upToDate"], true);
  auto recorded = t.host.events();
  ASSERT_FALSE(recorded.empty());
  for (const auto& e : recorded) EXPECT_EQ(e.name, "progress");
  EXPECT_EQ(compact(recorded.front().payload),
            R"({"task":"client","phase":"manifest","file":null,"done":0,"total":0,"message":"Checking for updates..."})");
  EXPECT_EQ(compact(recorded.back().payload),
            R"({"task":"client","phase":"done","file":null,"done":0,"total":0,"message":""})");
}

class ClientStateOf : public ClientUpdate {};

TEST_F(ClientStateOf, OfflineCases) {
  struct Case {
    const char* name;
    bool client;
    bool java;
    bool can_play;
    std::optional<std::string> message_start;
    std::string fetch_failure = "boom";
  } cases[] = {
      {"client and java", true, true, true, std::nullopt},
      {"client without java", true, false, false, "No Java runtime found."},
      {"nothing installed", false, true, false, "Couldn't reach the update server. boom"},
      // The fetch's own sentence already says it: not twice.
      {"nothing installed, no connection", false, true, false,
       "Couldn't reach the update server (Couldn't connect to server).",
       "Couldn't reach the update server (Couldn't connect to server)."},
  };
  for (const auto& c : cases) {
    TempDir java;
    if (c.java) {
      testing::make_java_home(java.path(), platform::java_executable_names());
      testing::set_env("JAVA_HOME", java.text());
    } else {
      testing::set_env("JAVA_HOME", std::nullopt);
    }
    fs::remove_all(home / "orvel-client.jar");
    if (c.client) install_client("version=1.4.1\n");
    ClientState s = client_state(services(), Result<Manifest>(fail(c.fetch_failure)));
    EXPECT_TRUE(s.offline) << c.name;
    EXPECT_EQ(s.remote, std::nullopt) << c.name;
    EXPECT_FALSE(s.up_to_date) << c.name;
    EXPECT_EQ(s.changelog, std::nullopt) << c.name;
    EXPECT_EQ(s.can_play, c.can_play) << c.name;
    EXPECT_EQ(s.message, c.message_start) << c.name;
    EXPECT_EQ(s.installed, c.client ? std::optional<std::string>("1.4.1") : std::nullopt) << c.name;
    if (c.java) {
      EXPECT_EQ(s.runtime, "JAVA_HOME (" + java.text() + ")") << c.name;
    }
  }
  testing::set_env("JAVA_HOME", std::nullopt);
}

TEST_F(ClientStateOf, OnlineCases) {
  const Manifest with_runtime{"1.4.2", "u", "", "", RuntimeRelease{"21", "r", ""}};
  const Manifest without_runtime{"1.4.2", "u", "", "", std::nullopt};
  struct Case {
    const char* name;
    Manifest manifest;
    const char* installed;  // installed.properties, with the jar present
    bool up_to_date;
    bool can_play;
    std::optional<std::string> message;
  } cases[] = {
      {"runtime offered, none found: play will install it", with_runtime, nullptr, false, true, std::nullopt},
      {"no runtime anywhere", without_runtime, nullptr, false, false,
       "No Java runtime found. Install Java 21, or ask for a launcher build with a runtime."},
      {"client current, no runtime offered", without_runtime, "version=1.4.2\n", true, false,
       "No Java runtime found. Install Java 21, or ask for a launcher build with a runtime."},
      {"client current, runtime missing", with_runtime, "version=1.4.2\n", false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    fs::remove_all(home / "orvel-client.jar");
    fs::remove_all(home / "installed.properties");
    if (c.installed) install_client(c.installed);
    ClientState s = client_state(services(), c.manifest);
    EXPECT_FALSE(s.offline) << c.name;
    EXPECT_EQ(s.remote, "1.4.2") << c.name;
    EXPECT_EQ(s.changelog, std::nullopt) << c.name;  // empty changelog
    EXPECT_EQ(s.up_to_date, c.up_to_date) << c.name;
    EXPECT_EQ(s.can_play, c.can_play) << c.name;
    EXPECT_EQ(s.message, c.message) << c.name;
  }
}

// A Java older than the manifest's "java.min" is no runtime for the client: without a
// runtime to install the player is told which Java to get; with one, play installs it.
TEST_F(ClientStateOf, JavaBelowTheManifestsMinimumIsPassedOver) {
  TempDir jdk;
  testing::make_java_home(jdk.path(), platform::java_executable_names());
  testing::make_file(jdk / "release", "JAVA_VERSION=\"17.0.2\"\n");
  testing::set_env("JAVA_HOME", jdk.text());
  const std::string at_home = "JAVA_HOME (" + jdk.text() + ")";
  auto manifest = [](std::optional<unsigned> min, bool runtime) {
    Manifest m{"1.4.2", "u", "", "", std::nullopt};
    if (runtime) m.runtime = RuntimeRelease{"21", "r", ""};
    m.java_min = min;
    return m;
  };
  struct Case {
    const char* name;
    Manifest manifest;
    std::optional<std::string> runtime;
    bool can_play;
    std::optional<std::string> message;
  } cases[] = {
      {"an old manifest: any Java", manifest(std::nullopt, false), at_home, true, std::nullopt},
      {"Java 17 is enough", manifest(17, false), at_home, true, std::nullopt},
      {"too old, nothing to install", manifest(21, false), std::nullopt, false,
       "No Java runtime found. Install Java 21, or ask for a launcher build with a runtime."},
      {"a later minimum is named", manifest(25, false), std::nullopt, false,
       "No Java runtime found. Install Java 25, or ask for a launcher build with a runtime."},
      {"too old, the manifest's runtime will be installed", manifest(21, true), std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    ClientState s = client_state(services(), c.manifest);
    EXPECT_EQ(s.runtime, c.runtime) << c.name;
    EXPECT_EQ(s.can_play, c.can_play) << c.name;
    EXPECT_EQ(s.message, c.message) << c.name;
  }
  // Offline nothing says what the client needs: the found Java counts, as before.
  install_client("version=1.4.1\n");
  EXPECT_EQ(client_state(services(), Result<Manifest>(fail("boom"))).runtime, at_home);
  testing::set_env("JAVA_HOME", std::nullopt);
}

TEST_F(ClientUpdate, TheManifestsRuntimeReplacesAJavaTooOld) {
  TempDir jdk;
  testing::make_java_home(jdk.path(), platform::java_executable_names());
  testing::make_file(jdk / "release", "JAVA_VERSION=\"1.8.0_402\"\n");
  testing::set_env("JAVA_HOME", jdk.text());
  update.more = "java.min=21\n";
  auto answer = update_now();
  testing::set_env("JAVA_HOME", std::nullopt);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ((*answer)["runtime"], "Vexmoor runtime 21.0.5+11");
  EXPECT_EQ((*answer)["canPlay"], true);
}

TEST_F(ClientStateOf, VersionWithoutJarIsNotInstalled) {
  std::ofstream(home / "installed.properties") << "version=1.4.2\n";
  ClientState s = client_state(services(), Manifest{"1.4.2", "u", "", "", std::nullopt});
  EXPECT_EQ(s.installed, std::nullopt);
  EXPECT_FALSE(s.up_to_date);
}

TEST_F(ClientStateOf, RunningReflectsTheGameSlot) {
  EXPECT_FALSE(work.game.running());
  SleepingGame game;
  work.game.put(game.process());
  EXPECT_TRUE(work.game.running());
  game.stop();
  for (int i = 0; i < 100 && work.game.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(work.game.running());
  // The check never empties the slot: the game watcher does.
  EXPECT_TRUE(work.game.get().has_value());
}

}  // namespace
}  // namespace vexmoor::installer

namespace vexmoor::installer {
namespace {

TEST(ClientStateConfiguredJava, TheConfiguredPathIsTheRuntimeShown) {
  JavaFreeEnvironment env;
  TempDir jdk;
  testing::make_java_home(jdk.path(), platform::java_executable_names());
  testing::TestApp t({"-Dvexmoor.java=" + jdk.text(),
                      "-Dvexmoor.manifest=http://127.0.0.1:" + std::to_string(testing::unused_port()) + "/v.properties"});
  ClientWork work;
  ClientState s = client_state(testing::installer_services(t, work), Result<Manifest>(fail("offline")));
  EXPECT_EQ(s.runtime, "configured (" + jdk.text() + ")");
}

}  // namespace
}  // namespace vexmoor::installer
