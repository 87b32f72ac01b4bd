#include "game/launch_plan.hpp"

#include "base/text.hpp"

namespace vexmoor::game {
namespace {

bool blank(std::string_view utf8) {
  for (char32_t cp : text::to_u32(text::utf8_lossy(utf8)))
    if (!text::is_unicode_space(cp)) return false;
  return true;
}

}  // namespace

bool is_token_launch(const LaunchInputs& in) {
  return in.token && !blank(*in.token);
}

std::vector<std::string> secret_arguments(const LaunchInputs& in) {
  std::vector<std::string> args;
  if (is_token_launch(in)) args.push_back("-Dvexmoor.launchtoken=" + *in.token);
  if (in.trust_store) {
    args.push_back("-Djavax.net.ssl.trustStore=" + *in.trust_store);
    args.push_back("-Djavax.net.ssl.trustStorePassword=" + in.trust_store_password);
  }
  return args;
}

std::vector<std::string> java_arguments(const LaunchInputs& in) {
  const bool token_launch = is_token_launch(in);
  std::vector<std::string> args = {
      "-Xmx" + std::to_string(in.memory_mb) + "m",
      "-Xss2m",
      "-Djna.nosys=true",
  };
  if (in.argument_file) args.push_back("@" + *in.argument_file);
  if (token_launch) {
    if (!blank(in.display_name)) args.push_back("-Dvexmoor.displayname=" + in.display_name);
    if (in.account_vars) args.push_back("-Dvexmoor.accountvars=true");
  }
  args.push_back("-Dvexmoor.graphics=" + in.graphics);
  args.push_back("-Dvexmoor.memory=" + std::to_string(in.memory_mb));
  if (in.look == "634") args.push_back("-Dvexmoor.look=634");
  args.push_back("-jar");
  args.push_back(in.jar_path);
  return args;
}

std::vector<platform::EnvChange> environment_changes(const LaunchInputs& in) {
  const bool token_launch = is_token_launch(in);
  std::vector<platform::EnvChange> env;
  if (token_launch && in.account_vars) {
    env.push_back({"VX_SESSION_ID", *in.token});
    env.push_back({"VX_CHARACTER_ID", std::to_string(in.account_id)});
    env.push_back({"VX_DISPLAY_NAME", in.display_name});
    env.push_back({"VX_ACCESS_TOKEN", ""});
    env.push_back({"VX_REFRESH_TOKEN", ""});
  } else {
    for (const char* name : {"VX_SESSION_ID", "VX_CHARACTER_ID", "VX_DISPLAY_NAME",
                             "VX_ACCESS_TOKEN", "VX_REFRESH_TOKEN"})
      env.push_back({name, std::nullopt});
  }
  env.push_back({"VEXMOOR_LAUNCHER_BRIDGE", std::nullopt});
  env.push_back({"VEXMOOR_LAUNCHER_SECRET", std::nullopt});
  if (token_launch && in.bridge_url && in.bridge_secret) {
    env.push_back({"VEXMOOR_LAUNCHER_BRIDGE", *in.bridge_url});
    env.push_back({"VEXMOOR_LAUNCHER_SECRET", *in.bridge_secret});
  }
  return env;
}

}  // namespace vexmoor::game
