#include "game/play.hpp"

#include "base/utf8_path.hpp"
#include "bridge/launch_token.hpp"
#include "game/argument_file.hpp"
#include "game/launch_plan.hpp"
#include "game/watcher.hpp"
#include "installer/client_progress.hpp"
#include "installer/client_update.hpp"
#include "installer/digest.hpp"
#include "installer/installed_state.hpp"
#include "installer/java_runtime.hpp"
#include "installer/layout.hpp"
#include "installer/manifest.hpp"
#include "platform/environment.hpp"

namespace vexmoor::game {
namespace {

using installer::client_step;

// Makes sure an intact client is in place: installs or repairs while online, and
// goes on with what is installed while offline.
Status ready_client(Task& task, const installer::Services& services,
                    const Result<installer::Manifest>& manifest) {
  const auto& home = services.config.home;
  if (manifest) {
    if (auto installed = installer::install_step(task, services, *manifest); !installed)
      return installed;
  } else if (!installer::read_installed_state(home).version) {
    return fail(installer::unreachable_message(manifest.error()));
  }

  task.step(client_step("verify", "Checking the client..."));
  installer::InstalledState state = installer::read_installed_state(home);
  if (!state.sha256) return ok();
  auto digest = installer::file_digest_blocking(services.runtime, installer::client_jar_path(home));
  if (!digest) return fail(digest.error());
  if (*digest == *state.sha256) return ok();
  if (!manifest) return fail(std::string(kDamagedOffline));
  // Forget the version so the install step fetches the client afresh.
  state.version.reset();
  if (auto written = installer::write_installed_state(home, state); !written) return written;
  return installer::install_step(task, services, *manifest);
}

Status run_play(Task& task, const Services& services, const PlayRequest& request) {
  const installer::Services& client = services.installer;
  const auto& home = client.config.home;
  task.step(client_step("manifest", "Checking for updates..."));
  Result<installer::Manifest> manifest = installer::fetch_manifest(client);
  if (auto ready = ready_client(task, client, manifest); !ready) return ready;

  std::optional<std::string> runtime_version;
  std::optional<unsigned> java_min;
  if (manifest && manifest->runtime) runtime_version = manifest->runtime->version;
  if (manifest) java_min = manifest->java_min;
  auto java = installer::find_java(client.config, runtime_version, java_min);
  if (!java) return fail(std::string(kNoJava));

  LaunchInputs in;
  if (!request.password_login) {
    task.step(client_step("token", "Signing in..."));
    auto token = bridge::request_launch_token(services.server, request.device_trust);
    if (!token) return fail(token.error());
    in.token = token->token;
    in.account_id = token->account_id;
  }

  task.step(client_step("launch", "Starting the game..."));
  const Settings settings = client.settings.get();
  in.memory_mb = settings.memory_mb;
  in.graphics = settings.graphics;
  in.look = settings.look;
  in.display_name = request.display_name;
  services.bridge.set_context({request.device_trust, request.display_name});

  if (in.token) {
    if (auto endpoint = services.bridge.start()) {
      in.bridge_url = bridge::endpoint_url(*endpoint);
      in.bridge_secret = endpoint->secret;
    }
  }

  const auto jar = installer::client_jar_path(home);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(jar, ec)) return fail(std::string(kNotInstalled));

  auto log = open_client_log(home);
  if (!log) return fail(log.error());

  in.account_vars = client.config.account_vars;
  in.trust_store = client.config.trust_store;
  in.trust_store_password = client.config.trust_store_password;
  in.jar_path = files::utf8_of(jar);
  sweep_argument_folder(home);
  std::shared_ptr<ArgumentFile> secrets;
  if (auto secret = secret_arguments(in); !secret.empty()) {
    auto written = ArgumentFile::write(home, secret);
    if (!written) return fail(written.error());
    secrets = *written;
    in.argument_file = files::utf8_of(secrets->path());
  }
  platform::SpawnRequest spawn{java->path, java_arguments(in), home, environment_changes(in)};
  auto child = platform::spawn_process(spawn, *log);
  if (!child) return fail(std::string(kCouldNotLaunch) + child.error());

  if (secrets) secrets->belongs_to(*child);
  // The older game, if any, keeps running; its watcher notices it lost the slot.
  client.work.game.put(*child);
  return watch_game(client.work.game, client.host, *child, std::move(secrets));
}

}  // namespace

Result<Json> play(const Services& services, const PlayRequest& request, EventSink events) {
  auto task = Task::try_start(services.installer.work.busy, std::move(events));
  if (!task) return fail(task.error());
  Status played = fail("Something went wrong while starting the game.");
  try {
    played = run_play(*task, services, request);
  } catch (const std::exception& e) {
    played = fail(std::string("Something went wrong: ") + e.what());
  }
  task->finish(client_step(played ? "done" : "error"));
  if (!played) return fail(played.error());
  return Json(nullptr);
}

}  // namespace vexmoor::game
