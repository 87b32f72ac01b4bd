#pragma once
// Runs the real vexmoor-cli on a temporary home and collects what it prints.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vexmoor::testing {

struct CliRun {
  int exit_code;
  std::string out;
};

// Arguments and `env` ("NAME=value" words) are single-quoted for the shell; none of ours
// contain a quote.
inline CliRun run_cli(const TempDir& dir, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}) {
  std::string command = "HOME='" + dir.path().string() + "'";
  for (const auto& e : env) {
    size_t eq = e.find('=');
    command += " " + e.substr(0, eq + 1) + "'" + e.substr(eq + 1) + "'";
  }
  command += " '" VEXMOOR_BINARY_DIR "/vexmoor-cli'";
  command += " '-Dvexmoor.home=" + (dir / "home").string() + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace vexmoor::testing
