#pragma once
// What the harnesses share: a check that ends the run with its reason (libFuzzer then
// keeps the input), input cut into parts, and a scratch folder for the ones that write files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor::fuzz {

namespace fs = std::filesystem;

[[noreturn]] void check_failed(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) ::vexmoor::fuzz::check_failed(#condition, __FILE__, __LINE__); \
  } while (0)

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// At most `count` parts: the input cut at the first count-1 `separator` bytes; the last
// part keeps the rest (separators included), and missing parts are empty.
std::vector<std::string_view> split(std::string_view input, char separator, size_t count);

// A folder of this process's own, made at first use and removed when the process ends.
const fs::path& scratch();

// A fresh, empty folder below the scratch folder.
fs::path fresh_folder();

struct Found {
  fs::path path;
  fs::file_type type;
};

// Everything below `root`, links listed as links and not followed.
std::vector<Found> walk(const fs::path& root);

// True when `path` is `root` or lies below it (both as written, no links resolved).
bool is_inside(const fs::path& path, const fs::path& root);

}  // namespace vexmoor::fuzz
