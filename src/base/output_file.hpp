#pragma once
// A file open for writing: every byte written or the system's sentence for why not,
// and a close whose failure (a full disk, say) is reported instead of lost.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/file_handle.hpp"
#include "base/result.hpp"
#include "base/write_back.hpp"

namespace vexmoor::files {

class OutputFile {
 public:
  enum class Mode {
    replace,    // create, or empty an existing file
    append,     // the file must exist; writes go to its end
    extend,     // created when missing, kept otherwise; writes go to its end
    create_new  // the file must not exist, and a link in its place is refused
  };

  // The failure is the system's sentence ("Permission denied").
  static Result<OutputFile> open(const std::filesystem::path& path, Mode mode, unsigned perms = 0644);

  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool is_open() const { return handle_ != kClosed; }
  // Writes all of `bytes`, however many calls the system needs.
  Status write(std::string_view bytes);
  // Called right after open: from then on, each `stride` bytes written (and the rest at
  // close) are handed to the disk at once, without waiting: the flush at the end of a
  // large file, or of a whole unpacked tree, then finds little left to write, and writing
  // costs about the slower of the source and the disk rather than their sum.
  void write_behind(uint64_t stride);
  // Sets the disk's blocks aside for the file to grow to `size` bytes, without
  // changing its length (a resume still starts after the last byte written): the bytes
  // then land in place instead of the system finding room for them stride by stride.
  // Only a hint, a full disk included: the writes report what fails.
  void reserve(uint64_t size);
  Status set_permissions(unsigned perms);
  // Waits until the bytes are on the disk.
  Status sync();
  Status close();

 private:
  using Handle = FileHandle;
  static constexpr Handle kClosed = kNoFile;
  explicit OutputFile(Handle handle) : handle_(handle) {}
  Handle handle_ = kClosed;
  uint64_t end_ = 0;  // where the next write lands, once write-behind is on
  std::optional<WriteBehind> behind_;  // none: the system writes back when it likes
};

}  // namespace vexmoor::files
