// The Vexmoor launcher: builds the core, then runs the window until it closes.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/core.hpp"
#include "shell/shell.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto app = vexmoor::start_app(args);
  if (!app) {
    std::cerr << "http client: " << app.error() << "\n";
    return 1;
  }
  // Kept to the end of the process, like the window: task threads may still use it.
  auto* core = new vexmoor::Core(**app);
  auto ended = vexmoor::shell::run_shell(**app, core->commands(), args);
  if (!ended) {
    std::cerr << "error while running the Vexmoor launcher: " << ended.error() << "\n";
    return 1;
  }
  // Closing the window ends the process, whatever tasks are still under way: they
  // write their files atomically, and the state they share must not be torn down
  // beneath them.
  std::fflush(nullptr);
  std::_Exit(0);
}
