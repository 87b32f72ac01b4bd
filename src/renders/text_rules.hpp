#pragma once
// Small text rules shared by the render store: trimming, decimal stamps, item names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoor::renders {

// Trims Unicode white space at both ends (the text must be valid UTF-8).
std::string trim_space(std::string_view utf8);

// A decimal unsigned 64-bit number after trimming, with an optional leading "+".
// Nothing for any other text, overflow included.
std::optional<uint64_t> parse_stamp(std::string_view text);

// The name with colour spans and tags removed, no-break spaces made plain, trimmed.
std::string normalise_name(std::string_view name);

// The normalised name with everything but ASCII letters, digits and "-" made "_",
// one "_" per character: "Dragon platebody (g)" gives "Dragon_platebody__g_".
std::string name_suffix(std::string_view name);

}  // namespace vexmoor::renders
