#include "game/play.hpp"

#include <cstdlib>

#include "bridge/launch_token.hpp"
#include "bridge/service.hpp"
#include "game/launch_plan.hpp"
#include "game/watcher.hpp"
#include "installer/client_update.hpp"
#include "installer/digest.hpp"
#include "installer/installed_state.hpp"
#include "installer/java_runtime.hpp"
#include "installer/layout.hpp"
#include "installer/manifest.hpp"
#include "lib/app.hpp"

namespace vexmoor::game {
namespace {

using installer::client_step;

std::optional<std::string> environment_value(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// Makes sure an intact client is in place: installs or repairs while online, and
// goes on with what is installed while offline.
Status ready_client(App& app, const installer::ProgressSink& progress,
                    const Result<installer::Manifest>& manifest) {
  const auto& home = app.config.home;
  if (manifest) {
    if (auto installed = installer::install_step(progress, app, *manifest); !installed)
      return installed;
  } else if (!installer::read_installed_state(home).version) {
    return fail(std::string(kUnreachable) + manifest.error());
  }

  progress(client_step("verify", "Checking the client..."));
  installer::InstalledState state = installer::read_installed_state(home);
  if (!state.sha256) return ok();
  auto digest = installer::file_digest_blocking(app, installer::client_jar_path(home));
  if (!digest) return fail(digest.error());
  if (*digest == *state.sha256) return ok();
  if (!manifest) return fail(std::string(kDamagedOffline));
  // Forget the version so the install step fetches the client afresh.
  state.version.reset();
  if (auto written = installer::write_installed_state(home, state); !written) return written;
  return installer::install_step(progress, app, *manifest);
}

Status run_play(App& app, const PlayRequest& request, const installer::ProgressSink& progress) {
  const auto& home = app.config.home;
  progress(client_step("manifest", "Checking for updates..."));
  Result<installer::Manifest> manifest = installer::fetch_manifest(app);
  if (auto ready = ready_client(app, progress, manifest); !ready) return ready;

  std::optional<std::string> runtime_version;
  if (manifest && manifest->runtime) runtime_version = manifest->runtime->version;
  auto java = installer::find_java(app, runtime_version);
  if (!java) return fail(std::string(kNoJava));

  LaunchInputs in;
  if (!request.password_login) {
    progress(client_step("token", "Signing in..."));
    auto token = bridge::request_launch_token(app, request.device_trust);
    if (!token) return fail(token.error());
    in.token = token->token;
    in.account_id = token->account_id;
  }

  progress(client_step("launch", "Starting the game..."));
  const Settings settings = app.settings.get();
  in.memory_mb = settings.memory_mb;
  in.graphics = settings.graphics;
  in.look = settings.look;
  in.display_name = request.display_name;
  app.launch_context.set({request.device_trust, request.display_name});

  if (in.token) {
    if (auto endpoint = bridge::start_bridge(app)) {
      in.bridge_url = bridge::endpoint_url(*endpoint);
      in.bridge_secret = endpoint->secret;
    }
  }

  const auto jar = installer::client_jar_path(home);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(jar, ec)) return fail(std::string(kNotInstalled));

  auto log = platform::LogFile::open(home / kLogFileName);
  if (!log) return fail(log.error());

  in.account_vars = app.config.account_vars;
  in.trust_store = app.config.trust_store;
  in.trust_store_password = app.config.trust_store_password;
  in.inherited_tool_options = environment_value("JAVA_TOOL_OPTIONS");
  in.jar_path = jar.string();
  platform::SpawnRequest spawn{java->path, java_arguments(in), home, environment_changes(in)};
  auto child = platform::spawn_process(spawn, *log);
  if (!child) return fail(std::string(kCouldNotLaunch) + child.error());

  // The older game, if any, keeps running; its watcher notices it lost the slot.
  app.game.set(*child);
  return watch_game(app, *child);
}

}  // namespace

Result<Json> play(App& app, const PlayRequest& request, const installer::ProgressSink& progress) {
  auto lock = app.busy.try_lock();
  if (!lock) return fail(std::string(installer::kAlreadyWorking));
  Status played = fail("Something went wrong while starting the game.");
  try {
    played = run_play(app, request, progress);
  } catch (const std::exception& e) {
    played = fail(std::string("Something went wrong: ") + e.what());
  }
  if (!played) {
    progress(client_step("error"));
    return fail(played.error());
  }
  progress(client_step("done"));
  return Json(nullptr);
}

}  // namespace vexmoor::game
