// A runtime archive unpacked into a launcher home: nothing is written outside the home,
// no link is made (so nothing is written through one), no file gets more than rwx bits,
// and a success leaves a Java home in the runtime's folder with no staging folder or
// archive behind.

#include <fstream>

#include "installer/java_runtime.hpp"
#include "installer/layout.hpp"
#include "installer/unpack.hpp"
#include "support.hpp"
#include "zip_budget.hpp"

using namespace vexmoor;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view zip = fuzz::as_text(data, size);
  if (!fuzz::claims_at_most(zip, 16u << 20)) return 0;

  const fs::path root = fuzz::fresh_folder();
  const fs::path home = root / "home";
  const fs::path outside = root / "outside.txt";
  const std::string version = "21.0.5+11";
  const fs::path archive = installer::runtime_archive_path(home, version);
  fs::create_directories(archive.parent_path());
  std::ofstream(outside) << "not the launcher's";
  std::ofstream(archive, std::ios::binary) << zip;

  const std::vector<std::string> names = {"java"};
  auto unpacked = installer::unpack_runtime(home, archive, version, names);

  for (const auto& found : fuzz::walk(root)) {
    FUZZ_CHECK(found.type != fs::file_type::symlink);
    if (found.path == outside) continue;
    FUZZ_CHECK(fuzz::is_inside(found.path, home));
    if (found.type == fs::file_type::regular) {
      const fs::perms extra = fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit;
      FUZZ_CHECK((fs::symlink_status(found.path).permissions() & extra) == fs::perms::none);
    }
  }
  std::ifstream in(outside);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FUZZ_CHECK(kept == "not the launcher's");

  if (unpacked) {
    FUZZ_CHECK(*unpacked == installer::runtime_folder(home, version));
    FUZZ_CHECK(installer::probe_java_home(*unpacked, names).has_value());
    fs::path staging = *unpacked;
    staging += installer::kStagingSuffix;
    FUZZ_CHECK(!fs::exists(staging));
    FUZZ_CHECK(!fs::exists(archive));
  }

  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
