#include "installer/client_update.hpp"

#include "installer/client_state.hpp"
#include "installer/digest.hpp"
#include "installer/installed_state.hpp"
#include "installer/layout.hpp"
#include "installer/unpack.hpp"
#include "lib/app.hpp"
#include "platform/platform.hpp"

namespace vexmoor::installer {
namespace {

Result<fs::path> unpack_on_blocking_thread(App& app, const fs::path& archive, const std::string& version) {
  const fs::path home = app.config.home;
  try {
    return app.runtime.run_blocking(
        [&] { return unpack_runtime(home, archive, version, platform::java_executable_names()); });
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("The runtime could not be unpacked.");
  }
}

}  // namespace

Status install_step(const ProgressSink& progress, App& app, const Manifest& manifest,
                    const DownloadOptions& options) {
  const fs::path& home = app.config.home;
  const auto java_names = platform::java_executable_names();
  InstalledState state = read_installed_state(home);
  DigestFn digest = [&app](const fs::path& p) { return file_digest_blocking(app, p); };
  const bool client_due = !client_up_to_date(home, manifest, state, digest);
  const bool runtime_current = runtime_up_to_date(home, manifest, state, java_names);
  if (runtime_current && !client_due) return ok();
  if (game_running(app)) return fail(std::string(kCloseGameFirst));

  if (!runtime_current) {
    const RuntimeRelease& runtime = *manifest.runtime;
    progress(client_step("download", "Downloading the Java runtime"));
    const fs::path archive = runtime_archive_path(home, runtime.version);
    DownloadJob job{runtime.url, archive, runtime.sha256, std::string(kRuntimeLabel)};
    if (auto fetched = download_file(app, job, progress, options); !fetched) return fetched;
    progress(client_step("extract", "Unpacking the Java runtime..."));
    if (auto unpacked = unpack_on_blocking_thread(app, archive, runtime.version); !unpacked)
      return fail(unpacked.error());
    state.runtime_version = runtime.version;
    if (auto written = write_installed_state(home, state); !written) return written;
  }

  if (client_due) {
    const fs::path jar = client_jar_path(home);
    DownloadJob job{manifest.url, jar, manifest.sha256, "client " + manifest.version};
    if (auto fetched = download_file(app, job, progress, options); !fetched) return fetched;
    state.version = manifest.version;
    if (!manifest.sha256.empty()) {
      state.sha256 = manifest.sha256;
    } else {
      auto computed = file_digest_blocking(app, jar);
      if (!computed) return fail(computed.error());
      state.sha256 = *computed;
    }
    if (auto written = write_installed_state(home, state); !written) return written;
  }
  return ok();
}

Result<Json> client_update(App& app, const ProgressSink& progress, const DownloadOptions& options) {
  auto lock = app.busy.try_lock();
  if (!lock) return fail(std::string(kAlreadyWorking));
  progress(client_step("manifest", "Checking for updates..."));
  Result<Manifest> manifest = fetch_manifest(app);
  if (!manifest) return to_json(client_state(app, manifest));
  Status installed = install_step(progress, app, *manifest, options);
  progress(client_step("done"));
  if (!installed) return fail(installed.error());
  return to_json(client_state(app, manifest));
}

}  // namespace vexmoor::installer
