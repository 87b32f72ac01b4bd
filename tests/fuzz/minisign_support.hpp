#pragma once
// A minisign key pair made once with the minisign command for these harnesses (its secret
// key was thrown away), one package it signed, and the harnesses' input rule: the first
// byte's low bit says whether the text after it is base64 already (as the feed and the
// build setting carry it) or a whole file that the harness encodes, which lets the fuzzer
// reach the line rules without first finding valid base64.

#include <string>
#include <string_view>

namespace vexmoor::fuzz {

inline constexpr std::string_view kTrustedKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQUYyMzVERjc1NjkyNTM0OQpSV1JKVTVKVzkx"
    "MGpyOXc4Rm1vck0vUzBNWFZDR0htNUNZanNqa0g1emdXWTg1d2NuZzJVL1I3MAo=";
inline constexpr std::string_view kSignedPackage = "#!/bin/sh\necho \"Vexmoor launcher 2.1.0\"\n";
inline constexpr std::string_view kTrustedComment = "timestamp:1700000000 file:vexmoor-launcher-2.1.0";

std::string base64(std::string_view bytes);

// The text after the mode byte, as base64.
std::string as_base64_input(std::string_view input);

}  // namespace vexmoor::fuzz
