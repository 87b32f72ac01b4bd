#include "selfupdate/version.hpp"

#include <gtest/gtest.h>

namespace vexmoor::selfupdate {
namespace {

struct OrderCase {
  const char* name;
  const char* lower;
  const char* higher;
};

class VersionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, LowerRanksBelowHigher) {
  auto lower = parse_version(GetParam().lower), higher = parse_version(GetParam().higher);
  ASSERT_TRUE(lower && higher);
  EXPECT_TRUE(compare(*lower, *higher) < 0);
  EXPECT_TRUE(compare(*higher, *lower) > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Semver, VersionOrder,
    ::testing::Values(OrderCase{"Patch", "2.0.34", "2.0.35"},
                      OrderCase{"PatchNumericNotText", "2.0.9", "2.0.10"},
                      OrderCase{"MinorBeatsPatch", "2.0.99", "2.1.0"},
                      OrderCase{"MajorBeatsMinor", "2.99.0", "10.0.0"},
                      OrderCase{"ReleaseAbovePreRelease", "2.1.0-rc.1", "2.1.0"},
                      OrderCase{"PreReleaseAboveOlderRelease", "2.0.34", "2.0.35-alpha"},
                      OrderCase{"NumericIdentifiersByValue", "1.0.0-beta.2", "1.0.0-beta.11"},
                      OrderCase{"NumericBelowAlphanumeric", "1.0.0-1", "1.0.0-alpha"},
                      OrderCase{"FewerIdentifiersLower", "1.0.0-alpha", "1.0.0-alpha.1"},
                      OrderCase{"AlphanumericByAscii", "1.0.0-Beta", "1.0.0-alpha"},
                      OrderCase{"HyphenInsideIdentifier", "1.0.0-alpha-1", "1.0.0-alpha-2"},
                      OrderCase{"HugeNumbers", "18446744073709551614.0.0",
                                "18446744073709551615.0.0"}),
    [](const auto& info) { return info.param.name; });

TEST(Version, BuildMetadataDoesNotOrder) {
  auto a = parse_version("2.0.34+build.7"), b = parse_version("2.0.34+other");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(compare(*a, *b) == 0);
  EXPECT_EQ(a->build, "build.7");
}

TEST(Version, PartsAreRead) {
  auto v = parse_version("3.14.159-rc.2+sha.abc");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 3u);
  EXPECT_EQ(v->minor, 14u);
  EXPECT_EQ(v->patch, 159u);
  EXPECT_EQ(v->pre, (std::vector<std::string>{"rc", "2"}));
}

class NotAVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAVersion, IsRefused) {
  EXPECT_FALSE(parse_version(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Semver, NotAVersion,
                         ::testing::Values("", "2", "2.0", "2.0.0.1", "v2.0.0", "02.0.0", "2.0.x",
                                           "2.0.0-", "2.0.0-beta..1", "2.0.0-beta.01", "2.0.0+",
                                           "2.0.0-be ta", "2.0.-1", " 2.0.0",
                                           "18446744073709551616.0.0"));

}  // namespace
}  // namespace vexmoor::selfupdate
