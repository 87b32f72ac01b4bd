// `vexmoor-cli --commands`: the command table as the page's typed contract is checked
// against it, printed by the real executable.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "base/json.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::testing {
namespace {

struct Printed {
  int exit_code;
  std::string out;
};

Printed commands_of_the_cli(const TempDir& home) {
  std::string command = "HOME='" + home.path().string() + "' '" VEXMOOR_BINARY_DIR "/vexmoor-cli' --commands";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandTable, PrintedAsOneSortedArrayOfNamesAndArguments) {
  TempDir home;
  Printed printed = commands_of_the_cli(home);
  ASSERT_EQ(printed.exit_code, 0) << printed.out;
  ASSERT_TRUE(printed.out.ends_with("]\n")) << printed.out;
  Json table = Json::parse(printed.out);
  ASSERT_TRUE(table.is_array());

  std::vector<std::string> names;
  for (const auto& entry : table) {
    ASSERT_TRUE(entry.is_object());
    std::vector<std::string> members;
    for (const auto& [key, _] : entry.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"name", "args"}));
    names.push_back(entry["name"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "account_auth", "api_request", "app_info", "client_state", "client_update",
                       "discord_sign_in", "launcher_update_check", "launcher_update_install",
                       "open_url", "play", "render_set", "renders_want", "session_get",
                       "session_last_profile", "settings_get", "settings_set", "sign_out"}));

  auto args_of = [&](const std::string& name) {
    for (const auto& entry : table)
      if (entry["name"] == name) return entry["args"];
    return Json(nullptr);
  };
  // The argument names the page sends, in the order the commands declare them.
  EXPECT_EQ(args_of("api_request"), Json({"method", "path", "body"}));
  EXPECT_EQ(args_of("account_auth"), Json({"path", "body"}));
  EXPECT_EQ(args_of("render_set"), Json({"kind", "name", "objId"}));
  EXPECT_EQ(args_of("renders_want"), Json({"items", "publish"}));
  EXPECT_EQ(args_of("play"), Json({"req"}));
  EXPECT_EQ(args_of("app_info"), Json::array());

  // Printing the table reads and writes nothing of the player's.
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

}  // namespace
}  // namespace vexmoor::testing
