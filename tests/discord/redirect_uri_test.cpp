// Which redirect URIs the launcher will listen for.

#include "discord/redirect_uri.hpp"

#include <gtest/gtest.h>

namespace vexmoor::discord {
namespace {

TEST(RedirectUri, GivesPortAndPathOfLoopbackHttpAddresses) {
  struct Case {
    const char* uri;
    std::optional<std::pair<uint16_t, std::string>> target;
  };
  using T = std::pair<uint16_t, std::string>;
  const Case cases[] = {
      {"http://127.0.0.1:53682/callback", T{53682, "/callback"}},
      {"http://localhost/cb", T{80, "/cb"}},
      {"http://127.0.0.1:80/cb", T{80, "/cb"}},
      {"http://127.0.0.1:", T{80, "/"}},
      {"http://127.0.0.1:5000", T{5000, "/"}},
      {"http://127.0.0.1:5000?from=launcher", T{5000, "/"}},
      {"http://127.0.0.1:5000/a/b?x=1#frag", T{5000, "/a/b"}},
      {"HTTP://LocalHost:7/Cb", T{7, "/Cb"}},
      {"http://127.1.2.3:9/", T{9, "/"}},
      {"https://127.0.0.1:5000/cb", std::nullopt},
      {"http://example.com:5000/cb", std::nullopt},
      {"http://127.0.0.1.example.com/cb", std::nullopt},
      {"http://128.0.0.1/cb", std::nullopt},
      {"http://[::1]:5000/cb", std::nullopt},
      {"http://user@127.0.0.1:5000/cb", std::nullopt},
      {"http://127.0.0.1:0/cb", std::nullopt},
      {"http://127.0.0.1:65536/cb", std::nullopt},
      {"http://127.0.0.1:5x/cb", std::nullopt},
      {"http://127.0.0.1:5000/c b", std::nullopt},
      {"127.0.0.1:5000/cb", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    auto got = parse_redirect_uri(c.uri);
    ASSERT_EQ(got.has_value(), c.target.has_value());
    if (got) {
      EXPECT_EQ(got->port, c.target->first);
      EXPECT_EQ(got->path, c.target->second);
    }
  }
}

}  // namespace
}  // namespace vexmoor::discord
