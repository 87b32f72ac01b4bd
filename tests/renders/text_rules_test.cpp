/*
 * Pins the text rules for item names and time stamps with tables of input and expected output.
 * Each name goes through both normalise_name() and name_suffix(), which shows that the suffix is
 * taken from the normalised name. The stamp table covers the edges of unsigned 64-bit parsing.
 */
#include <gtest/gtest.h>

#include "renders/text_rules.hpp"

namespace vexmoor::renders {
namespace {

struct NameCase {
  const char* label;
  std::string in;
  std::string normal;
  std::string suffix;
};

// For "../x.y" the two dots and the slash give three underscores and the last dot one more. The
// accented letter is two bytes but gives a single underscore. Some literals are split in two
// because a following "d" or "1" would otherwise be read as part of the hex escape.
TEST(ItemNames, NormaliseAndSuffix) {
  const NameCase cases[] = {
      {"plain", "Abyssal whip", "Abyssal whip", "Abyssal_whip"},
      {"colour span goes with its content", "<col=ff9040>Gilded </col>whip", "whip", "whip"},
      {"every span in turn", "<col=1>a</col>b<col=2>c</col>d", "bd", "bd"},
      {"close before open stops removal", "x</col><col=1>y", "xy", "xy"},
      {"open without close keeps the text", "<col=1>whip", "whip", "whip"},
      {"other tags dropped, text kept", "<b>Rune</b> <i>axe</i>", "Rune axe", "Rune_axe"},
      {"stray close bracket dropped", "a>b", "ab", "ab"},
      {"no-break space becomes plain and trims", "\xC2\xA0Iron\xC2\xA0" "dagger\xC2\xA0", "Iron dagger",
       "Iron_dagger"},
      {"unicode spaces trimmed", "\xE2\x80\x83 Bow\t\n", "Bow", "Bow"},
      {"guthix example", "Dragon platebody (g)", "Dragon platebody (g)", "Dragon_platebody__g_"},
      {"one underscore per character", "Caf\xC3\xA9-1", "Caf\xC3\xA9-1", "Caf_-1"},
      {"dots and slashes cannot form a path", "../x.y", "../x.y", "___x_y"},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalise_name(c.in), c.normal) << c.label;
    EXPECT_EQ(name_suffix(c.in), c.suffix) << c.label;
  }
}

TEST(ItemNames, LetterCaseIsKept) {
  EXPECT_NE(normalise_name("Whip"), normalise_name("whip"));
  EXPECT_EQ(name_suffix("AbC"), "AbC");
}

// Surrounding space and one leading plus are accepted. The first value past UINT64_MAX gives
// nothing instead of wrapping to zero.
TEST(Stamps, ParseDecimal) {
  struct Case {
    const char* label;
    std::string in;
    std::optional<uint64_t> out;
  };
  const Case cases[] = {
      {"plain", "1700000000000", 1700000000000u},
      {"trimmed with line break", "  42\n", 42u},
      {"leading plus", "+7", 7u},
      {"largest", "18446744073709551615", UINT64_MAX},
      {"overflow", "18446744073709551616", std::nullopt},
      {"negative", "-1", std::nullopt},
      {"two signs", "++1", std::nullopt},
      {"sign alone", "+", std::nullopt},
      {"empty", "", std::nullopt},
      {"inner space", "1 2", std::nullopt},
      {"fraction", "1.5", std::nullopt},
      {"not utf-8", "\xFF" "1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_stamp(c.in), c.out) << c.label;
}

}  // namespace
}  // namespace vexmoor::renders
