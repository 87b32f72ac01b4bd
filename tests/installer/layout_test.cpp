#include <gtest/gtest.h>

#include "installer/layout.hpp"

namespace vexmoor::installer {
namespace {

TEST(FolderSafeName, Table) {
  struct Case {
    const char* name;
    const char* version;
    const char* folder;
  } cases[] = {
      {"plus becomes underscore", "21.0.5+11", "21.0.5_11"},
      {"allowed characters kept", "jdk-21.0_5", "jdk-21.0_5"},
      {"space and slash", "21 0/5", "21_0_5"},
      {"backslash", "a\\b", "a_b"},
      {"one underscore per character, not per byte", "21\xC3\xA9x\xF0\x9F\x98\x80", "21_x_"},
      {"invalid UTF-8 byte", "a\xFFz", "a_z"},
      // These would name the runtime folder itself or the launcher home.
      {"parent folder", "..", "__"},
      {"current folder", ".", "_"},
      {"empty", "", "_"},
      {"dots with more is a name", "..a", "..a"},
  };
  for (const auto& c : cases) EXPECT_EQ(folder_safe_name(c.version), c.folder) << c.name;
}

TEST(FolderSafeName, RuntimePathsStayInsideTheRuntimeFolder) {
  const fs::path home = "/home/p/.vexmoor";
  for (const char* version : {"..", ".", "", "../..", "/etc"}) {
    auto folder = runtime_folder(home, version);
    EXPECT_EQ(folder.parent_path(), home / "runtime") << version;
    EXPECT_EQ(runtime_archive_path(home, version).parent_path(), home / "runtime") << version;
  }
}

}  // namespace
}  // namespace vexmoor::installer
