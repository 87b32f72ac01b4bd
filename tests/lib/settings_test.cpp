#include "lib/settings.hpp"

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/files.hpp"
#include "support/system_sentences.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace vexmoor {
namespace {

using testing::TempDir;
using testing::TestApp;

constexpr const char* kDefaultFile =
    "{\n  \"graphics\": \"hd\",\n  \"memoryMb\": 2048,\n  \"channel\": \"stable\",\n"
    "  \"closeOnPlay\": false,\n  \"look\": \"standard\",\n  \"memoryRaised\": true,\n"
    "  \"downloadLimitKiB\": 0,\n  \"interfaceSize\": 100\n}";

TEST(Settings, FileTextIsExact) { EXPECT_EQ(settings_file_text(Settings{}), kDefaultFile); }

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file
  Settings in_memory;
  std::string file_after;  // "<missing>" when no file
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

Settings with(uint32_t mb, bool raised = true) {
  Settings s;
  s.memory_mb = mb;
  s.memory_raised = raised;
  return s;
}

TEST_P(LoadTest, LoadsAndMigrates) {
  TempDir home;
  if (GetParam().file) home.write(kSettingsFileName, *GetParam().file);
  EXPECT_EQ(load_settings(home.path()), GetParam().in_memory);
  EXPECT_EQ(home.read(kSettingsFileName), GetParam().file_after);
}

const std::string k768 = R"({"memoryMb":768})";
const std::string k768Raised = R"({"memoryMb":768,"memoryRaised":true})";
const std::string k1024Unraised = R"({"memoryMb":1024,"memoryRaised":false})";
const std::string k100 = R"({"memoryMb":100,"memoryRaised":true})";
const std::string kOdd = R"({"graphics":"Classic","channel":"beta","look":"634","extra":1})";

Settings odd() {
  Settings s;
  s.channel = "beta";
  s.look = "634";
  return s;
}
std::string odd_file() {
  Settings s = odd();
  s.graphics = "Classic";  // saved as read, before normalisation
  return settings_file_text(s);
}

INSTANTIATE_TEST_SUITE_P(
    Start, LoadTest,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, Settings{}, "<missing>"},
        LoadCase{"OldDefaultRaised", k768, with(2048), settings_file_text(with(2048))},
        LoadCase{"AlreadyRaisedKeeps768", k768Raised, with(768), k768Raised},
        LoadCase{"OtherValueOnlyMarked", k1024Unraised, with(1024), settings_file_text(with(1024))},
        LoadCase{"LowValueNormalisedInMemoryOnly", k100, with(512), k100},
        LoadCase{"UnknownMembersIgnoredMigrationSavesAsRead", kOdd, odd(), odd_file()},
        LoadCase{"Null", "null", Settings{}, "null"},
        LoadCase{"Truncated", R"({"memoryMb": 20)", Settings{}, R"({"memoryMb": 20)"},
        LoadCase{"MemoryAsText", R"({"memoryMb":"2048"})", Settings{}, R"({"memoryMb":"2048"})"},
        LoadCase{"Fractional", R"({"memoryMb":2048.5})", Settings{}, R"({"memoryMb":2048.5})"},
        LoadCase{"Negative", R"({"memoryMb":-1})", Settings{}, R"({"memoryMb":-1})"},
        LoadCase{"Above32Bits", R"({"memoryMb":4294967296})", Settings{},
                 R"({"memoryMb":4294967296})"},
        LoadCase{"RepeatedMember", R"({"look":"634","look":"634"})", Settings{},
                 R"({"look":"634","look":"634"})"},
        LoadCase{"RepeatedDeeper", R"({"look":"634","extra":{"a":1,"a":1}})", Settings{},
                 R"({"look":"634","extra":{"a":1,"a":1}})"},
        LoadCase{"WrongTypeBoolean", R"({"closeOnPlay":"yes"})", Settings{},
                 R"({"closeOnPlay":"yes"})"},
        LoadCase{"TrailingGarbage", R"({} x)", Settings{}, R"({} x)"},
        LoadCase{"NotUtf8", "{\"look\":\"\xff\"}", Settings{}, "{\"look\":\"\xff\"}"}),
    [](const auto& info) { return info.param.name; });

TEST(Settings, NormalisationIsExact) {
  Settings s;
  s.graphics = "classic ";
  s.channel = "Beta";
  s.look = "634";
  s.memory_mb = 100000;
  Settings n = normalise(s);
  EXPECT_EQ(n.graphics, "hd");
  EXPECT_EQ(n.channel, "stable");
  EXPECT_EQ(n.look, "634");
  EXPECT_EQ(n.memory_mb, 8192u);
  s.graphics = "classic";
  s.memory_mb = 513;
  EXPECT_EQ(normalise(s).graphics, "classic");
  EXPECT_EQ(normalise(s).memory_mb, 513u);
}

// The speed limit as read from a file or from settings_set, and as used after normalisation.
TEST(Settings, DownloadLimitReadsAndNormalises) {
  struct Case {
    const char* value;  // the member's JSON text; nullptr: no member (an older file)
    std::optional<int64_t> read;  // nothing: the record is unreadable
    int64_t normalised;
  } cases[] = {
      {nullptr, 0, 0},
      {"0", 0, 0},
      {"1", 1, 1},
      {"512", 512, 512},
      {"1048576", 1048576, 1048576},
      {"1048577", 1048577, 1048576},
      {"-1", -1, 0},
      {"-9223372036854775808", INT64_MIN, 0},
      {"18446744073709551615", INT64_MAX, 1048576},
      {"1.5", std::nullopt, 0},
      {"512.0", std::nullopt, 0},
      {"\"512\"", std::nullopt, 0},
      {"null", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.value ? std::string(R"({"memoryRaised":true,"downloadLimitKiB":)") + c.value + "}"
                               : std::string(R"({"memoryRaised":true})");
    auto read = settings_from_text(text);
    ASSERT_EQ(read.ok(), c.read.has_value()) << text;
    if (!read) continue;
    EXPECT_EQ(read->download_limit_kib, *c.read) << text;
    EXPECT_EQ(normalise(*read).download_limit_kib, c.normalised) << text;
    EXPECT_EQ(download_limit_bytes(*read), static_cast<uint64_t>(c.normalised) * 1024) << text;
    // Everything else of an older file reads as before.
    Settings others = *read;
    others.download_limit_kib = 0;
    EXPECT_EQ(others, Settings{}) << text;
  }
}

// The interface size as read from a file or from settings_set: only the page's five sizes
// survive normalisation, and an older file without the member reads as before.
TEST(Settings, InterfaceSizeReadsAndNormalises) {
  struct Case {
    const char* value;  // the member's JSON text; nullptr: no member (an older file)
    std::optional<uint32_t> normalised;  // nothing: the record is unreadable
  } cases[] = {
      {nullptr, 100},  {"90", 90},       {"100", 100},       {"110", 110},
      {"125", 125},    {"150", 150},     {"0", 100},         {"89", 100},
      {"120", 100},    {"200", 100},     {"-125", 100},      {"4294967296", 100},
      {"110.0", std::nullopt}, {"1.25", std::nullopt}, {"\"125\"", std::nullopt},
      {"null", std::nullopt},  {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string text = c.value ? std::string(R"({"memoryRaised":true,"interfaceSize":)") +
                                     c.value + "}"
                               : std::string(R"({"memoryRaised":true})");
    auto read = settings_from_text(text);
    ASSERT_EQ(read.ok(), c.normalised.has_value()) << text;
    if (!read) continue;
    Settings n = normalise(*read);
    EXPECT_EQ(n.interface_size, *c.normalised) << text;
    n.interface_size = 100;
    EXPECT_EQ(n, Settings{}) << text;
  }
}

TEST(SettingsCommands, InterfaceSizeIsStoredAndKeptAcrossOtherChanges) {
  TestApp t;
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"interfaceSize", 125}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["interfaceSize"], 125);
  EXPECT_EQ(load_settings(t.home.path()).interface_size, 125u);
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"interfaceSize", 130}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["interfaceSize"], 100);
  EXPECT_FALSE(t.call("settings_set", {{"settings", {{"interfaceSize", "150"}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["interfaceSize"], 100);
}

TEST(SettingsCommands, DownloadLimitIsStoredNormalised) {
  TestApp t;
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"downloadLimitKiB", 5000000}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["downloadLimitKiB"], 1048576);
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"downloadLimitKiB", -3}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["downloadLimitKiB"], 0);
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"downloadLimitKiB", 2048}}}}).ok());
  EXPECT_EQ(t.call("settings_get").value()["downloadLimitKiB"], 2048);
  EXPECT_EQ(load_settings(t.home.path()).download_limit_kib, 2048);
  EXPECT_FALSE(t.call("settings_set", {{"settings", {{"downloadLimitKiB", 2.5}}}}).ok());
}

TEST(SettingsCommands, SetNormalisesStoresAndAnswers) {
  TestApp t;
  auto set = t.call("settings_set", {{"settings",
                                      {{"memoryMb", 100000},
                                       {"graphics", "Classic"},
                                       {"channel", "nightly"},
                                       {"look", "634"}}}});
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_EQ(set.value(), nullptr);
  Settings expected;
  expected.memory_mb = 8192;
  expected.look = "634";
  EXPECT_EQ(compact(t.call("settings_get").value()), compact(settings_to_json(expected)));
  EXPECT_EQ(t.home.read(kSettingsFileName), settings_file_text(expected));
}

TEST(SettingsCommands, OnlyCloseOnPlayTakesDefaults) {
  TestApp t;
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"closeOnPlay", true}}}}).ok());
  Settings expected;
  expected.close_on_play = true;
  EXPECT_EQ(t.home.read(kSettingsFileName), settings_file_text(expected));
}

TEST(SettingsCommands, RefusedArgumentsChangeNothing) {
  TestApp t;
  for (const Json& args : {Json::object(), Json{{"settings", {{"memoryMb", "2048"}}}},
                           Json{{"settings", {{"memoryMb", -5}}}}, Json{{"settings", 7}}}) {
    auto answer = t.call("settings_set", args);
    ASSERT_FALSE(answer.ok()) << args.dump();
    EXPECT_NE(answer.error().find("settings_set"), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find("settings"), std::string::npos);
  }
  EXPECT_EQ(t.home.read(kSettingsFileName), "<missing>");
}

// Arguments as a front end reads them from text: a member given twice makes the record
// unreadable, answered with the sentence of any other unreadable record.
TEST(SettingsCommands, RepeatedMembersAreRefusedLikeUnreadableSettings) {
  TestApp t;
  const std::string unreadable = t.call_text("settings_set", R"({"settings":{"memoryMb":"x"}})").error();
  ASSERT_EQ(unreadable, "The argument settings of settings_set is not valid: The settings are not readable.");
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {R"({"settings":{"memoryMb":2048,"memoryMb":1024}})", unreadable},
      {R"({"settings":{"look":"634","extra":{"a":1,"a":2}}})", unreadable},
      {R"({"settings":{"look":"634"},"settings":{"look":"634"}})",
       "The argument settings of settings_set is given twice."},
  };
  for (const auto& c : cases) {
    auto answer = t.call_text("settings_set", c.text);
    ASSERT_FALSE(answer.ok()) << c.text;
    EXPECT_EQ(answer.error(), c.error) << c.text;
  }
  EXPECT_EQ(t.home.read(kSettingsFileName), "<missing>");
  EXPECT_EQ(t.call("settings_get").value()["memoryMb"], 2048);

  // Members the command does not read stay ignored, repeated or not.
  ASSERT_TRUE(t.call_text("settings_set", R"({"settings":{"memoryMb":1024},"x":1,"x":2})").ok());
  EXPECT_EQ(t.call("settings_get").value()["memoryMb"], 1024);
}

TEST(SettingsCommands, UnwritableFileKeepsTheOldRecord) {
  TestApp t;
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"memoryMb", 3072}}}}).ok());
  // A folder where the file should be cannot be written by anyone, root included.
  auto file = t.home.path() / kSettingsFileName;
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  auto answer = t.call("settings_set", {{"settings", {{"memoryMb", 4096}}}});
  ASSERT_FALSE(answer.ok());
#if defined(_WIN32)
  EXPECT_EQ(answer.error(), files::os_error(ERROR_ACCESS_DENIED));
#else
  EXPECT_EQ(answer.error(), "Is a directory");
#endif
  EXPECT_EQ(t.call("settings_get").value()["memoryMb"], 3072);
}

TEST(SettingsCommands, ReadOnlyFileRefusedForOrdinaryUsers) {
#if !defined(_WIN32)
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
#endif
  TestApp t;
  ASSERT_TRUE(t.call("settings_set", {{"settings", {{"memoryMb", 3072}}}}).ok());
  const auto file = t.home.path() / kSettingsFileName;
  std::filesystem::permissions(file, std::filesystem::perms(0444));
  if (testing::still_writable(file)) {
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    GTEST_SKIP() << "this user writes read-only files (Wine run by root)";
  }
  auto answer = t.call("settings_set", {{"settings", {{"memoryMb", 4096}}}});
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  ASSERT_FALSE(answer.ok());
#if defined(_WIN32)
  EXPECT_EQ(answer.error(), files::os_error(ERROR_ACCESS_DENIED));
#else
  EXPECT_EQ(answer.error(), "Permission denied");
#endif
  EXPECT_EQ(t.call("settings_get").value()["memoryMb"], 3072);
}

}  // namespace
}  // namespace vexmoor
