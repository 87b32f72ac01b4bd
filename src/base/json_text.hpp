#pragma once
// JSON text from outside the core (a command's arguments, the settings file). The parser
// alone keeps the last of a member given twice; this reader also says where that happened,
// so that such input can be refused instead of read as something it did not say.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace vexmoor {

struct JsonText {
  // Discarded when the text is not one JSON value (white space around it allowed).
  Json value;
  // The JSON pointer of each member given again in its object, at any depth, in text
  // order: {"a":{"b":1,"b":2}} gives "/a/b".
  std::vector<std::string> repeated;

  bool ok() const { return !value.is_discarded(); }
};

JsonText read_json(std::string_view text);

// The pointers of `repeated` that lie inside the top-level member `name`, made relative
// to it ("/args/x/y" within "args" is "/x/y"; "/args" itself is "").
std::vector<std::string> repeated_within(const std::vector<std::string>& repeated, std::string_view name);

// One member name as a JSON pointer segment ("~" and "/" escaped), and back.
std::string pointer_segment(std::string_view name);
std::string pointer_name(std::string_view segment);

}  // namespace vexmoor
