// The PKCE set, base64url and the form encoding of the authorize and redirect queries.

#include "discord/pkce.hpp"

#include <gtest/gtest.h>

#include "discord/form.hpp"

namespace vexmoor::discord {
namespace {

TEST(Pkce, ChallengeMatchesTheRfc7636Example) {
  EXPECT_EQ(challenge_for("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, Base64UrlHasNoPaddingAndTheUrlAlphabet) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"\xFB\xFF", "-_8"},
      {std::string("\x00\x00\x3E", 3), "AAA-"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(base64url(bytes), text) << text;
}

bool only_base64url(const std::string& s) {
  return s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

TEST(Pkce, FreshSetsHaveTheRightShapeAndDiffer) {
  auto a = make_pkce();
  auto b = make_pkce();
  ASSERT_TRUE(a.ok() && b.ok());
  for (const Pkce* p : {&*a, &*b}) {
    EXPECT_EQ(p->verifier.size(), 86u);
    EXPECT_EQ(p->challenge.size(), 43u);
    EXPECT_EQ(p->state.size(), 32u);
    EXPECT_TRUE(only_base64url(p->verifier)) << p->verifier;
    EXPECT_TRUE(only_base64url(p->state)) << p->state;
    EXPECT_EQ(p->challenge, challenge_for(p->verifier));
  }
  EXPECT_NE(a->verifier, b->verifier);
  EXPECT_NE(a->state, b->state);
}

TEST(Form, EncodesLikeAnHtmlForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09*-._", "AZaz09*-._"},
      {"a b", "a+b"},
      {"http://127.0.0.1:53682/cb?x=1&y=~",
       "http%3A%2F%2F127.0.0.1%3A53682%2Fcb%3Fx%3D1%26y%3D%7E"},
      {"caf\xC3\xA9+", "caf%C3%A9%2B"},
  };
  for (const auto& [value, encoded] : cases) EXPECT_EQ(form_encode(value), encoded) << value;
}

TEST(Form, DecodesQueriesWithTheLastValueWinning) {
  struct Case {
    const char* name;
    const char* query;
    std::map<std::string, std::string> pairs;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"only separators", "&&", {}},
      {"plus and escapes", "a=x+y%2Bz&b=%41", {{"a", "x y+z"}, {"b", "A"}}},
      {"key without value", "error&state=s", {{"error", ""}, {"state", "s"}}},
      {"repeated key", "code=1&code=2", {{"code", "2"}}},
      {"broken escape kept", "a=%zz%4", {{"a", "%zz%4"}}},
      {"invalid UTF-8 replaced", "a=%FF", {{"a", "\xEF\xBF\xBD"}}},
      {"escaped key", "st%61te=1", {{"state", "1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(form_decode(c.query), c.pairs) << c.name;
}

}  // namespace
}  // namespace vexmoor::discord
