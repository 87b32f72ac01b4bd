#pragma once
// Bytes of files and their digests, as the installer tests compare them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "installer/digest.hpp"

namespace vexmoor::testing {

inline std::string sha_of(const std::string& bytes) {
  installer::Sha256 h;
  h.update(bytes);
  return h.finish();
}

// The file's bytes, or "<missing>" when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string random_bytes(std::mt19937_64& rng, size_t size) {
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

}  // namespace vexmoor::testing
