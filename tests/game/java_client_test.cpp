// The real thing: a JVM running the test client jar, talking to the launcher's bridge,
// started through `play` in-process and through vexmoor-cli.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/files.hpp"
#include "game/play_fixture.hpp"
#include "installer/digest.hpp"
#include "platform/scratch.hpp"

namespace vexmoor::game {
namespace {

#if defined(_WIN32)
TEST(JavaClient, NeedsAWindowsJava) {
  GTEST_SKIP()
      << "No Windows Java can be had under Wine (it starts a Linux Java, whose output never "
         "reaches the log handle); the end-to-end play test runs a stand-in game instead.";
}
#else
using testing::PlayFixture;

std::string test_client_jar() {
  return *files::read_all(GAME_TEST_CLIENT_JAR);
}

std::string java_path() {
  return std::filesystem::canonical("/usr/bin/java").string();
}

bool has_line(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l == line) return true;
  return false;
}

std::string sha256(std::string_view text) {
  installer::Sha256 hash;
  hash.update(text);
  return hash.finish();
}

TEST(JavaClient, GetsAFreshTokenFromTheBridgeAndItsExitCodeIsReported) {
  PlayFixture f({"-Dvexmoor.java=" + java_path()}, /*stand_in=*/false);
  f.publish(test_client_jar());
  f.t->home.write("test-exit-code", "7");
  auto answer = f.play();
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_TRUE(f.wait_for_exit_event(60));
  EXPECT_EQ(f.exits(), std::vector<Json>{7});

  const std::string log = f.t->home.read("client.log");
  SCOPED_TRACE(log);
  EXPECT_TRUE(has_line(log, "jvm-arg -Xmx2048m"));
  EXPECT_TRUE(has_line(log, "jvm-arg -Dvexmoor.displayname=Ann Vale"));
  // Java read the token from the argument file.
  EXPECT_TRUE(has_line(log, "property vexmoor.launchtoken sha256 " + sha256("tok-1")));
  EXPECT_TRUE(has_line(log, "property vexmoor.memory=2048"));
  EXPECT_TRUE(has_line(log, "cwd " + f.home().string()));
  EXPECT_TRUE(has_line(log, "env VX_SESSION_ID=sha256 " + sha256("tok-1")));
  EXPECT_TRUE(has_line(log, "env VX_CHARACTER_ID=-7"));
  EXPECT_TRUE(has_line(log, "env JAVA_TOOL_OPTIONS unset"));
  // A token minted for the running game, not the one it was started with.
  EXPECT_TRUE(has_line(
      log, R"(bridge right 200 {"account_id":-7,"display_name":"Ann Vale","token":"sha256 )" +
               sha256("tok-2") + "\"}"));
  EXPECT_TRUE(has_line(log, R"(bridge wrong 403 {"error":"forbidden"})"));
  EXPECT_TRUE(has_line(log, R"(bridge none 403 {"error":"forbidden"})"));
  EXPECT_TRUE(has_line(log, "stderr works"));
  EXPECT_EQ(f.server.token_bodies(),
            (std::vector<std::string>{R"({"device_trust":"dt-1"})", R"({"device_trust":"dt-1"})"}));
}

// Whether a user other than the owner could read `path`: it is readable by others and
// every folder above it lets others through.
bool readable_by_others(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  if ((fs::status(path).permissions() & fs::perms::others_read) == fs::perms::none) return false;
  for (fs::path p = path.parent_path(); !p.empty(); p = p.parent_path()) {
    if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
    if (p == p.root_path()) break;
  }
  return true;
}

// A trust store Java can open with `password` (the game's HTTP client opens it).
bool make_trust_store(const std::string& path, const std::string& password) {
  const std::string keytool =
      (std::filesystem::path(java_path()).parent_path() / "keytool").string();
  std::vector<std::string> words = {keytool,  "-genkeypair", "-keystore", path,     "-storetype",
                                    "PKCS12", "-storepass",  password,    "-alias", "game",
                                    "-dname", "CN=game",     "-keyalg",   "EC"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), ::environ) != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string proc_file(int pid, const char* name) {
  return *files::read_all("/proc/" + std::to_string(pid) + "/" + name);
}

// While the game runs, its launch token and the trust store's password are in no
// command line, no variable the JVM prints, no file another user could read, and not in
// client.log; the argument file that carried them is gone while the game still runs.
// The home's name has a space and non-ASCII letters, and so have the trust store's path
// and password, which reach the game's Java unchanged.
TEST(JavaClient, SecretsReachTheGameAndNoOtherUserNorItsLog) {
  namespace fs = std::filesystem;
  platform::test::ScopedEnv tool_options("JAVA_TOOL_OPTIONS", std::string("-Dinherited=1"));
  testing::TempDir where(" Zoë Łódź");
  const std::string store = files::utf8_of(where / "trüst store.p12");
  const std::string password = "pa ss\"w0rd\\end #@";
  ASSERT_TRUE(make_trust_store(store, password));
  PlayFixture f({"-Dvexmoor.java=" + java_path(), "-Dvexmoor.accountvars=false",
                 "-Dvexmoor.truststore=" + store, "-Dvexmoor.truststorepassword=" + password},
                /*stand_in=*/false, " Zoë Łódź");
  f.publish(test_client_jar());
  f.t->home.write("test-hold", "");
  auto answer = f.play();
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_TRUE(f.wait_until([&] { return has_line(f.t->home.read("client.log"), "holding"); }, 60))
      << f.t->home.read("client.log");
  const int pid = f.work.game.get()->pid;
  ASSERT_TRUE(f.wait_until([&] {
    std::error_code ec;
    return fs::is_empty(f.home() / "game-args", ec);
  })) << "the argument file outlived the game's start";
  EXPECT_TRUE(f.work.game.running()) << "removed because the game read it, not because it ended";

  const std::vector<std::string> secrets = {"tok-1", "tok-2", password};
  const std::string cmdline = proc_file(pid, "cmdline");
  EXPECT_NE(cmdline.find(std::string("@") + files::utf8_of(f.home() / "game-args")),
            std::string::npos);
  const std::string variables = proc_file(pid, "environ");
  for (const auto& secret : secrets) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(cmdline.find(secret), std::string::npos);
    EXPECT_EQ(variables.find(secret), std::string::npos);
  }
  EXPECT_EQ(fs::status("/proc/" + std::to_string(pid) + "/environ").permissions() & fs::perms::all,
            fs::perms::owner_read);
  // The JVM's own performance data names its arguments too.
  for (const auto& dir : fs::directory_iterator("/tmp")) {
    const fs::path data = dir.path() / std::to_string(pid);
    if (dir.path().filename().string().starts_with("hsperfdata_") && fs::exists(data))
      EXPECT_FALSE(readable_by_others(data)) << data;
  }
  for (const auto& entry : fs::recursive_directory_iterator(f.home())) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = files::read_all(entry.path()).value_or("");
    for (const auto& secret : secrets)
      if (bytes.find(secret) != std::string::npos)
        EXPECT_FALSE(readable_by_others(entry.path())) << entry.path() << " holds " << secret;
  }

  fs::remove(f.home() / "test-hold");
  ASSERT_TRUE(f.wait_for_exit_event(60));
  const std::string log = f.t->home.read("client.log");
  SCOPED_TRACE(log);
  EXPECT_TRUE(has_line(log, "property vexmoor.launchtoken sha256 " + sha256("tok-1")));
  EXPECT_TRUE(has_line(log, "property javax.net.ssl.trustStore=" + store));
  EXPECT_TRUE(
      has_line(log, "property javax.net.ssl.trustStorePassword sha256 " + sha256(password)));
  // Java still reports the player's own tool options, and only those.
  EXPECT_TRUE(has_line(log, "Picked up JAVA_TOOL_OPTIONS: -Dinherited=1"));
  for (const auto& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(JavaClient, CliStaysUpUntilTheGameEndsAndPrintsItsExit) {
  PlayFixture f;  // only for its server and a home the CLI can use
  f.publish(test_client_jar());
  testing::TempDir home;
  home.write("test-exit-code", "4");
  const std::string command =
      std::string(VEXMOOR_BINARY_DIR) + "/vexmoor-cli -Dvexmoor.home=" + home.path().string() +
      " -Dvexmoor.api=" + f.server.base() + " -Dvexmoor.manifest=" + f.server.manifest_url() +
      " -Dvexmoor.java=" + java_path() + " play '{\"req\":{\"displayName\":\"Ann Vale\"}}' 2>" +
      (home / "events").string();
  FILE* cli = ::popen(command.c_str(), "r");
  ASSERT_NE(cli, nullptr);
  std::string out;
  std::array<char, 256> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), cli)) out.append(buffer.data(), n);
  const int status = ::pclose(cli);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, "null\n");
  const std::string events = home.read("events");
  EXPECT_TRUE(has_line(events, R"({"event":"client-exit","payload":4})")) << events;
  EXPECT_TRUE(
      has_line(home.read("client.log"),
               R"(bridge right 200 {"account_id":-7,"display_name":"Ann Vale","token":"sha256 )" +
                   sha256("tok-2") + "\"}"))
      << home.read("client.log");
}

#endif

}  // namespace
}  // namespace vexmoor::game
