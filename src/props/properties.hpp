#pragma once
// The launcher's key=value file format: a lenient reader and an ASCII-only writer.
//
// Characters above U+FFFF are written as a UTF-16 surrogate pair of "\u" escapes
// (as Java writes them), and the reader joins such a pair back into one character.
// A lone surrogate escape still reads as nothing.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vexmoor::props {

// Sorted by the UTF-8 bytes of the key (std::string compares bytes as unsigned).
using Properties = std::map<std::string, std::string>;

Properties read(std::string_view text);
std::string write(std::string_view header_comment, const Properties& map);

// Reads a whole file; missing, unreadable or non-UTF-8 files give an empty map.
Properties read_file(const std::filesystem::path& path);

}  // namespace vexmoor::props
