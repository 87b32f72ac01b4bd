#include "base/write_back.hpp"

namespace vexmoor::files {

// Windows has no call that starts writing one range back without waiting for it
// (FlushFileBuffers takes the whole file and waits): its lazy writer goes on as it
// likes, and the flush of the finished file or tree writes the rest.
void WriteBehind::start_writing(FileHandle, uint64_t, uint64_t) {}

}  // namespace vexmoor::files
