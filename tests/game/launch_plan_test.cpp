// The game's command line and environment for each kind of launch.

#include "game/launch_plan.hpp"

#include <gtest/gtest.h>

#include "game/argument_file.hpp"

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
  in.argument_file = "/home/p/.vexmoor/game-args/7-0.args";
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
  const std::string file = "@" + *token_launch().argument_file;
  const auto no_file = [](LaunchInputs& in) { in.argument_file.reset(); };
  const std::vector<Case> cases = {
      {"token launch",
       [](LaunchInputs&) {},
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", file, "-Dvexmoor.displayname=Ann Vale",
        "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar",
        jar}},
      {"password login",
       [&](LaunchInputs& in) {
         in.token.reset();
         no_file(in);
       },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048",
        "-jar", jar}},
      {"password login with a trust store keeps the file",
       [](LaunchInputs& in) {
         in.token.reset();
         in.trust_store = "/t.jks";
       },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", file, "-Dvexmoor.graphics=hd",
        "-Dvexmoor.memory=2048", "-jar", jar}},
      {"blank token starts like a password login",
       [&](LaunchInputs& in) {
         in.token = " \t ";
         no_file(in);
       },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048",
        "-jar", jar}},
      {"blank display name",
       [](LaunchInputs& in) { in.display_name = "  "; },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", file, "-Dvexmoor.accountvars=true",
        "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar", jar}},
      {"account variables off",
       [](LaunchInputs& in) { in.account_vars = false; },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", file, "-Dvexmoor.displayname=Ann Vale",
        "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar", jar}},
      {"look 634, more memory, other graphics",
       [&](LaunchInputs& in) {
         in.token.reset();
         no_file(in);
         in.look = "634";
         in.memory_mb = 6144;
         in.graphics = "classic";
       },
       {"-Xmx6144m", "-Xss2m", "-Djna.nosys=true", "-Dvexmoor.graphics=classic",
        "-Dvexmoor.memory=6144", "-Dvexmoor.look=634", "-jar", jar}},
      {"name passed unchanged",
       [](LaunchInputs& in) {
         in.token = " t k ";
         in.display_name = " Émile ";
         in.look = "6340";
       },
       {"-Xmx2048m", "-Xss2m", "-Djna.nosys=true", file, "-Dvexmoor.displayname= Émile ",
        "-Dvexmoor.accountvars=true", "-Dvexmoor.graphics=hd", "-Dvexmoor.memory=2048", "-jar",
        jar}},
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

TEST(LaunchPlan, SecretArgumentsGoToTheFileOnly) {
  struct Case {
    const char* name;
    std::function<void(LaunchInputs&)> change;
    Args expected;
  };
  const std::vector<Case> cases = {
      {"token launch", [](LaunchInputs&) {}, {"-Dvexmoor.launchtoken=tok-1"}},
      {"token passed unchanged",
       [](LaunchInputs& in) { in.token = " t k "; },
       {"-Dvexmoor.launchtoken= t k "}},
      {"password login", [](LaunchInputs& in) { in.token.reset(); }, {}},
      {"blank token", [](LaunchInputs& in) { in.token = " "; }, {}},
      {"trust store with a token",
       [](LaunchInputs& in) {
         in.trust_store = "/etc/vx store/trüst.jks";
         in.trust_store_password = "pa ss\"word";
       },
       {"-Dvexmoor.launchtoken=tok-1", "-Djavax.net.ssl.trustStore=/etc/vx store/trüst.jks",
        "-Djavax.net.ssl.trustStorePassword=pa ss\"word"}},
      {"trust store without a token, empty password",
       [](LaunchInputs& in) {
         in.token.reset();
         in.trust_store = "/t.jks";
       },
       {"-Djavax.net.ssl.trustStore=/t.jks", "-Djavax.net.ssl.trustStorePassword="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchInputs in = token_launch();
    c.change(in);
    EXPECT_EQ(secret_arguments(in), c.expected);
    // Neither the command line nor the tool options carry them.
    for (const auto& arg : java_arguments(in))
      for (const auto& secret : c.expected) EXPECT_EQ(arg.find(secret), std::string::npos) << arg;
    for (const auto& change : environment_changes(in)) EXPECT_NE(change.name, "JAVA_TOOL_OPTIONS");
  }
}

TEST(JavaArgumentFile, EveryArgumentIsQuotedSoTheReaderGivesItBack) {
  struct Case {
    const char* name;
    std::string arg;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"plain", "-Dvexmoor.launchtoken=aZ09-_", R"("-Dvexmoor.launchtoken=aZ09-_")"},
      {"empty", "", R"("")"},
      {"spaces and non-ASCII", "C:\\Users\\Zoë Łódź\\t.jks", R"("C:\\Users\\Zoë Łódź\\t.jks")"},
      {"quotes of both kinds", "say \"hi\" it's", R"("say \"hi\" it's")"},
      {"what the reader would take as an escape or a break", "a\tb\nc\rd\fe", R"("a\tb\nc\rd\fe")"},
      {"comment and file marks", "#x @y", R"("#x @y")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(java_argfile_quote(c.arg), c.quoted);
  }
  EXPECT_EQ(java_argfile_text({"a b", "c"}), "\"a b\"\n\"c\"\n");
}

}  // namespace
}  // namespace vexmoor::game
