#include "installer/layout.hpp"

#include "base/text.hpp"

namespace vexmoor::installer {

std::string folder_safe_name(std::string_view version) {
  std::string out;
  const bool valid = text::is_valid_utf8(version);
  // One "_" per character, not per byte, so "é" becomes a single "_".
  for (size_t i = 0; i < version.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(version[i]);
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '.' || c == '_';
    if (keep) {
      out += static_cast<char>(c);
      continue;
    }
    out += '_';
    if (valid && c >= 0x80) {
      while (i + 1 < version.size() && (static_cast<unsigned char>(version[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  if (out.find_first_not_of('.') == std::string::npos) {
    for (char& c : out) c = '_';
    if (out.empty()) out = "_";
  }
  return out;
}

fs::path runtime_folder(const fs::path& home, std::string_view version) {
  return runtime_root(home) / folder_safe_name(version);
}

fs::path runtime_archive_path(const fs::path& home, std::string_view version) {
  return runtime_root(home) / (folder_safe_name(version) + ".zip");
}

}  // namespace vexmoor::installer
