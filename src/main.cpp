// The launcher without its window: used where the window is not built.
#include <iostream>

#include "lib/app.hpp"

int main(int argc, char** argv) {
  auto app = vexmoor::start_app({argv + 1, argv + argc});
  if (!app) {
    std::cerr << "http client " << app.error() << "\n";
    return 1;
  }
  std::cerr << "error while running the Vexmoor launcher: this build has no window\n";
  return 1;
}
