#pragma once
// Handing a large file's bytes to the disk while it is written: each finished stride
// goes at once, so the flush that makes the file current finds little left to write.
// Only a hint: what the system does not write now, the flush does, so durability never
// rests on it.

#include <cstdint>

#include "base/file_handle.hpp"

namespace vexmoor::files {

class WriteBehind {
 public:
  // `stride` 0 hands nothing over. `start`: the bytes before it are there already and
  // are not handed over again.
  WriteBehind(uint64_t stride, uint64_t start) : stride_(stride), handed_over_(start) {}

  // The bytes before `end` are written: every whole stride not yet handed over goes
  // now. `file` may be open for reading only.
  void reached(FileHandle file, uint64_t end);
  // Hands over what is left before `end`, however short.
  void finish(FileHandle file, uint64_t end);

 private:
  // The system's call, one file per system.
  static void start_writing(FileHandle file, uint64_t offset, uint64_t size);

  uint64_t stride_;
  uint64_t handed_over_;  // bytes before this are on their way to the disk
};

}  // namespace vexmoor::files
