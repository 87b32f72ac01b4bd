#pragma once
// application/x-www-form-urlencoded values: the authorize URL's query and the redirect's.

#include <map>
#include <string>
#include <string_view>

namespace vexmoor::discord {

// Letters, digits and "*-._" stay, a space becomes "+", every other byte "%XX".
std::string form_encode(std::string_view value);

// Pairs of a query; a repeated key keeps its last value. Invalid UTF-8 is replaced.
std::map<std::string, std::string> form_decode(std::string_view query);

}  // namespace vexmoor::discord
