// vexmoor-cli [-Dkey=value ...] COMMAND [JSON-ARGUMENTS]
// vexmoor-cli [-Dkey=value ...] --session
// vexmoor-cli --commands
// Builds the core as the launcher does, runs one command, prints events as JSON lines on
// standard error and the answer on standard output. Exit 0 on success, 1 on an error
// sentence, 2 on bad usage. --session reads calls from standard input instead, one JSON
// line each, until it ends (cli/session.hpp). --commands prints the command table
// instead: one JSON array of {"name", "args"}, sorted by name.

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "base/json_text.hpp"
#include "cli/console.hpp"
#include "cli/session.hpp"
#include "core/core.hpp"
#include "platform/platform.hpp"

namespace {

using namespace vexmoor;

constexpr std::string_view kCommandsFlag = "--commands";
constexpr std::string_view kSessionFlag = "--session";

class CliHost : public Host {
 public:
  void emit(std::string_view event, const Json& payload) override {
    Json line = Json::object();
    line["event"] = event;
    line["payload"] = payload;
    std::lock_guard lock(mutex_);
    cli::write_err(compact(line) + "\n");
  }
  Status open_url(const std::string& url) override { return platform::open_url(url); }

 private:
  std::mutex mutex_;
};

int usage(const std::string& message) {
  cli::write_err("vexmoor-cli: " + message + "\n" +
                 "usage: vexmoor-cli [-Dkey=value ...] COMMAND [JSON-ARGUMENTS]\n"
                 "       vexmoor-cli [-Dkey=value ...] --session\n"
                 "       vexmoor-cli --commands\n");
  return 2;
}

bool is_config_argument(const std::string& arg) {
  return (arg.starts_with("-D") || arg.starts_with("--")) && arg.find('=') != std::string::npos;
}

// The table of a core that touches nothing: no home, no session file, no network.
int print_commands() {
  auto http = http::Client::build(api_client_settings());
  if (!http) {
    cli::write_err("http client: " + http.error() + "\n");
    return 1;
  }
  App app(LauncherConfig{}, std::move(*http), SessionStore({}, {}), Settings{});
  Core core(app);
  cli::write_out(compact(core.commands().shapes()) + "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = cli::utf8_arguments(argc, argv);
  std::vector<std::string> rest;
  for (const auto& a : args)
    if (!is_config_argument(a)) rest.push_back(a);
  if (rest.size() == 1 && rest[0] == kCommandsFlag) return print_commands();
  const bool session = rest.size() == 1 && rest[0] == kSessionFlag;
  if (rest.empty() || rest.size() > 2) return usage("give one command and at most one JSON value");

  JsonText command_args{Json::object(), {}};
  if (rest.size() == 2) {
    command_args = read_json(rest[1]);
    if (!command_args.ok()) return usage("the arguments are not valid JSON");
  }

  auto started = start_app(args);
  if (!started) {
    cli::write_err("http client: " + started.error() + "\n");
    return 1;
  }
  App& app = **started;
  // Goes before the app: by then the command has answered and a started game has ended.
  auto core = std::make_unique<Core>(app);
  if (session) return cli::run_session(app, *core);
  if (!core->commands().find(rest[0])) return usage(unknown_command(rest[0]));
  CliHost host;
  app.host.attach(&host);

  std::promise<Answer> answered;
  dispatch(core->commands(), app.runtime, rest[0], command_args.value, command_args.repeated,
           [&](Answer a) { answered.set_value(std::move(a)); });
  Answer answer = answered.get_future().get();
  cli::write_out((answer.ok() ? compact(answer.value()) : answer.error()) + "\n");

  // A started game keeps the process alive: its bridge serves the game and its exit is reported.
  while (!core->game().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // `host` goes before the app does: whatever still runs reports to nobody from here on.
  app.host.attach(nullptr);
  return answer.ok() ? 0 : 1;
}
