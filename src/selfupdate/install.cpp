#include "selfupdate/install.hpp"

#include <charconv>
#include <mutex>

#include "installer/progress.hpp"
#include "selfupdate/minisign.hpp"

namespace vexmoor::selfupdate {
namespace {

constexpr std::string_view kCliName = "vexmoor-cli";
constexpr std::string_view kLauncherName = "vexmoor-launcher";

// One install at a time: a second waits, then finds nothing pending and checks again.
std::mutex install_mutex;

// The announced size, when it is a plain decimal number; else 0.
uint64_t content_length(const http::Response& head) {
  auto value = head.header("Content-Length");
  if (!value || value->empty()) return 0;
  uint64_t n = 0;
  auto [end, err] = std::from_chars(value->data(), value->data() + value->size(), n);
  if (err != std::errc() || end != value->data() + value->size()) return 0;
  return n;
}

installer::ProgressEvent launcher_step(std::string phase, uint64_t done, uint64_t total,
                                       std::string message) {
  return {.task = std::string(installer::kLauncherTask),
          .phase = std::move(phase),
          .file = std::nullopt,
          .done = done,
          .total = total,
          .message = std::move(message)};
}

std::string status_text(const http::Response& response) {
  std::string text = std::to_string(response.status);
  if (!response.reason.empty()) text += " " + response.reason;
  return text;
}

bool is_config_argument(const std::string& arg) {
  return (arg.starts_with("-D") || arg.starts_with("--")) && arg.find('=') != std::string::npos;
}

Result<PendingUpdate> update_to_install(App& app, const Updater& updater) {
  auto pending = app.pending_update.with([](auto& slot) { return std::exchange(slot, {}); });
  if (pending) return std::move(*pending);
  auto found = updater.check(kAppVersion);
  if (!found) return fail(found.error());
  if (!*found) return fail("No launcher update available.");
  return std::move(**found);
}

}  // namespace

Result<platform::LauncherTarget> default_target() {
  auto self = platform::running_process();
  if (!self) return self;
  if (self->executable.filename() != kCliName) return self;
  platform::LauncherTarget launcher{self->executable.parent_path() / kLauncherName, {}};
  for (const auto& arg : self->args)
    if (is_config_argument(arg)) launcher.args.push_back(arg);
  return launcher;
}

namespace {

struct Downloaded {
  platform::StagedPackage package;
  minisign::Digest digest;
};

// Streams the package into a private file beside the launcher, hashing it on the way.
Result<Downloaded> download(const Updater& updater, const PendingUpdate& update,
                            const fs::path& launcher, const installer::ProgressSink& progress) {
  const std::string message = "Downloading launcher " + update.version;
  std::optional<platform::StagedPackage> staged;
  std::string write_error;
  uint64_t done = 0, total = 0;
  minisign::Prehash digest;
  http::StreamHandlers handlers{.on_head =
                                    [&](const http::Response& head) {
                                      if (head.status < 200 || head.status > 299) return false;
                                      total = content_length(head);
                                      auto created =
                                          platform::StagedPackage::create_beside(launcher);
                                      if (!created) {
                                        write_error = created.error();
                                        return false;
                                      }
                                      staged.emplace(std::move(*created));
                                      return true;
                                    },
                                .on_data =
                                    [&](std::string_view piece) {
                                      if (auto written = staged->write(piece); !written) {
                                        write_error = written.error();
                                        return false;
                                      }
                                      digest.update(piece);
                                      done += piece.size();
                                      progress(launcher_step("download", done, total, message));
                                      return true;
                                    }};
  auto response = updater.client->stream(
      {.url = update.url, .headers = {{"Accept", "application/octet-stream"}}, .body = {}},
      handlers);
  if (!response) return fail("Couldn't download the launcher update: " + response.error());
  if (response->status < 200 || response->status > 299)
    return fail("Download request failed with status: " + status_text(*response));
  if (!write_error.empty()) return fail(write_error);
  if (!response->complete)
    return fail("The launcher update download was cut off: " + response->transfer_error);
  if (!staged) return fail("The launcher update download was empty.");
  return Downloaded{std::move(*staged), digest.finish()};
}

}  // namespace

Status install_update(App& app, const Updater& updater, const InstallPlan& plan) {
  std::lock_guard one_at_a_time(install_mutex);
  auto update = update_to_install(app, updater);
  if (!update) return fail(update.error());
  // Both are checked before the download: a build without a usable key can never install.
  auto key = minisign::parse_public_key(updater.public_key);
  if (!key) return fail(key.error());
  auto signature = minisign::parse_signature(update->signature);
  if (!signature) return fail(signature.error());

  installer::ProgressSink progress = installer::app_progress_sink(app);
  auto downloaded = download(updater, *update, plan.target.executable, progress);
  if (!downloaded) return fail(downloaded.error());

  progress(launcher_step("install", 0, 0, "Installing launcher " + update->version + "..."));
  // A package that does not verify is removed with `downloaded`, never put in place.
  if (auto verified = minisign::verify(*key, *signature, downloaded->digest); !verified)
    return verified;
  auto started = downloaded->package.install(plan.target, plan.start);
  if (!started) return fail(started.error());
  app.front().hide_main_window();
  if (plan.finish) plan.finish(*started);
  return ok();
}

}  // namespace vexmoor::selfupdate
