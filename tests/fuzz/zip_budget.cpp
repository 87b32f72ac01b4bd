#include "zip_budget.hpp"

#include <zip.h>

namespace vexmoor::fuzz {

bool claims_at_most(std::string_view zip_bytes, uint64_t budget) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(zip_bytes.data(), zip_bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return true;
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, nullptr);
  if (!zip) {
    zip_source_free(source);
    return true;  // the unpack will refuse it too
  }
  uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count && total <= budget; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
      total += st.size;
    // Deflate gives at most about 1032 bytes for each byte it reads, whatever the size says.
    if ((st.valid & ZIP_STAT_COMP_SIZE) && st.comp_method != ZIP_CM_STORE) total += st.comp_size * 1032;
  }
  zip_discard(zip);
  return total <= budget;
}

}  // namespace vexmoor::fuzz
