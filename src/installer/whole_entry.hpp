#pragma once
// One Deflate entry of a zip inflated in a single call, a few times faster than libzip's
// streaming reader: the runtime's largest entry is most of its unpack's time, and one
// Deflate stream cannot be shared between threads. Only entries it can vouch for: one it
// does not take, or whose bytes are not right (bad data, a size or CRC-32 other than
// the directory says), is left to the streaming reader, which then fails it in its own
// words, so every check and message of the unpack stays the streaming reader's.

#include <zip.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace vexmoor::installer {

// The memory that the entries inflated at once may take together; what does not fit
// is streamed instead.
class InflateRoom {
 public:
  explicit InflateRoom(uint64_t bytes) : left_(bytes) {}
  bool take(uint64_t n);
  void give_back(uint64_t n) { left_.fetch_add(n, std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> left_;
};

// An inflated entry; holds its share of the room until it goes.
class WholeEntry {
 public:
  WholeEntry(std::unique_ptr<char[]> bytes, size_t size, InflateRoom& room, uint64_t held)
      : bytes_(std::move(bytes)), size_(size), room_(&room), held_(held) {}
  WholeEntry(WholeEntry&& other) noexcept
      : bytes_(std::move(other.bytes_)), size_(other.size_), room_(other.room_), held_(std::exchange(other.held_, 0)) {}
  WholeEntry& operator=(WholeEntry&&) = delete;
  ~WholeEntry() { room_->give_back(held_); }

  std::string_view bytes() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_;
  InflateRoom* room_;
  uint64_t held_;
};

// Entry `index` of `zip`, inflated and checked against its declared size and CRC-32;
// nothing when it is not Deflate, is encrypted, does not fit `room`, or is not right.
std::optional<WholeEntry> inflate_whole(zip_t* zip, zip_uint64_t index, InflateRoom& room);

}  // namespace vexmoor::installer
