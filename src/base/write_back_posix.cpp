#include <fcntl.h>

#include "base/write_back.hpp"

namespace vexmoor::files {

// sync_file_range asks for no write access: a reader that follows the writer may hand
// the bytes over on its own thread, so the writer's thread only writes.
void WriteBehind::start_writing(FileHandle file, uint64_t offset, uint64_t size) {
  (void)::sync_file_range(file, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

}  // namespace vexmoor::files
