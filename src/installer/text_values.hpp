#pragma once
// Values read from the launcher's key=value files.

#include <string>
#include <string_view>

namespace vexmoor::installer {

// Without leading and trailing Unicode white space (non-UTF-8 text is trimmed of ASCII space).
std::string trim_unicode(std::string_view s);

}  // namespace vexmoor::installer
