#pragma once
// The archive harnesses skip inputs whose members claim to unpack to more than a budget:
// a few kilobytes of Deflate can name gigabytes, and the run would measure the disk.

#include <cstdint>
#include <string_view>

namespace vexmoor::fuzz {

bool claims_at_most(std::string_view zip_bytes, uint64_t budget);

}  // namespace vexmoor::fuzz
