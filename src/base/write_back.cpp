#include "base/write_back.hpp"

namespace vexmoor::files {

void WriteBehind::reached(FileHandle file, uint64_t end) {
  if (stride_ == 0) return;
  while (end >= handed_over_ + stride_) {
    start_writing(file, handed_over_, stride_);
    handed_over_ += stride_;
  }
}

void WriteBehind::finish(FileHandle file, uint64_t end) {
  if (stride_ == 0) return;
  reached(file, end);
  if (end > handed_over_) {
    start_writing(file, handed_over_, end - handed_over_);
    handed_over_ = end;
  }
}

}  // namespace vexmoor::files
