#pragma once
// Render archives: the server's defaults come in as zip bodies, local renders go out as one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor::renders {

namespace fs = std::filesystem;

// Bounds for archives from the server: a render is a few hundred small pictures.
struct UnpackLimits {
  size_t max_archive_bytes = 64u << 20;
  int64_t max_members = 4096;
  uint64_t max_unpacked_bytes = 256u << 20;
};

// Writes every member named "info.json" or "NN.png"/"NNN.png" into `target` (which must
// exist) and skips the rest, so no member name can reach outside it. Fails on a damaged
// archive, a member that does not read back with its checksum, a write failure, or an
// archive beyond the limits.
Status unpack_render_archive(std::string_view zip_bytes, const fs::path& target,
                             const UnpackLimits& limits = {});

// A Deflate zip, built in memory, of the render files directly in `dir`, in listing order,
// each under its bare file name.
Result<std::string> pack_render_dir(const fs::path& dir);

}  // namespace vexmoor::renders
