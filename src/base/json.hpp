#pragma once
// Records answered to the page keep their declared member order (`Json`);
// maps the core builds for the wire are written with ascending keys (`SortedJson`).

#include <nlohmann/json.hpp>

namespace vexmoor {

using Json = nlohmann::ordered_json;
using SortedJson = nlohmann::json;

// Compact text with non-ASCII as UTF-8 and invalid UTF-8 replaced, never throwing.
template <class J>
std::string compact(const J& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace vexmoor
