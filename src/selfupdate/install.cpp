#include "selfupdate/install.hpp"

#include "base/output_file.hpp"
#include "installer/speed_limit.hpp"
#include "installer/transfer_rate.hpp"
#include "lib/task.hpp"
#include "platform/platform.hpp"
#include "selfupdate/minisign.hpp"
#include "selfupdate/staged_package.hpp"
#include "selfupdate/trusted_comment.hpp"

namespace vexmoor::selfupdate {
namespace {

constexpr std::string_view kCliName = "vexmoor-cli";
constexpr std::string_view kLauncherName = "vexmoor-launcher";

bool is_config_argument(const std::string& arg) {
  return (arg.starts_with("-D") || arg.starts_with("--")) && arg.find('=') != std::string::npos;
}

Result<PendingUpdate> update_to_install(Updates& updates, const Updater& updater) {
  auto pending = updates.pending.with([](auto& slot) { return std::exchange(slot, {}); });
  if (pending) return std::move(*pending);
  auto found = updater.check(kAppVersion);
  if (!found) return fail(found.error());
  if (!*found) return fail("No launcher update available.");
  return std::move(**found);
}

// The signature check, fed the package as it arrives. A package that does not verify
// can never be made to: it is deleted, and the download ends. So is one whose signed
// comment names another version or platform than the one it was offered as: an old
// package or another system's, replayed by a feed.
class SignatureCheck : public installer::DownloadCheck {
 public:
  SignatureCheck(minisign::PublicKey key, minisign::Signature signature, std::string offered)
      : key_(key), signature_(std::move(signature)), offered_(std::move(offered)) {}
  void restart() override { hash_ = std::make_unique<minisign::Prehash>(); }
  void update(std::string_view bytes) override { hash_->update(bytes); }
  installer::Verdict finish() override {
    auto verified = minisign::verify(key_, signature_, hash_->finish());
    if (!verified) return {installer::Verdict::reject, verified.error()};
    auto meant = signed_for(signature_.trusted_comment, offered_, kAppVersion, platform::kPlatformName);
    if (!meant) return {installer::Verdict::reject, meant.error()};
    return {};
  }

 private:
  minisign::PublicKey key_;
  minisign::Signature signature_;
  std::string offered_;
  std::unique_ptr<minisign::Prehash> hash_ = std::make_unique<minisign::Prehash>();
};

installer::DownloadWording launcher_wording() {
  return {
      .refused = [](const http::Response& head) {
        std::string status = std::to_string(head.status);
        if (!head.reason.empty()) status += " " + head.reason;
        return "Download request failed with status: " + status;
      },
      .unreachable = [](const std::string& reason) {
        return "Couldn't download the launcher update: " + reason;
      },
      .unwritable = [](const std::string& reason) { return platform::save_failure(reason); },
      .cut_off = [](const std::string& reason) {
        return "The launcher update download was cut off: " + reason;
      },
  };
}

ProgressEvent launcher_event(std::string phase, uint64_t done, uint64_t total, std::string message,
                             std::optional<TransferSpeed> speed = std::nullopt) {
  return {.task = std::string(kLauncherTask), .phase = std::move(phase), .file = std::nullopt,
          .done = done, .total = total, .message = std::move(message), .seconds = std::nullopt,
          .speed = speed};
}

// "download" as the package arrives (`total` as announced: 0 without a length), then,
// once it is complete and before its check, the final "install".
installer::DownloadReports launcher_reports(Task& task, const std::string& version) {
  const std::string downloading = "Downloading launcher " + version;
  auto meter = std::make_shared<installer::RateMeter>();
  auto speed = [meter](uint64_t done, uint64_t total) {
    return meter->sample(installer::RateMeter::Clock::now(), done, total);
  };
  return {
      .started = [&task, meter] {
        meter->restart();
        task.transfer_started();
      },
      .received = [&task, downloading, speed](uint64_t done, uint64_t total) {
        task.transfer(launcher_event("download", done, total, downloading, speed(done, total)));
      },
      .ended = [&task, downloading, speed](uint64_t done, uint64_t total) {
        task.transfer_ended(launcher_event("download", done, total, downloading, speed(done, total)));
      },
      .checking = [&task, version] {
        task.finish(launcher_event("install", 0, 0, "Installing launcher " + version + "..."));
      },
  };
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

Status install_update(const Services& services, const Updater& updater, const InstallPlan& plan,
                      const installer::DownloadOptions& options) {
  Task task = Task::start_after(services.updates.installing, events_to(services.host));
  auto update = update_to_install(services.updates, updater);
  if (!update) return fail(update.error());
  if (plan.origin == InstallOrigin::package_manager) return fail(std::string(kUpdateThroughPackageManager));
  // Both are checked before the download: a build without a usable key can never install.
  auto key = minisign::parse_public_key(updater.public_key);
  if (!key) return fail(key.error());
  auto signature = minisign::parse_signature(update->signature);
  if (!signature) return fail(signature.error());

  StagedPackage staged(staged_package_path(plan.target.executable), *update);
  // A folder that cannot take the package fails here, before anything is fetched.
  auto probe = files::OutputFile::open(installer::partial_path(staged.package()),
                                       files::OutputFile::Mode::extend);
  if (!probe) return fail(platform::save_failure(probe.error()));
  (void)probe->close();
  staged.record_offer();

  installer::DownloadJob job{
      .url = update->url,
      .destination = staged.package(),
      .label = "launcher " + update->version,
      .check = std::make_unique<SignatureCheck>(*key, std::move(*signature), update->version),
      .headers = {{"Accept", "application/octet-stream"}},
      .client = updater.package_client,
      .wording = launcher_wording(),
  };
  const installer::DownloadReports reports = launcher_reports(task, update->version);
  installer::DownloadOptions limited = options;
  if (!limited.receive_limit && services.settings)
    limited.receive_limit = installer::speed_limit_of(*services.settings);
  if (auto downloaded = installer::download_file(services.runtime, job, reports, limited); !downloaded)
    return downloaded;
  staged.downloaded();

  auto started = platform::install_package(staged.package(), plan.target, plan.start);
  if (!started) return fail(started.error());
  services.host.hide_main_window();
  if (plan.finish) plan.finish(*started);
  return ok();
}

}  // namespace vexmoor::selfupdate
