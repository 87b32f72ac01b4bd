// The Java release of a found executable, and the search passing over a Java too old for
// the client. Java homes here are folders with bin/<java> and a "release" file, as JDK and
// JRE builds ship them.

#include <gtest/gtest.h>

#include "installer/java_runtime.hpp"
#include "installer/java_version.hpp"
#include "platform/platform.hpp"
#include "support/temp_dir.hpp"
#include "zip_fixture.hpp"

namespace vexmoor::installer {
namespace {

using testing::make_file;
using testing::TempDir;

const std::vector<std::string> kNames = platform::java_executable_names();

// A Java home whose release file says `version`; none without one.
fs::path make_jdk(const fs::path& home, std::optional<std::string> version) {
  for (const auto& name : kNames) make_file(home / "bin" / name, "#!/bin/sh\n", 0755);
  if (version) make_file(home / "release", "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"" + *version + "\"\n");
  return home / "bin" / kNames.front();
}

TEST(JavaFeatureRelease, Table) {
  struct Case {
    const char* text;
    std::optional<unsigned> feature;
  } cases[] = {
      {"17.0.2", 17},  {"21", 21},       {"21-ea", 21},          {"25+36", 25},
      {"1.8.0_292", 8}, {"1.7.0", 7},    {"9.0.4", 9},           {"11.0.24+8-LTS", 11},
      {"", std::nullopt}, {"abc", std::nullopt}, {"0.1", std::nullopt}, {"1.x", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(java_feature_release(c.text), c.feature) << c.text;
}

TEST(ReleaseFile, Table) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nothing: no release file
    std::optional<unsigned> feature;
  } cases[] = {
      {"quoted", "JAVA_VERSION=\"17.0.2\"\n", 17},
      {"old form", "JAVA_VERSION=\"1.8.0_402\"\nOS_NAME=\"Linux\"\n", 8},
      {"among other keys, CRLF", "IMPLEMENTOR=\"X\"\r\nJAVA_VERSION=\"21.0.5\"\r\n", 21},
      {"unquoted", "JAVA_VERSION=25\n", 25},
      {"runtime version alone is not read", "JAVA_RUNTIME_VERSION=\"17.0.2+8\"\n", std::nullopt},
      {"garbage", "JAVA_VERSION=\"soon\"\n", std::nullopt},
      {"no file", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    TempDir home;
    if (c.text) make_file(home / "release", *c.text);
    EXPECT_EQ(release_file_feature(home.path()), c.feature) << c.name;
  }
}

// Read once per executable: a release file rewritten under the same executable is not
// read again, until the executable itself changes.
TEST(JavaVersions, CachedByPathAndModificationTime) {
  TempDir dir;
  const fs::path exe = make_jdk(dir / "jdk", "17.0.2");
  JavaVersions versions;
  EXPECT_EQ(versions.feature_of(exe), 17u);
  make_file(dir / "jdk" / "release", "JAVA_VERSION=\"21.0.1\"\n");
  EXPECT_EQ(versions.feature_of(exe), 17u);
  fs::last_write_time(exe, fs::last_write_time(exe) + std::chrono::hours(1));
  EXPECT_EQ(versions.feature_of(exe), 21u);
  EXPECT_EQ(versions.feature_of(dir / "missing" / "java"), std::nullopt);
}

// Each case: which Javas the machine has (old 17, new 21, or one whose version cannot be
// told), where, and which one the search settles on with and without a minimum.
TEST(FindJava, PassesOverAJavaTooOldForTheClient) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::optional<std::string>>> homes;  // place, release version
    std::optional<unsigned> min;
    const char* picked;  // place, or nullptr for none
  } cases[] = {
      {"no minimum: an old Java on PATH is used", {{"path", "17.0.2"}}, std::nullopt, "path"},
      {"an old Java on PATH alone", {{"path", "17.0.2"}}, 21, nullptr},
      {"old form below the minimum", {{"path", "1.8.0_402"}}, 9, nullptr},
      {"at the minimum", {{"path", "21.0.5"}}, 21, "path"},
      {"above the minimum", {{"path", "25"}}, 21, "path"},
      {"version not told: kept", {{"path", std::nullopt}}, 21, "path"},
      {"old JAVA_HOME, new on PATH", {{"java_home", "17.0.2"}, {"path", "21.0.5"}}, 21, "path"},
      {"old legacy runtime, new JAVA_HOME", {{"home/runtime/v1", "1.8.0_402"}, {"java_home", "21"}}, 21, "java_home"},
      {"old configured Java falls through", {{"configured", "17"}, {"java_home", "21"}}, 21, "java_home"},
      {"manifest runtime old too", {{"home/runtime/17.0.2", "17.0.2"}}, 21, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    JavaSearch s;
    s.home = root / "home";
    s.names = kNames;
    s.path_separator = platform::kPathListSeparator;
    s.min_feature = c.min;
    JavaVersions versions;
    s.versions = &versions;
    std::map<std::string, fs::path> exe;
    for (const auto& [place, version] : c.homes) {
      exe[place] = make_jdk(root / place, version);
      const std::string folder = files::utf8_of(root / place);
      if (std::string(place) == "path") s.path = folder + "/bin";
      if (std::string(place) == "java_home") s.java_home = folder;
      if (std::string(place) == "configured") s.configured = root / place;
      if (std::string(place).starts_with("home/runtime/") && std::string(place) != "home/runtime/v1")
        s.manifest_version = std::string(place).substr(13);
    }
    auto found = find_java(s);
    if (!c.picked) {
      EXPECT_EQ(found, std::nullopt);
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, exe[c.picked]);
  }
}

#if !defined(_WIN32)
// /usr/bin/java is a link into the Java home: the release file is found through it.
TEST(FindJava, ReadsTheVersionThroughALinkOnPath) {
  TempDir root;
  const fs::path real = make_jdk(root / "jvm" / "java-17", "17.0.15");
  fs::create_directories(root / "usr-bin");
  fs::create_symlink(real, root / "usr-bin" / "java");
  JavaSearch s;
  s.home = root / "home";
  s.names = kNames;
  s.path = files::utf8_of(root / "usr-bin");
  s.min_feature = 21;
  EXPECT_EQ(find_java(s), std::nullopt);
  s.min_feature = 17;
  ASSERT_TRUE(find_java(s).has_value());
  EXPECT_EQ(find_java(s)->path, root / "usr-bin" / "java");
}
#endif

}  // namespace
}  // namespace vexmoor::installer
