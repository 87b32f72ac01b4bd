#include "game/argument_file.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "base/files.hpp"
#include "base/output_file.hpp"
#include "base/system_files.hpp"

namespace vexmoor::game {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kExtension = ".args";

struct Pending {
  std::weak_ptr<ArgumentFile> file;
  platform::ChildProcess game;
};

// Never destroyed: watcher threads may still use it while the process exits.
struct PendingFiles {
  std::mutex mutex;
  std::vector<Pending> files;
};
PendingFiles& pending_files() {
  static PendingFiles* pending = new PendingFiles;
  return *pending;
}

void settle_pending_at_exit() {
  auto& pending = pending_files();
  std::lock_guard lock(pending.mutex);
  for (auto& p : pending.files)
    if (auto file = p.file.lock()) file->settle(p.game, !p.game.running());
}

// Made the user's alone also when an older launcher or the player opened it wider.
Status private_folder(const fs::path& folder) {
  // Something else in its place (a file, a link to elsewhere) is refused, the same way on
  // every system.
  std::error_code ec;
  const auto found = fs::symlink_status(folder, ec);
  if (fs::exists(found) && !fs::is_directory(found))
    return fail(files::os_error(std::make_error_code(std::errc::not_a_directory)));
  if (Status made = files::create_directories(folder); !made) return made;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) return fail(files::os_error(ec));
  return ok();
}

}  // namespace

std::string java_argfile_quote(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::string java_argfile_text(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& arg : args) out += java_argfile_quote(arg) + "\n";
  return out;
}

Result<std::shared_ptr<ArgumentFile>> ArgumentFile::write(const fs::path& home,
                                                          const std::vector<std::string>& args) {
  static std::atomic<unsigned> serial{0};
  const fs::path folder = home / kArgumentFolder;
  if (Status made = private_folder(folder); !made) return fail(made.error());
  const std::string bytes = platform::argument_file_bytes(java_argfile_text(args));
  // A name no other launcher of this computer uses now; one left by a process of the
  // same number long ago is taken over.
  const std::string stem = std::to_string(files::system::this_process_id()) + "-";
  for (int attempt = 0;; ++attempt) {
    fs::path path = folder / (stem + std::to_string(serial++) + std::string(kExtension));
    auto file = files::OutputFile::open(path, files::OutputFile::Mode::create_new, 0600);
    if (!file) {
      std::error_code ec;
      if (attempt < 8 && fs::exists(fs::symlink_status(path, ec))) {
        (void)files::remove_file(path);
        continue;
      }
      return fail(file.error());
    }
    Status written = file->write(bytes);
    if (written) written = file->set_permissions(0600);
    if (Status closed = file->close(); written && !closed) written = closed;
    if (!written) {
      (void)files::remove_file(path);
      return fail(written.error());
    }
    return std::shared_ptr<ArgumentFile>(
        new ArgumentFile(std::move(path), Clock::now() + kArgumentFileLifetime));
  }
}

ArgumentFile::~ArgumentFile() {
  remove();
}

void ArgumentFile::remove() {
  if (removed_) return;
  // On Windows a Java still reading it holds it; the next look tries again.
  if (files::remove_file(path_)) removed_ = true;
}

bool ArgumentFile::settle(const platform::ChildProcess& game, bool ended, Clock::time_point now) {
  if (removed_) return true;
  if (ended || now >= deadline_ || game.loaded_library(platform::kJavaVmLibrary)) remove();
  return removed_;
}

void ArgumentFile::belongs_to(const platform::ChildProcess& game) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(settle_pending_at_exit); });
  auto& pending = pending_files();
  std::lock_guard lock(pending.mutex);
  std::erase_if(pending.files, [](const Pending& p) { return p.file.expired(); });
  pending.files.push_back({weak_from_this(), game});
}

void sweep_argument_folder(const fs::path& home) {
  const auto too_old = fs::file_time_type::clock::now() - kArgumentFileLifetime;
  std::error_code ec;
  for (fs::directory_iterator it(home / kArgumentFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code ignored;
    if (it->path().extension() != kExtension || !it->is_regular_file(ignored)) continue;
    const auto written = fs::last_write_time(it->path(), ignored);
    if (!ignored && written < too_old) fs::remove(it->path(), ignored);
  }
}

}  // namespace vexmoor::game
