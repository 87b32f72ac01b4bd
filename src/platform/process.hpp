#pragma once
// A started child process and its exit query.

#include <optional>

namespace vexmoor::platform {

struct ChildProcess {
  int pid = -1;
};

}  // namespace vexmoor::platform
