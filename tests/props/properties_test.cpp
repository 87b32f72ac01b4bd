#include "props/properties.hpp"

#include <gtest/gtest.h>

#include <random>

namespace vexmoor::props {
namespace {

struct ReadCase {
  const char* name;
  std::string text;
  Properties expected;
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, GivesTheExpectedMap) { EXPECT_EQ(read(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Reader, ReadTest,
    ::testing::Values(
        ReadCase{"Empty", "", {}},
        ReadCase{"LaterLineWins", "a=1\na=2\n", {{"a", "2"}}},
        ReadCase{"ContinuationDropsLeadingSpaces", "key=one \\\n     two\n", {{"key", "one two"}}},
        ReadCase{"TwoBackslashesDoNotContinue", "a=x\\\\\nb=y\n", {{"a", "x\\"}, {"b", "y"}}},
        ReadCase{"CommentsSkippedAlsoAfterSpaces", "# c\n  ! d\n\t#e\nk=v\n", {{"k", "v"}}},
        ReadCase{"EscapedHashStartsAKey", "\\#k=v\n", {{"#k", "v"}}},
        ReadCase{"TrailingSpacesKept", "k=v  \n", {{"k", "v  "}}},
        ReadCase{"CrLfReadsLikeLf", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        ReadCase{"LoneCarriageReturnIsOrdinary", "a=1\r2\n", {{"a", "1\r2"}}},
        ReadCase{"NoFinalLineFeed", "a=1", {{"a", "1"}}},
        ReadCase{"SeparatorForms", "a = 1\nb=  2\nc 3\nd:4\ne\t:5\nf   =  6\n",
                 {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}}},
        ReadCase{"OnlyOneSeparatorRemoved", "a = =b\nc::d\n", {{"a", "=b"}, {"c", ":d"}}},
        ReadCase{"KeyWithoutValue", "lonely\n", {{"lonely", ""}}},
        ReadCase{"EmptyKey", "=x\n", {{"", "x"}}},
        ReadCase{"EscapedSeparatorsStayInKey", "a\\=b\\:c\\ d=v\n", {{"a=b:c d", "v"}}},
        ReadCase{"BackslashLastEndsKeyScan", "abc\\", {{"abc", ""}}},
        ReadCase{"UnicodeWhiteSpaceTrimmed", "\xC2\xA0\xE3\x80\x80k=v\n", {{"k", "v"}}},
        ReadCase{"FormFeedTrimmed", "\fk=v\n", {{"k", "v"}}},
        ReadCase{"UnicodeEscapeFourDigits", "k=\\u0041\n", {{"k", "A"}}},
        ReadCase{"UnicodeEscapeShortAtEnd", "k=\\u41", {{"k", "A"}}},
        ReadCase{"UnicodeEscapeNotHexVanishes", "k=x\\uZZ12y\n", {{"k", "xy"}}},
        ReadCase{"UnicodeEscapePlusAccepted", "k=\\u+041\n", {{"k", "A"}}},
        ReadCase{"LoneSurrogateVanishes", "k=a\\uD800b\n", {{"k", "ab"}}},
        ReadCase{"SurrogatePairJoins", "k=\\uD83D\\uDE00\n", {{"k", "\xF0\x9F\x98\x80"}}},
        ReadCase{"LowSurrogateFirstVanishes", "k=\\uDE00\\uD83D!\n", {{"k", "!"}}},
        ReadCase{"OtherEscapes", "k=\\t\\n\\r\\f\\b\\\\\\=\n", {{"k", "\t\n\r\fb\\="}}},
        ReadCase{"TrailingBackslashOnLastLineEnds", "k=v\\", {{"k", "v"}}},
        ReadCase{"EmptyLineInsideContinuationIsAppended", "k=a\\\n\nb=c\n", {{"k", "a"}, {"b", "c"}}},
        ReadCase{"HashLineInsideContinuationIsAppended", "k=a\\\n#b\n", {{"k", "a#b"}}},
        ReadCase{"SingleBackslashLineAddsNothing", "\\\n#c\nk=v\n", {{"k", "v"}}},
        ReadCase{"NonAsciiKeysSortByBytes", "\xC3\xA9=1\nz=2\n", {{"z", "2"}, {"\xC3\xA9", "1"}}}),
    [](const auto& info) { return info.param.name; });

struct WriteCase {
  const char* name;
  Properties map;
  std::string expected;
};

class WriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteTest, WritesExactText) {
  EXPECT_EQ(write("Header", GetParam().map), "#Header\n" + GetParam().expected);
  EXPECT_EQ(read(write("Header", GetParam().map)), GetParam().map) << "round trip";
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WriteTest,
    ::testing::Values(
        WriteCase{"Empty", {}, ""},
        WriteCase{"Spaces", {{"a key", " v w"}}, "a\\ key=\\ v w\n"},
        WriteCase{"Marks", {{"k", "#x:y=z!"}}, "k=\\#x\\:y\\=z\\!\n"},
        WriteCase{"TrailingBackslash", {{"k", "v\\"}}, "k=v\\\\\n"},
        WriteCase{"Controls", {{"k", "a\tb\nc\rd\fe\x7f"}}, "k=a\\tb\\nc\\rd\\u000Ce\\u007F\n"},
        WriteCase{"NonAscii", {{"k", "\xC3\xA9"}}, "k=\\u00E9\n"},
        WriteCase{"AboveBmpAsSurrogatePair", {{"k", "\xF0\x9F\x98\x80"}}, "k=\\uD83D\\uDE00\n"},
        WriteCase{"SortedByBytes", {{"b", "2"}, {"a", "1"}, {"B", "3"}}, "B=3\na=1\nb=2\n"}),
    [](const auto& info) { return info.param.name; });

TEST(Properties, RandomMapsSurviveWriteAndRead) {
  std::mt19937 rng(1234);
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "  ", "=", ":", "#", "!", "\\", "\\\\", "\t", "\n", "\r", "\f", "\x01",
      "\x7f", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC2\xA0", "u", "\\u", "0041"};
  auto random_text = [&] {
    std::string s;
    int n = std::uniform_int_distribution<int>(0, 8)(rng);
    for (int i = 0; i < n; ++i) s += pieces[rng() % pieces.size()];
    return s;
  };
  for (int round = 0; round < 500; ++round) {
    Properties map;
    int entries = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < entries; ++i) map[random_text()] = random_text();
    std::string text = write("Round trip", map);
    for (unsigned char c : text) ASSERT_TRUE(c < 0x80) << "writer output must be ASCII";
    ASSERT_EQ(read(text), map) << text;
  }
}

}  // namespace
}  // namespace vexmoor::props
