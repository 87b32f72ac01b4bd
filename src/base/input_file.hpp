#pragma once
// A file open for reading, with the system's sentence for every failure.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "base/file_handle.hpp"
#include "base/result.hpp"
#include "base/write_back.hpp"

namespace vexmoor::files {

class InputFile {
 public:
  enum class Access {
    random,
    sequential  // read once from start to end: the system may read ahead
  };

  static Result<InputFile> open(const std::filesystem::path& path, Access access = Access::random);

  InputFile() = default;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `size` bytes from where the last read ended; 0 at the end.
  Result<size_t> read(char* into, size_t size);
  // Up to `size` bytes from `offset`, for reading beside someone who appends; 0 at or
  // past the end.
  Result<size_t> read_at(uint64_t offset, char* into, size_t size);
  // For a reader that follows a writer: the written bytes before `end` go on to the
  // disk from the reader's thread, so the writer's only writes.
  void write_behind(WriteBehind& behind, uint64_t end) const { behind.reached(handle_, end); }

 private:
  using Handle = FileHandle;
  static constexpr Handle kClosed = kNoFile;
  explicit InputFile(Handle handle) : handle_(handle) {}
  void close();
  Handle handle_ = kClosed;
};

// A whole file mapped read-only into memory, for readers that jump about in it.
class MappedFile {
 public:
  static Result<MappedFile> open(const std::filesystem::path& path);

  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Nothing (and size 0) for an empty file.
  const void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  MappedFile(void* data, size_t size) : data_(data), size_(size) {}
  void unmap();
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vexmoor::files
