#include "base/json_text.hpp"

#include <gtest/gtest.h>

namespace vexmoor {
namespace {

using Pointers = std::vector<std::string>;

// Where a member is given twice, at any depth; the value the parser keeps is not the point.
TEST(ReadJson, NamesEveryMemberGivenTwice) {
  struct Case {
    const char* name;
    const char* text;
    Pointers repeated;
  } cases[] = {
      {"no repeats", R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}]})", {}},
      {"top level", R"({"memoryMb":2048,"memoryMb":1024})", {"/memoryMb"}},
      {"three times", R"({"a":1,"a":2,"a":3})", {"/a", "/a"}},
      {"nested object", R"({"args":{"settings":{"look":"634","look":"x"}}})", {"/args/settings/look"}},
      {"inside an array", R"({"items":[1,{"k":1},[{"x":0,"x":1}]]})", {"/items/2/0/x"}},
      {"array element after a nested one", R"([[1,2],{"q":1,"q":1}])", {"/1/q"}},
      {"escaped names", R"({"a/b":{"~":1,"~":2}})", {"/a~1b/~0"}},
      {"a whole object given twice", R"({"s":{"a":1},"s":{"a":2}})", {"/s"}},
      {"same name in sibling objects", R"([{"a":1},{"a":1}])", {}},
      {"not an object", R"("text")", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JsonText read = read_json(c.text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.repeated, c.repeated);
  }
}

TEST(ReadJson, TextThatIsNotOneJsonValueIsRefused) {
  for (const char* text : {"", "{", R"({"a":1} x)", R"({"a":1,"a":2)", "\xff"}) {
    JsonText read = read_json(text);
    EXPECT_FALSE(read.ok()) << text;
    EXPECT_TRUE(read.repeated.empty()) << text;
  }
  EXPECT_TRUE(read_json(" \n{}\t").ok());
}

TEST(ReadJson, RepeatsWithinOneMember) {
  const Pointers repeated{"/args", "/args/s/x", "/argsx/y", "/other/args/z"};
  EXPECT_EQ(repeated_within(repeated, "args"), (Pointers{"", "/s/x"}));
  EXPECT_EQ(repeated_within({"/a~1b/c"}, "a/b"), (Pointers{"/c"}));
  EXPECT_EQ(pointer_name(pointer_segment("a/~b")), "a/~b");
}

}  // namespace
}  // namespace vexmoor
