#include <gtest/gtest.h>

#include "installer/digest.hpp"
#include "installer/installed_state.hpp"
#include "support/temp_dir.hpp"
#include "zip_fixture.hpp"

namespace vexmoor::installer {
namespace {

using testing::TempDir;

const std::vector<std::string> kJava = {"java"};

TEST(ReadInstalledState, Table) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // installed.properties, when present
    bool jar;
    InstalledState expected;
  } cases[] = {
      {"no file", std::nullopt, true, {}},
      {"all fields, trimmed, digest lower-cased",
       "version= 1.4.2 \nsha256=  ABCdef\nruntime.version=\\u3000 21.0.5+11\n", true,
       {"1.4.2", "abcdef", "21.0.5+11"}},
      {"version without the jar is nothing installed", "version=1.4.2\nsha256=ab\nruntime.version=21\n", false,
       {std::nullopt, "ab", "21"}},
      {"empty values are absent", "version=\nsha256=  \nruntime.version=\n", true, {}},
      {"not UTF-8 reads as empty", "version=1\xFF\n", true, {}},
  };
  for (const auto& c : cases) {
    TempDir home;
    if (c.file) home.write("installed.properties", *c.file);
    if (c.jar) home.write("orvel-client.jar", "jar");
    EXPECT_EQ(read_installed_state(home.path()), c.expected) << c.name;
  }
}

TEST(ReadInstalledState, JarThatIsAFolderDoesNotCount) {
  TempDir home;
  home.write("installed.properties", "version=1\n");
  std::filesystem::create_directories(home / "orvel-client.jar");
  EXPECT_EQ(read_installed_state(home.path()).version, std::nullopt);
}

TEST(WriteInstalledState, SortedKeysUnderTheHeaderAndOnlyPresentFields) {
  TempDir dir;
  const auto home = dir / "nested" / "home";
  ASSERT_TRUE(write_installed_state(home, {"1.4.2", "abc", "21.0.5+11"}).ok());
  EXPECT_EQ(dir.read("nested/home/installed.properties"),
            "#Vexmoor launcher - installed client version\n"
            "runtime.version=21.0.5+11\nsha256=abc\nversion=1.4.2\n");
  ASSERT_TRUE(write_installed_state(home, {std::nullopt, std::nullopt, "21"}).ok());
  EXPECT_EQ(dir.read("nested/home/installed.properties"),
            "#Vexmoor launcher - installed client version\nruntime.version=21\n");
}

TEST(WriteInstalledState, RoundTripsThroughTheReader) {
  TempDir home;
  home.write("orvel-client.jar", "jar");
  InstalledState state{"2.0 beta \xC3\xA9", "0123", "21.0.5+11"};
  ASSERT_TRUE(write_installed_state(home.path(), state).ok());
  EXPECT_EQ(read_installed_state(home.path()), state);
}

TEST(WriteInstalledState, FailureIsTheSystemsSentence) {
  TempDir dir;
  dir.write("file", "x");
  auto written = write_installed_state(dir / "file" / "home", {"1", std::nullopt, std::nullopt});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Not a directory");
}

// A digest function that counts its calls and can fail.
struct CountingDigest {
  int calls = 0;
  DigestFn fn() {
    return [this](const fs::path& p) {
      ++calls;
      return file_digest(p);
    };
  }
};

TEST(ClientUpToDate, Table) {
  const std::string jar = "the client";
  const std::string jar_digest = *[&] {
    TempDir d;
    d.write("j", jar);
    return file_digest(d / "j");
  }();
  struct Case {
    const char* name;
    InstalledState state;
    std::string manifest_version;
    std::string manifest_sha;
    bool jar_present;
    bool up_to_date;
    int digests;  // digests taken of the jar
  } cases[] = {
      {"nothing installed", {}, "1", "", true, false, 0},
      {"other version", {"0.9", jar_digest, {}}, "1", jar_digest, true, false, 0},
      {"version differs only in case", {"1.0A", {}, {}}, "1.0a", "", true, false, 0},
      {"same version, manifest without digest", {"1", {}, {}}, "1", "", true, true, 0},
      {"same version, same digest", {"1", jar_digest, {}}, "1", jar_digest, true, true, 0},
      {"same version, other digest", {"1", std::string(64, '0'), {}}, "1", jar_digest, true, false, 0},
      {"recorded digest missing: computed now", {"1", {}, {}}, "1", jar_digest, true, true, 1},
      {"recorded digest missing, jar unreadable", {"1", {}, {}}, "1", jar_digest, false, false, 1},
  };
  for (const auto& c : cases) {
    TempDir home;
    if (c.jar_present) home.write("orvel-client.jar", jar);
    InstalledState state = c.state;
    Manifest m{c.manifest_version, "u", c.manifest_sha, "", std::nullopt};
    CountingDigest digest;
    EXPECT_EQ(client_up_to_date(home.path(), m, state, digest.fn()), c.up_to_date) << c.name;
    EXPECT_EQ(digest.calls, c.digests) << c.name;
  }
}

TEST(ClientUpToDate, ComputedDigestIsWrittenBack) {
  TempDir home;
  home.write("orvel-client.jar", "the client");
  home.write("installed.properties", "version=1\nruntime.version=21\n");
  InstalledState state = read_installed_state(home.path());
  const std::string digest = *file_digest(home / "orvel-client.jar");
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // The manifest publishes upper case; parsing lower-cases it.
  auto m = parse_manifest("version=1\nurl=u\nsha256=" + upper + "\n", "linux-x86_64");
  ASSERT_TRUE(client_up_to_date(home.path(), *m, state, file_digest));
  EXPECT_EQ(state.sha256, digest);
  EXPECT_EQ(read_installed_state(home.path()), (InstalledState{"1", digest, "21"}));
}

TEST(RuntimeUpToDate, Table) {
  struct Case {
    const char* name;
    std::optional<RuntimeRelease> runtime;
    std::optional<std::string> recorded;
    const char* installed_folder;  // a Java home under runtime/, or nullptr
    bool current;
  } cases[] = {
      {"no runtime offered", std::nullopt, std::nullopt, nullptr, true},
      {"never installed", RuntimeRelease{"21.0.5+11", "r", ""}, std::nullopt, nullptr, false},
      {"recorded and present", RuntimeRelease{"21.0.5+11", "r", ""}, "21.0.5+11", "21.0.5_11", true},
      {"recorded but folder gone", RuntimeRelease{"21.0.5+11", "r", ""}, "21.0.5+11", nullptr, false},
      {"folder present but other version recorded", RuntimeRelease{"21.0.5+11", "r", ""}, "21.0.4", "21.0.5_11",
       false},
      {"empty version is never current", RuntimeRelease{"", "r", ""}, std::nullopt, "_", false},
  };
  for (const auto& c : cases) {
    TempDir home;
    if (c.installed_folder) testing::make_java_home(home / "runtime" / c.installed_folder);
    Manifest m{"1", "u", "", "", c.runtime};
    InstalledState state{std::nullopt, std::nullopt, c.recorded};
    EXPECT_EQ(runtime_up_to_date(home.path(), m, state, kJava), c.current) << c.name;
  }
}

}  // namespace
}  // namespace vexmoor::installer
