#pragma once
// Extracts a zip archive below a folder on every core. The entries are listed and
// their folders made first, in archive order; then several workers, each with its own
// reader of the archive, inflate the files, the largest first so that no core is left
// with a long tail. Writes are large and no file is flushed on its own (the caller
// flushes the finished tree once), but the disk is set to work on each file's bytes as
// they are written, so that flush finds little left.

#include <cstdint>
#include <filesystem>

#include "base/result.hpp"

namespace vexmoor::installer {

// Names that would leave `into` are skipped; when several entries name one file the
// last in archive order is the one kept. Any failure (file system or archive, a bad
// CRC-32 included) stops the other workers and is the answer, with its own text; when
// several entries fail, the first in archive order speaks. An archive whose directory
// cannot be read fails with "Bad runtime archive: " and the reader's reason. Nothing is
// written from an archive whose declared sizes pass 4 GiB, or (beyond 16 MiB) a hundred
// times its own size, and an entry that inflates past its declared size fails there.
Status extract_archive(const std::filesystem::path& archive, const std::filesystem::path& into);

// The bytes the archive's entries hold once unpacked, as its directory says; failures
// as extract_archive words them.
Result<uint64_t> unpacked_size(const std::filesystem::path& archive);

}  // namespace vexmoor::installer
