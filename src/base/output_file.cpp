#include "base/output_file.hpp"

#include <utility>

namespace vexmoor::files {

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)),
      end_(other.end_),
      behind_(std::exchange(other.behind_, std::nullopt)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    (void)close();
    handle_ = std::exchange(other.handle_, kClosed);
    end_ = other.end_;
    behind_ = std::exchange(other.behind_, std::nullopt);
  }
  return *this;
}

OutputFile::~OutputFile() { (void)close(); }

}  // namespace vexmoor::files
