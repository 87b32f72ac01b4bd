#pragma once
// A launcher home, a local game server and a Java stand-in, for running `play` end to end.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge.hpp"
#include "game/commands.hpp"
#include "game/game_server.hpp"
#include "installer/digest.hpp"
#include "installer/services.hpp"
#include "lib/app.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace vexmoor::testing {

// Records its arguments, the argument file it was given with the permissions of the file
// and its folder, and the launch variables, prints a line, and exits with the code in
// "test-exit-code" (after "test-sleep" seconds) of its working folder.
inline constexpr std::string_view kJavaStandIn = R"SH(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done > java-args
for a in "$@"; do
  case "$a" in @*)
    cat "${a#@}" > java-argfile
    stat -c %a "${a#@}" "$(dirname "${a#@}")" > java-argfile-modes;;
  esac
done
env | grep -E '^(VX_|VEXMOOR_LAUNCHER_|JAVA_TOOL_OPTIONS=)' | sort > java-env
echo "stand-in game started"
echo "stand-in error line" >&2
if [ -f test-sleep ]; then sleep "$(cat test-sleep)"; fi
exit "$(cat test-exit-code 2>/dev/null || echo 0)"
)SH";

struct PlayFixture {
  GameServer server;
  TempDir tools;
  std::unique_ptr<TestApp> t;
  // Play's own state, as the core keeps it.
  installer::ClientWork work;
  std::unique_ptr<api::Server> api;
  std::unique_ptr<bridge::Bridge> bridge;
  std::string jar_bytes = "a client jar, version one";

  explicit PlayFixture(std::vector<std::string> extra = {}, bool stand_in = true,
                       std::string_view home_label = {}) {
#if defined(_WIN32)
    // A copy of its own, so that a test may spoil it.
    std::filesystem::copy_file(GAME_JAVA_STAND_IN, tools / "java.exe");
    const std::string java = (tools / "java.exe").string();
#else
    tools.write("java", kJavaStandIn);
    std::filesystem::permissions(tools / "java", std::filesystem::perms::owner_all);
    const std::string java = (tools / "java").string();
#endif
    std::vector<std::string> args = {"-Dvexmoor.api=" + server.base(),
                                     "-Dvexmoor.manifest=" + server.manifest_url()};
    if (stand_in) args.push_back("-Dvexmoor.java=" + java);
    args.insert(args.end(), extra.begin(), extra.end());
    t = std::make_unique<TestApp>(args, home_label);
    api = std::make_unique<api::Server>(
        api::Server{app().config.api_base, app().http, app().session});
    bridge = std::make_unique<bridge::Bridge>(*api, app().runtime);
    const installer::Services client{.config = app().config,
                                     .settings = app().settings,
                                     .manifest_client = app().http->settings(),
                                     .runtime = app().runtime,
                                     .host = app().host,
                                     .work = work};
    game::register_commands(t->table, {.installer = client, .server = *api, .bridge = *bridge});
    publish(jar_bytes);
  }
  ~PlayFixture() {
    // Watchers hold the app: let every one of them finish before it goes.
    wait_until([&] { return work.game.empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }

  App& app() {
    return *t->app;
  }
  const std::filesystem::path& home() {
    return t->home.path();
  }

  void publish(const std::string& jar, const std::string& version = "1.0.0") {
    tools.write("published.jar", jar);
    server.publish(version, jar, *installer::file_digest(tools / "published.jar"));
  }

  Answer play(Json req = {{"displayName", "Ann Vale"}, {"deviceTrust", "dt-1"}}) {
    return t->call("play", Json{{"req", std::move(req)}});
  }

  // The phases of the steps (downloads, which name their file, left out).
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& e : t->host.events())
      if (e.name == "progress" && e.payload["file"].is_null())
        out.push_back(e.payload["phase"].get<std::string>());
    return out;
  }
  std::vector<Json> exits() const {
    std::vector<Json> out;
    for (const auto& e : t->host.events())
      if (e.name == "client-exit") out.push_back(e.payload);
    return out;
  }
  bool wait_for_exit_event(int seconds = 20) {
    return wait_until([&] { return !exits().empty(); }, seconds);
  }

  template <class F>
  static bool wait_until(F done, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
};

}  // namespace vexmoor::testing
