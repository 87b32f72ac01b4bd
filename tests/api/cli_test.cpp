// The command-line front end, run as a real process against a real server.

#include <gtest/gtest.h>

#include <cstdio>

#include "api/raw_server.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::testing {
namespace {

struct CliRun {
  int exit_code;
  std::string out;
};

// Arguments are single-quoted for the shell; none of ours contain a quote.
CliRun run_cli(const TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "HOME='" + dir.path().string() + "' '" VEXMOOR_BINARY_DIR "/vexmoor-cli'";
  command += " '-Dvexmoor.home=" + (dir / "home").string() + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Cli, ApiRequestAnswersStatusAndBody) {
  RawServer server([](const SeenRequest& r) { return http_reply(200, R"({"seen":")" + r.target + "\"}"); });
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
  auto signed_in = run_cli(dir, {api, "account_auth",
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

}  // namespace
}  // namespace vexmoor::testing
