// Drives the installer's download and unpack for bench/download.sh and bench/unpack.sh.
//   installer_bench idle HOME
//   installer_bench download HOME URL DEST SHA256
//   installer_bench unpack HOME ZIP VERSION
// Prints one line: seconds taken and, for downloads, the number of progress events.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "installer/client_progress.hpp"
#include "installer/download.hpp"
#include "installer/unpack.hpp"
#include "lib/app.hpp"
#include "platform/platform.hpp"

using namespace vexmoor;

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() < 2) {
    std::cerr << "usage: installer_bench idle|download|unpack HOME ...\n";
    return 2;
  }
  // The unpack needs no application, so its time is the unpack's alone.
  if (a[0] == "unpack" && a.size() == 4) {
    const auto start = std::chrono::steady_clock::now();
    auto done = installer::unpack_runtime(a[1], a[2], a[3], platform::java_executable_names());
    if (!done) {
      std::cerr << done.error() << "\n";
      return 1;
    }
    std::printf("%.3f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
  }
  auto app = start_app({"-Dvexmoor.home=" + a[1]});
  if (!app) {
    std::cerr << app.error() << "\n";
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };

  if (a[0] == "idle") {
    std::printf("idle\n");
    return 0;
  }
  if (a[0] == "download" && a.size() == 5) {
    size_t events = 0;
    Task task([&](std::string_view, const Json&) { ++events; });
    installer::DownloadJob job{.url = a[2], .destination = a[3], .label = "bench file",
                               .check = a[4].empty() ? nullptr : installer::sha256_check(a[4])};
    auto done = installer::download_file((*app)->runtime, job,
                                         installer::client_download_reports(task, job.label));
    if (!done) {
      std::cerr << done.error() << "\n";
      return 1;
    }
    std::printf("%.3f %zu\n", seconds(), events);
    return 0;
  }
  std::cerr << "usage: installer_bench idle|download|unpack HOME ...\n";
  return 2;
}
