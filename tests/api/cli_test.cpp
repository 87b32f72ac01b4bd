// The command-line front end, run as a real process against a real server.

#include <gtest/gtest.h>

#include "api/cli_run.hpp"
#include "api/raw_server.hpp"

namespace vexmoor::testing {
namespace {

TEST(Cli, ApiRequestAnswersStatusAndBody) {
  RawServer server(
      [](const SeenRequest& r) { return http_reply(200, R"({"seen":")" + r.target + "\"}"); });
  TempDir dir;
  auto run = run_cli(dir, {"-Dvexmoor.api=" + server.url(), "api_request",
                           R"({"method":"GET","path":"/x","body":null})"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "{\"status\":200,\"body\":\"{\\\"seen\\\":\\\"/x\\\"}\"}\n");
}

TEST(Cli, AccountSignInIsRememberedByTheNextRun) {
  RawServer server([](const SeenRequest& r) {
    if (r.target == "/auth/account/sign-in")
      return http_reply(200, R"({"session":"tok-cli","account":{"username":"Ada"}})");
    return http_reply(404, "");
  });
  TempDir dir;
  std::string api = "-Dvexmoor.api=" + server.url();
  auto signed_in = run_cli(
      dir, {api, "account_auth",
            R"({"path":"/auth/account/sign-in","body":{"username":"ada","password":"pw"}})"});
  EXPECT_EQ(signed_in.exit_code, 0);
  EXPECT_EQ(signed_in.out, "{\"account\":{\"username\":\"Ada\"}}\n");

  auto info = run_cli(dir, {api, "session_get"});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_EQ(info.out,
            "{\"signedIn\":true,\"username\":\"Ada\",\"avatarUrl\":\"\",\"lastProfile\":null}\n");
}

TEST(Cli, FailureSentenceExitsWithOne) {
  TempDir dir;
  auto run = run_cli(dir, {"-Dvexmoor.api=http://127.0.0.1:" + std::to_string(refused_port()),
                           "api_request", R"({"method":"GET","path":"/x","body":null})"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "The server is not answering.\n");
}

// The arguments text of an operator's script: a repeated member is not read as its last copy.
TEST(Cli, SettingsWithARepeatedMemberAreRefused) {
  TempDir dir;
  auto run = run_cli(dir, {"settings_set", R"({"settings":{"memoryMb":2048,"memoryMb":1024}})"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "The argument settings of settings_set is not valid: The settings are not readable.\n");
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(dir / "home" / "launcher-v2-settings.json", ec));
}

}  // namespace
}  // namespace vexmoor::testing
