// A render archive from the server, unpacked into a fresh folder as the render store does:
// only "info.json" and frame files appear in it, each a plain file, and nothing is
// written anywhere else.

#include <fstream>

#include "renders/archive.hpp"
#include "renders/entry.hpp"
#include "support.hpp"
#include "zip_budget.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view zip = fuzz::as_text(data, size);
  if (!fuzz::claims_at_most(zip, 16u << 20)) return 0;

  const fuzz::fs::path root = fuzz::fresh_folder();
  const fuzz::fs::path target = root / "defaults" / "4151" / "item.tmp";
  const fuzz::fs::path outside = root / "defaults" / "4151" / "item" / "00.png";
  fuzz::fs::create_directories(target);
  fuzz::fs::create_directories(outside.parent_path());
  std::ofstream(outside) << "the render in use";

  renders::UnpackLimits limits;
  limits.max_unpacked_bytes = 16u << 20;
  const Status unpacked = renders::unpack_render_archive(zip, target, limits);

  for (const auto& found : fuzz::walk(root)) {
    FUZZ_CHECK(found.type != fuzz::fs::file_type::symlink);
    if (found.path == outside || found.path == outside.parent_path() || fuzz::is_inside(target, found.path))
      continue;
    FUZZ_CHECK(found.path.parent_path() == target);
    FUZZ_CHECK(found.type == fuzz::fs::file_type::regular);
    FUZZ_CHECK(renders::is_render_file_name(found.path.filename().string()));
  }
  std::ifstream in(outside);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FUZZ_CHECK(kept == "the render in use");
  (void)unpacked;

  std::error_code ignored;
  fuzz::fs::remove_all(root, ignored);
  return 0;
}
