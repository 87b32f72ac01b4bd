#include "installer/whole_entry.hpp"

#include <new>
#include <utility>

#if defined(VEXMOOR_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif

namespace vexmoor::installer {
namespace {

// Larger entries stream: no single one takes more memory than this.
constexpr uint64_t kLargestWhole = uint64_t{256} << 20;

struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

bool InflateRoom::take(uint64_t n) {
  uint64_t left = left_.load(std::memory_order_relaxed);
  do {
    if (n > left) return false;
  } while (!left_.compare_exchange_weak(left, left - n, std::memory_order_relaxed));
  return true;
}

#if defined(VEXMOOR_HAVE_LIBDEFLATE)

std::optional<WholeEntry> inflate_whole(zip_t* zip, zip_uint64_t index, InflateRoom& room) {
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                   ZIP_STAT_ENCRYPTION_METHOD;
  if (zip_stat_index(zip, index, 0, &st) != 0 || (st.valid & kNeeded) != kNeeded) return std::nullopt;
  if (st.comp_method != ZIP_CM_DEFLATE || st.encryption_method != ZIP_EM_NONE) return std::nullopt;
  if (st.size > kLargestWhole || st.comp_size > kLargestWhole) return std::nullopt;
  const uint64_t held = st.size + st.comp_size;
  if (!room.take(held)) return std::nullopt;
  // From here the room is given back by the entry, or by this guard when it fails.
  struct Hold {
    InflateRoom& room;
    uint64_t bytes;
    ~Hold() { room.give_back(bytes); }
  } hold{room, held};

  // The Deflate bytes as stored, read through libzip so that it finds and checks them.
  std::unique_ptr<zip_file_t, EntryCloser> raw(zip_fopen_index(zip, index, ZIP_FL_COMPRESSED));
  if (!raw) return std::nullopt;
  const size_t packed = static_cast<size_t>(st.comp_size);
  // Not zeroed first: every byte is written before it is read. Without the memory, the
  // entry streams.
  std::unique_ptr<char[]> in(new (std::nothrow) char[packed > 0 ? packed : 1]);
  if (!in) return std::nullopt;
  size_t got = 0;
  while (got < packed) {
    zip_int64_t n = zip_fread(raw.get(), in.get() + got, packed - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }

  const size_t size = static_cast<size_t>(st.size);
  std::unique_ptr<char[]> out(new (std::nothrow) char[size > 0 ? size : 1]);
  if (!out) return std::nullopt;
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater) return std::nullopt;
  size_t made = 0;
  // Room for the declared size only: an entry that would grow past it fails here.
  if (libdeflate_deflate_decompress(inflater.get(), in.get(), packed, out.get(), size, &made) != LIBDEFLATE_SUCCESS)
    return std::nullopt;
  if (made != size || libdeflate_crc32(0, out.get(), size) != st.crc) return std::nullopt;
  in.reset();
  hold.bytes = st.comp_size;
  return WholeEntry(std::move(out), size, room, st.size);
}

#else

// Builds without libdeflate (Windows, for now) stream every entry.
std::optional<WholeEntry> inflate_whole(zip_t*, zip_uint64_t, InflateRoom&) { return std::nullopt; }

#endif

}  // namespace vexmoor::installer
