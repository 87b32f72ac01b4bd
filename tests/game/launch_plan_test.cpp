// The game's command line and environment for each kind of launch.

#include "game/launch_plan.hpp"

#include <gtest/gtest.h>

namespace vexmoor::game {
namespace {

using Args = std::vector<std::string>;

LaunchInputs token_launch() {
  LaunchInputs in;
  in.memory_mb = 2048;
  in.graphics = "hd";
  in.look = "standard";
  in.display_name = "Ann Vale";
  in.token = "tok-1";
  in.account_id = -7;
  in.account_vars = true;
  in.bridge_url = "http://127.0.0.1:4000";
  in.bridge_secret = "s3cret";
  in.jar_path = "/home/p/.vexmoor/orvel-client.jar";
  return in;
}

std::map<std::string, std::optional<std::string>> final_env(const LaunchInputs& in) {
  std::map<std::string, std::optional<std::string>> out;
  for (const auto& change : environment_changes(in)) out[change.name] = change.value;
  return out;
}

TEST(LaunchPlan, CommandLineForEachKindOfLaunch) {
  struct Case {
    const char* name;
    std::function<void(LaunchInputs&)> change;
    Args expected;
  };
  const std::string jar = token_launch().jar_path;
  const std::vector<Case> cases = {
      {"token launch",
       [](LaunchInputs&) {},
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.launchtoken=tok-1",
        "-Dvexmoor.displayname=Ann Vale", "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd",
        "-Dvexmoor.memory=2048", "-jar", jar}},
      {"password login",
       [](LaunchInputs& in) { in.token.reset(); },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048",
        "-jar", jar}},
      {"blank token starts like a password login",
       [](LaunchInputs& in) { in.token = " \t "; },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048",
        "-jar", jar}},
      {"blank display name",
       [](LaunchInputs& in) { in.display_name = "  "; },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.launchtoken=tok-1",
        "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar",
        jar}},
      {"account variables off",
       [](LaunchInputs& in) { in.account_vars = false; },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.launchtoken=tok-1",
        "-Dvexmoor.displayname=Ann Vale", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar",
        jar}},
      {"look 634, more memory, other graphics",
       [](LaunchInputs& in) {
         in.token.reset();
         in.look = "634";
         in.memory_mb = 6144;
         in.graphics = "classic";
       },
       {"-Xmx6144m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=classic",
        "-Dvexmoor.memory=6144", "-Dvexmoor.look=634", "-jar", jar}},
      {"token and name passed unchanged",
       [](LaunchInputs& in) {
         in.token = " t k ";
         in.display_name = " Émile ";
         in.look = "6340";
       },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.launchtoken= t k ",
        "-Dvexmoor.displayname= Émile ", "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd",
        "-Dvexmoor.memory=2048", "-jar", jar}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchInputs in = token_launch();
    c.change(in);
    EXPECT_EQ(java_arguments(in), c.expected);
  }
}

TEST(LaunchPlan, EnvironmentForEachKindOfLaunch) {
  using Env = std::map<std::string, std::optional<std::string>>;
  const std::optional<std::string> gone;
  const Env no_account = {{"VX_SESSION_ID", gone},          {"VX_CHARACTER_ID", gone},
                          {"VX_DISPLAY_NAME", gone},        {"VX_ACCESS_TOKEN", gone},
                          {"VX_REFRESH_TOKEN", gone},       {"VEXMOOR_LAUNCHER_BRIDGE", gone},
                          {"VEXMOOR_LAUNCHER_SECRET", gone}};
  struct Case {
    const char* name;
    std::function<void(LaunchInputs&)> change;
    Env expected;
  };
  const std::vector<Case> cases = {
      {"token launch",
       [](LaunchInputs&) {},
       {{"VX_SESSION_ID", "tok-1"},
        {"VX_CHARACTER_ID", "-7"},
        {"VX_DISPLAY_NAME", "Ann Vale"},
        {"VX_ACCESS_TOKEN", ""},
        {"VX_REFRESH_TOKEN", ""},
        {"VEXMOOR_LAUNCHER_BRIDGE", "http://127.0.0.1:4000"},
        {"VEXMOOR_LAUNCHER_SECRET", "s3cret"}}},
      {"password login", [](LaunchInputs& in) { in.token.reset(); }, no_account},
      {"blank token gets no bridge", [](LaunchInputs& in) { in.token = ""; }, no_account},
      {"account variables off removes inherited ones",
       [](LaunchInputs& in) { in.account_vars = false; },
       {{"VX_SESSION_ID", gone},
        {"VX_CHARACTER_ID", gone},
        {"VX_DISPLAY_NAME", gone},
        {"VX_ACCESS_TOKEN", gone},
        {"VX_REFRESH_TOKEN", gone},
        {"VEXMOOR_LAUNCHER_BRIDGE", "http://127.0.0.1:4000"},
        {"VEXMOOR_LAUNCHER_SECRET", "s3cret"}}},
      {"bridge failed to start",
       [](LaunchInputs& in) {
         in.bridge_url.reset();
         in.bridge_secret.reset();
       },
       {{"VX_SESSION_ID", "tok-1"},
        {"VX_CHARACTER_ID", "-7"},
        {"VX_DISPLAY_NAME", "Ann Vale"},
        {"VX_ACCESS_TOKEN", ""},
        {"VX_REFRESH_TOKEN", ""},
        {"VEXMOOR_LAUNCHER_BRIDGE", gone},
        {"VEXMOOR_LAUNCHER_SECRET", gone}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchInputs in = token_launch();
    c.change(in);
    EXPECT_EQ(final_env(in), c.expected);
  }
}

TEST(LaunchPlan, TrustStoreJoinsTheInheritedToolOptions) {
  struct Case {
    const char* name;
    std::optional<std::string> trust_store;
    std::optional<std::string> inherited;
    std::optional<std::string> expected;  // nothing: the variable is left as inherited
  };
  const std::vector<Case> cases = {
      {"no trust store", std::nullopt, "-Xshare:off", std::nullopt},
      {"trust store alone", "/etc/vx store.jks", std::nullopt,
       "-Djavax.net.ssl.trustStore=\"/etc/vx store.jks\" -Djavax.net.ssl.trustStorePassword=pw"},
      {"inherited empty value", "/t.jks", "",
       "-Djavax.net.ssl.trustStore=\"/t.jks\" -Djavax.net.ssl.trustStorePassword=pw"},
      {"inherited option kept first", "/t.jks", "-Xshare:off",
       "-Xshare:off -Djavax.net.ssl.trustStore=\"/t.jks\" -Djavax.net.ssl.trustStorePassword=pw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchInputs in = token_launch();
    in.trust_store = c.trust_store;
    in.trust_store_password = "pw";
    in.inherited_tool_options = c.inherited;
    auto env = environment_changes(in);
    auto last = env.back();
    if (c.expected) {
      EXPECT_EQ(last.name, "JAVA_TOOL_OPTIONS");
      EXPECT_EQ(last.value, c.expected);
    } else {
      for (const auto& change : env) EXPECT_NE(change.name, "JAVA_TOOL_OPTIONS");
    }
  }
}

}  // namespace
}  // namespace vexmoor::game
