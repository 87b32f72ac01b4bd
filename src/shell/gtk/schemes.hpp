#pragma once
// The window's two schemes: the embedded page and the local files below the home.

#include <webkit2/webkit2.h>

#include <filesystem>

namespace vexmoor::shell {

// Serves the page's files under kPageOrigin and the files the page may load under
// kFileOrigin, below `home`; everything else answers 404.
void register_schemes(WebKitWebContext* context, const std::filesystem::path& home);

}  // namespace vexmoor::shell
