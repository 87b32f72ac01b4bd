#pragma once
// The bridge's four answers, byte for byte: a fixed head and a compact JSON body
// with its keys in ascending order.

#include <string>

#include "base/json.hpp"

namespace vexmoor::bridge {

std::string reply_bytes(int status, const SortedJson& body);

std::string token_reply(const SortedJson& token_object);
std::string forbidden_reply();
std::string not_found_reply();
std::string bad_gateway_reply(const std::string& message);

}  // namespace vexmoor::bridge
