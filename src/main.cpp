// The Vexmoor launcher: builds the application state, then runs the window until it closes.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "lib/app.hpp"
#include "platform/shell.hpp"
#include "register_commands.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto app = vexmoor::start_app(args);
  if (!app) {
    std::cerr << "http client: " << app.error() << "\n";
    return 1;
  }
  const vexmoor::CommandTable table = vexmoor::build_command_table();
  auto ended = vexmoor::platform::run_shell(**app, table, args);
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
