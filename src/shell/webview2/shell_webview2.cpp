// The launcher window on WebView2: run_shell for Windows.
#include <objbase.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "lib/app.hpp"
#include "lib/config.hpp"
#include "platform/single_instance.hpp"
#include "platform/windows/win_text.hpp"
#include "shell/assets.hpp"
#include "shell/controller.hpp"
#include "shell/shell.hpp"
#include "shell/webview2/environment.hpp"
#include "shell/webview2/runtime_dialog.hpp"
#include "shell/webview2/runtime_finder.hpp"
#include "shell/webview2/std_error.hpp"
#include "shell/webview2/view.hpp"

namespace vexmoor::shell {
namespace {

// The flag that lets a WebDriver attach: only then do the runtime's extra arguments
// (msedgedriver's --remote-debugging-port) reach the browser.
constexpr std::string_view kAutomationFlag = "--automation";
constexpr wchar_t kBrowserArguments[] = L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS";

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

bool automation_requested(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == kAutomationFlag) return true;
  return false;
}

std::string current_folder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
  return n && n < MAX_PATH ? platform::win::narrow(std::wstring_view(buffer, n)) : std::string();
}

// Lives until the process ends: task threads may still post while it exits.
struct Shell {
  wv2::WebView2View view;
  std::unique_ptr<Controller> controller;
  std::optional<std::string> failure;
};

}  // namespace

Result<ShellEnd> run_shell(App& app, const CommandTable& table, const std::vector<std::string>& args,
                           const WindowConfig& config) {
  auto* shell = new Shell();  // deliberately never freed, see Shell
  shell->controller = std::make_unique<Controller>(
      app, table, shell->view,
      ControllerSetup{.origins = kWebView2Origins,
                      .page = embedded_page(),
                      .open_url = {},  // the platform's
                      .log = [](const std::string& note) {
                        if (std::getenv("VEXMOOR_DEBUG")) wv2::write_error(note + "\n");
                      },
                      .clock = {}});
  auto handed =
      shell->controller->hand_over({std::string(kAppIdentifier), {}, app.config.home}, {args, current_folder()});
  if (!handed) return fail(handed.error());
  if (*handed) return ShellEnd::handed_over;

  const auto choice = wv2::choose_runtime(wv2::find_installed_runtimes());
  if (!choice.chosen) {
    wv2::tell_runtime_problem(choice);
    return fail(wv2::runtime_problem_error(choice));
  }
  auto client = wv2::RuntimeClient::load(*choice.chosen);
  if (!client) return fail(client.error());
  if (!automation_requested(args)) SetEnvironmentVariableW(kBrowserArguments, nullptr);

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return fail("COM could not be started");
  wv2::WebView2View& view = shell->view;
  auto created = view.window().create(
      config, {.resized = [&view] { view.fit(); },
               .moved = [&view] { view.parent_moved(); },
               .focused = [&view] { view.focus(); },
               .jobs = [&view] { view.run_posted(); },
               .closing = [shell] { return shell->controller->on_system_close(); },
               .closed = {}});
  if (!created) return fail(created.error());
  shell->controller->attach();
  // Jobs posted before the window existed.
  view.window().wake();

  auto failed = [shell](std::string why) {
    if (!shell->failure) shell->failure = std::move(why);
    PostQuitMessage(1);
  };
  auto started = client->create_environment(
      app.config.home / "webview2",
      [shell, failed](HRESULT result, wv2::ICoreWebView2Environment* environment) {
        if (FAILED(result) || !environment) {
          failed("the WebView2 environment did not start: " + platform::win::system_message(static_cast<DWORD>(result)));
          return;
        }
        shell->view.start(environment, *shell->controller, kReleaseBuild, failed);
      });
  if (!started) return fail(started.error());
  view.window().show();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (shell->failure) return fail(*shell->failure);
  return ShellEnd::closed;
}

}  // namespace vexmoor::shell
