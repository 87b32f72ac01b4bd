// `play` end to end against a local game server, with a stand-in for Java that
// records exactly what it was started with.

#include "game/play.hpp"

#include <gtest/gtest.h>

#include "base/utf8_path.hpp"
#include "bridge/launch_token.hpp"
#include "game/play_fixture.hpp"
#include "installer/installed_state.hpp"
#include "platform/platform.hpp"
#include "platform/scratch.hpp"

#if defined(_WIN32)
#include "platform/windows/win_text.hpp"
#endif

namespace vexmoor::game {
namespace {

using testing::PlayFixture;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// The log's lines after the separator line that starts each game.
std::string after_separators(const std::string& log) {
  std::string out;
  for (const auto& line : lines(log))
    if (!line.starts_with("=== Game started ")) out += line + "\n";
  return out;
}

size_t separators(const std::string& log) {
  size_t n = 0;
  for (const auto& line : lines(log)) n += line.starts_with("=== Game started ");
  return n;
}

// No argument file left in the home (no folder for them counts too).
bool argument_folder_empty(const std::filesystem::path& home) {
  std::error_code ec;
  if (!std::filesystem::is_directory(home / "game-args", ec)) return true;
  return std::filesystem::is_empty(home / "game-args", ec);
}

// Sets an environment variable of this test process for one test.
struct ScopedEnv : platform::test::ScopedEnv {
  ScopedEnv(std::string name, const char* value)
      : platform::test::ScopedEnv(std::move(name),
                                  value ? std::optional<std::string>(value) : std::nullopt) {}
};

TEST(Play, TokenLaunchInstallsStartsWatchesAndReportsTheExit) {
  PlayFixture f;
  f.t->home.write("test-exit-code", "3");
  auto answer = f.play();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->is_null());
  ASSERT_TRUE(f.wait_for_exit_event());

  EXPECT_EQ(f.phases(),
            (std::vector<std::string>{"manifest", "verify", "token", "launch", "done"}));
  EXPECT_EQ(f.exits(), std::vector<Json>{3});
  EXPECT_EQ(f.t->host.raised(), 1);
  EXPECT_EQ(f.server.token_bodies(), std::vector<std::string>{R"({"device_trust":"dt-1"})"});

  const std::string jar = (f.home() / "orvel-client.jar").string();
  const auto args = lines(f.t->home.read("java-args"));
  ASSERT_EQ(args.size(), 10u);
  // The token travels in the argument file, never on the command line.
  const std::string folder = "@" + files::utf8_of(f.home() / "game-args") + std::string(1, std::filesystem::path::preferred_separator);
  EXPECT_TRUE(args[3].starts_with(folder) && args[3].ends_with(".args")) << args[3];
  EXPECT_EQ(args, (std::vector<std::string>{"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", args[3],
                                            "-Dvexmoor.displayname=Ann Vale",
                                            "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd",
                                            "-Dvexmoor.memory=2048", "-jar", jar}));
  EXPECT_EQ(f.t->home.read("java-argfile"), "\"-Dvexmoor.launchtoken=tok-1\"\n");
#if !defined(_WIN32)
  EXPECT_EQ(f.t->home.read("java-argfile-modes"), "600\n700\n");
#endif
  EXPECT_TRUE(argument_folder_empty(f.home())) << "gone once the game ended";
  auto endpoint = f.bridge->endpoint();
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(
      lines(f.t->home.read("java-env")),
      (std::vector<std::string>{
          "VEXMOOR_LAUNCHER_BRIDGE=http://127.0.0.1:" + std::to_string(endpoint->port),
          "VEXMOOR_LAUNCHER_SECRET=" + endpoint->secret, "VX_ACCESS_TOKEN=", "VX_CHARACTER_ID=-7",
          "VX_DISPLAY_NAME=Ann Vale", "VX_REFRESH_TOKEN=", "VX_SESSION_ID=tok-1"}));
  const std::string log = f.t->home.read("client.log");
  EXPECT_EQ(separators(log), 1u) << log;
  EXPECT_TRUE(log.starts_with("=== Game started ")) << log;
  EXPECT_EQ(after_separators(log), "stand-in game started\nstand-in error line\n");
  EXPECT_EQ(f.bridge->context().device_trust, "dt-1");
  EXPECT_EQ(installer::read_installed_state(f.home()).version, "1.0.0");
  EXPECT_FALSE(f.work.busy.held());
}

TEST(Play, PasswordLoginAsksForNoTokenAndStartsNoBridge) {
  PlayFixture f;
  auto answer =
      f.play({{"displayName", "Ann Vale"}, {"passwordLogin", true}, {"deviceTrust", nullptr}});
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_TRUE(f.wait_for_exit_event());
  EXPECT_EQ(f.phases(), (std::vector<std::string>{"manifest", "verify", "launch", "done"}));
  EXPECT_TRUE(f.server.token_bodies().empty());
  EXPECT_FALSE(f.bridge->endpoint());
  EXPECT_EQ(lines(f.t->home.read("java-args")),
            (std::vector<std::string>{"-Xmx2048m", "-Xss2m", "-Djna.nosys=true",
                                      "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar",
                                      (f.home() / "orvel-client.jar").string()}));
  EXPECT_EQ(f.t->home.read("java-env"), "");
  EXPECT_FALSE(std::filesystem::exists(f.home() / "java-argfile")) << "no secret, no file";
  EXPECT_EQ(f.exits(), std::vector<Json>{0});
}

TEST(Play, BlankTokenStartsLikeAPasswordLoginButStartsTheBridge) {
  PlayFixture f;
  f.server.token_answer(200, R"({"token":"  ","account_id":5})");
  ASSERT_TRUE(f.play());
  ASSERT_TRUE(f.wait_for_exit_event());
  EXPECT_TRUE(f.bridge->endpoint());
  EXPECT_EQ(f.t->home.read("java-env"), "");
  for (const auto& arg : lines(f.t->home.read("java-args")))
    EXPECT_FALSE(arg.starts_with("-Dvexmoor.launchtoken") ||
                 arg.starts_with("-Dvexmoor.displayname"))
        << arg;
}

TEST(Play, SettingsAccountVariablesAndTrustStoreShapeTheLaunch) {
  ScopedEnv session("VX_SESSION_ID", "inherited-by-the-launcher");
  ScopedEnv bridge("VEXMOOR_LAUNCHER_SECRET", "stale");
  ScopedEnv tool_options("JAVA_TOOL_OPTIONS", "-Dinherited=1");
  PlayFixture f({"-Dvexmoor.accountvars=false", "-Dvexmoor.truststore=/etc/vexmoor/trust.jks",
                 "-Dvexmoor.truststorepassword=pw"});
  f.app().settings.with([](Settings& s) {
    s.memory_mb = 4096;
    s.look = "634";
    s.graphics = "classic";
  });
  ASSERT_TRUE(f.play({{"displayName", "  "}}));
  ASSERT_TRUE(f.wait_for_exit_event());
  EXPECT_EQ(f.server.token_bodies(), std::vector<std::string>{"{}"});
  const auto args = lines(f.t->home.read("java-args"));
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(args, (std::vector<std::string>{"-Xmx4096m", "-Xss2m", "-Djna.nosys=true", args[3],
                                            "-Dvexmoor.graphics=classic", "-Dvexmoor.memory=4096",
                                            "-Dvexmoor.look=634", "-jar",
                                            (f.home() / "orvel-client.jar").string()}));
  // The password reaches neither the tool options (Java prints those into the log) nor the
  // command line.
  EXPECT_EQ(f.t->home.read("java-argfile"),
            "\"-Dvexmoor.launchtoken=tok-1\"\n\"-Djavax.net.ssl.trustStore=/etc/vexmoor/trust.jks\"\n"
            "\"-Djavax.net.ssl.trustStorePassword=pw\"\n");
  auto endpoint = f.bridge->endpoint();
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(lines(f.t->home.read("java-env")),
            (std::vector<std::string>{
                "JAVA_TOOL_OPTIONS=-Dinherited=1",
                "VEXMOOR_LAUNCHER_BRIDGE=http://127.0.0.1:" + std::to_string(endpoint->port),
                "VEXMOOR_LAUNCHER_SECRET=" + endpoint->secret}));
}

TEST(Play, FailuresAnswerTheSentenceAndSendTheErrorEvent) {
  struct Case {
    const char* name;
    std::function<void(PlayFixture&)> arrange;
    std::string message;
    std::vector<std::string> phases;
  };
  const std::vector<Case> cases = {
      {"manifest unreachable, nothing installed",
       [](PlayFixture& f) { f.server.manifest_fails(500); },
       "Couldn't reach the update server. Manifest returned HTTP 500",
       {"manifest", "error"}},
      {"token refused by the server",
       [](PlayFixture& f) { f.server.token_answer(401, R"({"error":"Sign in again."})"); },
       "Sign in again.",
       {"manifest", "verify", "token", "error"}},
      {"token not a text",
       [](PlayFixture& f) { f.server.token_answer(200, R"({"token":12})"); },
       std::string(bridge::kNoLaunchToken),
       {"manifest", "verify", "token", "error"}},
      {"argument folder cannot be made",
       [](PlayFixture& f) { f.t->home.write("game-args", "in the way"); },
       "Not a directory",
       {"manifest", "verify", "token", "launch", "error"}},
      {"log file cannot be opened",
       [](PlayFixture& f) { std::filesystem::create_directory(f.home() / "client.log"); },
#if defined(_WIN32)
       platform::win::system_message(ERROR_ACCESS_DENIED),
#else
       "Is a directory",
#endif
       {"manifest", "verify", "token", "launch", "error"}},
#if defined(_WIN32)
      {"java cannot be started",
       [](PlayFixture& f) { f.tools.write("java.exe", "not a program"); },
       "Couldn't launch: " + platform::win::system_message(ERROR_BAD_EXE_FORMAT),
       {"manifest", "verify", "token", "launch", "error"}},
#else
      {"java cannot be started",
       [](PlayFixture& f) {
         std::filesystem::permissions(f.tools / "java", std::filesystem::perms::owner_read);
       },
       "Couldn't launch: Permission denied",
       {"manifest", "verify", "token", "launch", "error"}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    c.arrange(f);
    auto answer = f.play();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), c.message);
    EXPECT_EQ(f.phases(), c.phases);
    EXPECT_FALSE(f.work.busy.held());
    EXPECT_FALSE(f.work.game.get());
    EXPECT_TRUE(argument_folder_empty(f.home())) << "a start that failed leaves no file";
  }
}

TEST(Play, NoJavaAnywhere) {
  ScopedEnv path("PATH", "/nonexistent");
  ScopedEnv java_home("JAVA_HOME", nullptr);
  PlayFixture f({"-Dvexmoor.java=/nonexistent/java"}, /*stand_in=*/false);
  auto answer = f.play();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), kNoJava);
  EXPECT_EQ(f.phases(), (std::vector<std::string>{"manifest", "verify", "error"}));
}

// The only Java on the machine is older than the manifest's "java.min": play does not
// start a game that would die at once; without the key the same Java plays.
TEST(Play, AJavaOlderThanTheManifestAsksForIsNotStarted) {
  PlayFixture f({}, /*stand_in=*/false);
  const std::string name = platform::java_executable_names().back();
  std::filesystem::create_directories(f.tools / "jdk" / "bin");
  std::filesystem::copy_file(f.tools / name, f.tools / "jdk" / "bin" / name);
  f.tools.write("jdk/release", "JAVA_VERSION=\"17.0.2\"\n");
  ScopedEnv path("PATH", "/nonexistent");
  ScopedEnv java_home("JAVA_HOME", f.tools.text().append("/jdk").c_str());

  f.server.add_to_manifest("java.min=21\n");
  auto refused = f.play();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), kNoJava);
  EXPECT_TRUE(f.exits().empty());

  f.publish(f.jar_bytes);
  f.server.add_to_manifest("java.min=17\n");
  auto played = f.play();
  ASSERT_TRUE(played) << played.error();
  EXPECT_TRUE(f.wait_for_exit_event());
}

TEST(Play, DamagedClientIsFetchedAgainOnlineAndRefusedOffline) {
  PlayFixture f;
  ASSERT_TRUE(f.play());
  ASSERT_TRUE(f.wait_for_exit_event());
  ASSERT_EQ(f.server.jar_requests(), 1);

  f.t->home.write("orvel-client.jar", "a client jar, version one, damaged");
  f.server.manifest_fails(503);
  auto offline = f.play();
  ASSERT_FALSE(offline);
  EXPECT_EQ(offline.error(), kDamagedOffline);

  f.publish(f.jar_bytes);
  ASSERT_TRUE(f.play());
  EXPECT_EQ(f.server.jar_requests(), 2);
  EXPECT_EQ(f.t->home.read("orvel-client.jar"), f.jar_bytes);
}

TEST(Play, OfflineWithAnIntactClientStartsIt) {
  PlayFixture f;
  ASSERT_TRUE(f.play());
  ASSERT_TRUE(f.wait_for_exit_event());
  f.server.manifest_fails(500);
  auto before = f.t->host.events().size();
  ASSERT_TRUE(f.play());
  ASSERT_TRUE(f.wait_until([&] { return f.exits().size() == 2; }));
  std::vector<std::string> later;
  auto events = f.t->host.events();
  for (size_t i = before; i < events.size(); ++i)
    if (events[i].name == "progress") later.push_back(events[i].payload["phase"]);
  EXPECT_EQ(later, (std::vector<std::string>{"manifest", "verify", "token", "launch", "done"}));
}

TEST(Play, SecondPlayWhileTheGameRunsTracksOnlyTheNewerGame) {
  PlayFixture f;
  f.t->home.write("test-sleep", "1");
  ASSERT_TRUE(f.play());
  const int first = f.work.game.get()->pid;
  f.t->home.write("test-sleep", "2");
  f.t->home.write("test-exit-code", "5");
  ASSERT_TRUE(f.play());
  EXPECT_NE(f.work.game.get()->pid, first);
  ASSERT_TRUE(f.wait_for_exit_event());
  EXPECT_EQ(f.exits(), std::vector<Json>{5});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(f.exits().size(), 1u);
  // Both games' lines are in the log, each after its own separator; the older one's
  // argument file went with it although nobody reports its end.
  const std::string log = f.t->home.read("client.log");
  EXPECT_EQ(separators(log), 2u) << log;
  EXPECT_EQ(after_separators(log),
            "stand-in game started\nstand-in error line\nstand-in game started\nstand-in error line\n");
  EXPECT_TRUE(f.wait_until([&] { return argument_folder_empty(f.home()); }));
}

TEST(Play, RefusedWhileBusyWithoutAnyEvent) {
  PlayFixture f;
  auto held = f.work.busy.try_take();
  auto answer = f.play();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Already working.");
  EXPECT_TRUE(f.t->host.events().empty());
}

TEST(Play, RequestWithoutADisplayNameIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* name;
    Json args;
  };
  const std::vector<Case> cases = {
      {"no displayName", {{"req", {{"passwordLogin", true}}}}},
      {"displayName not a text", {{"req", {{"displayName", 5}}}}},
      {"passwordLogin not a boolean", {{"req", {{"displayName", "A"}, {"passwordLogin", "yes"}}}}},
      {"deviceTrust not a text", {{"req", {{"displayName", "A"}, {"deviceTrust", 1}}}}},
      {"req not an object", {{"req", "Ann"}}},
      {"no req", Json::object()},
  };
  PlayFixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = f.t->call("play", c.args);
    ASSERT_FALSE(answer);
    EXPECT_TRUE(answer.error().starts_with("The ")) << answer.error();
  }
  EXPECT_TRUE(f.t->host.events().empty());
  EXPECT_EQ(f.server.jar_requests(), 0);
}

}  // namespace
}  // namespace vexmoor::game
