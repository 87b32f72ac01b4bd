#include <gio/gio.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/platform.hpp"

extern char** environ;

namespace vexmoor::platform {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::vector<std::string> split_words(const std::string& command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Starts argv[0] from PATH without a shell, so the address is never interpreted.
bool spawn_detached(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Reap the browser's launcher when it ends, so no zombie stays behind.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// $BROWSER: a colon-separated list of commands, "%s" standing for the address.
bool open_with_browser_variable(const std::string& list, const std::string& url) {
  std::stringstream commands(list);
  for (std::string command; std::getline(commands, command, ':');) {
    std::vector<std::string> words = split_words(command);
    if (words.empty()) continue;
    bool substituted = false;
    for (auto& w : words) {
      for (size_t at; (at = w.find("%s")) != std::string::npos;) {
        w.replace(at, 2, url);
        substituted = true;
      }
    }
    if (!substituted) words.push_back(url);
    if (spawn_detached(words)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> java_executable_names() { return {"java"}; }

std::optional<fs::path> profile_folder() {
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
    return fs::path(pw->pw_dir);
  return std::nullopt;
}

std::optional<fs::path> local_data_folder() {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return fs::path(*xdg);
  if (auto home = profile_folder()) return *home / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> program_files_folder() { return fs::path("/opt"); }

std::optional<fs::path> user_programs_folder() {
  if (auto home = profile_folder()) return *home / ".local" / "bin";
  return std::nullopt;
}

Status open_url(const std::string& url) {
  if (auto browser = env("BROWSER"); browser && !browser->empty()) {
    if (open_with_browser_variable(*browser, url)) return ok();
    return fail("No browser from BROWSER could be started.");
  }
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return ok();
  std::string message = error ? error->message : "No browser is set up on this computer.";
  if (error) g_error_free(error);
  return fail(message);
}

bool is_file_in_use_error(int err) {
  return err == EACCES || err == EPERM || err == EBUSY || err == ETXTBSY;
}

std::tm local_time(std::time_t when) {
  std::tm out{};
  localtime_r(&when, &out);
  return out;
}

}  // namespace vexmoor::platform
