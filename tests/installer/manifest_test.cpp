#include <gtest/gtest.h>

#include <future>

#include "installer/manifest.hpp"
#include "loopback_server.hpp"
#include "services_fixture.hpp"
#include "support/test_app.hpp"

namespace vexmoor::installer {
namespace {

using testing::LoopbackServer;
using testing::Reply;
using testing::SeenRequest;
using testing::TestApp;

enum class Form { waiting, async };

// The manifest for the test app's configuration and settings, fetched in either form.
Result<Manifest> fetch(TestApp& t, Form form = Form::waiting) {
  ClientWork work;
  if (form == Form::waiting) return fetch_manifest(testing::installer_services(t, work));
  std::promise<Result<Manifest>> fetched;
  fetch_manifest_async(testing::installer_services(t, work),
                       [&fetched](Result<Manifest> m) { fetched.set_value(std::move(m)); });
  return fetched.get_future().get();
}

constexpr const char* kStable =
    "version=1.4.2\nurl=http://x/client.jar\nsha256=ABCDEF\nchangelog=Fixes\n";
constexpr const char* kBeta = "version=1.5.0-beta\nurl=http://x/beta.jar\n";

TEST(ParseManifest, Table) {
  struct Case {
    const char* name;
    const char* text;
    Manifest expected;
  } cases[] = {
      {"minimal", "version=1\nurl=u\n", {"1", "u", "", "", std::nullopt}},
      {"values trimmed of Unicode space", "version=\\u3000 1.2 \\u00a0\nurl= u \n", {"1.2", "u", "", "", std::nullopt}},
      {"client digest lower-cased", "version=1\nurl=u\nsha256= AbC \n", {"1", "u", "abc", "", std::nullopt}},
      {"changelog kept", "version=1\nurl=u\nchangelog=New map\\nand more\n", {"1", "u", "", "New map\nand more", std::nullopt}},
      {"runtime for this platform, digest case kept",
       "version=1\nurl=u\nruntime.version=21.0.5+11\nruntime.linux-x86_64.url=r\nruntime.linux-x86_64.sha256=AbC\n",
       {"1", "u", "", "", RuntimeRelease{"21.0.5+11", "r", "AbC"}}},
      {"runtime without a version", "version=1\nurl=u\nruntime.linux-x86_64.url=r\n",
       {"1", "u", "", "", RuntimeRelease{"", "r", ""}}},
      {"empty runtime url means no runtime", "version=1\nurl=u\nruntime.version=21\nruntime.linux-x86_64.url=  \n",
       {"1", "u", "", "", std::nullopt}},
      {"another platform's runtime ignored", "version=1\nurl=u\nruntime.windows-x86_64.url=r\n",
       {"1", "u", "", "", std::nullopt}},
  };
  for (const auto& c : cases) {
    auto m = parse_manifest(c.text, "linux-x86_64");
    ASSERT_TRUE(m.ok()) << c.name << ": " << m.error();
    EXPECT_EQ(*m, c.expected) << c.name;
  }
}

// Other sources and sizes: optional, read in number order up to the first gap; an old
// manifest without them reads as before (the table above).
TEST(ParseManifest, MirrorsAndSizes) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> mirrors;
    std::optional<uint64_t> size;
    std::vector<std::string> runtime_mirrors;
    std::optional<uint64_t> runtime_size;
  } cases[] = {
      {"two mirrors and sizes",
       "version=1\nurl=u\nurl.2=m2\nurl.3= m3 \nsize=6000000\nruntime.linux-x86_64.url=r\n"
       "runtime.linux-x86_64.url.2=r2\nruntime.linux-x86_64.size=48000000\n",
       {"m2", "m3"}, 6000000, {"r2"}, 48000000},
      {"stops at the first gap", "version=1\nurl=u\nurl.2=m2\nurl.4=m4\n", {"m2"}, std::nullopt, {}, std::nullopt},
      {"an empty one is a gap", "version=1\nurl=u\nurl.2=\nurl.3=m3\n", {}, std::nullopt, {}, std::nullopt},
      {"url.1 is not a mirror", "version=1\nurl=u\nurl.1=m1\n", {}, std::nullopt, {}, std::nullopt},
      {"a size that is no plain number is ignored", "version=1\nurl=u\nsize=6 MB\n", {}, std::nullopt, {},
       std::nullopt},
      {"negative size ignored", "version=1\nurl=u\nsize=-5\n", {}, std::nullopt, {}, std::nullopt},
      {"size beyond 64 bits ignored", "version=1\nurl=u\nsize=18446744073709551616\n", {}, std::nullopt, {},
       std::nullopt},
      {"another platform's mirror ignored",
       "version=1\nurl=u\nruntime.linux-x86_64.url=r\nruntime.windows-x86_64.url.2=w2\n", {}, std::nullopt, {},
       std::nullopt},
  };
  for (const auto& c : cases) {
    auto m = parse_manifest(c.text, "linux-x86_64");
    ASSERT_TRUE(m.ok()) << c.name << ": " << m.error();
    EXPECT_EQ(m->mirrors, c.mirrors) << c.name;
    EXPECT_EQ(m->size, c.size) << c.name;
    if (!m->runtime) continue;
    EXPECT_EQ(m->runtime->mirrors, c.runtime_mirrors) << c.name;
    EXPECT_EQ(m->runtime->size, c.runtime_size) << c.name;
  }
}

// The Java the client needs: optional; anything but a plain feature release number reads
// as unpublished, so an odd value never stops a player who has a working Java.
TEST(ParseManifest, JavaMin) {
  struct Case {
    const char* line;  // nullptr: an old manifest without the key
    std::optional<unsigned> java_min;
  } cases[] = {
      {nullptr, std::nullopt},      {"java.min=21", 21},          {"java.min= 17 ", 17},
      {"java.min=8", 8},            {"java.min=", std::nullopt},  {"java.min=21.0.5", std::nullopt},
      {"java.min=1.8", std::nullopt}, {"java.min=-21", std::nullopt}, {"java.min=0", std::nullopt},
      {"java.min=Java 21", std::nullopt}, {"java.min=99999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string text = "version=1\nurl=u\n";
    if (c.line) text += std::string(c.line) + "\n";
    auto m = parse_manifest(text, "linux-x86_64");
    ASSERT_TRUE(m.ok()) << text;
    EXPECT_EQ(m->java_min, c.java_min) << text;
  }
}

TEST(ParseManifest, WindowsKeysWithTheWindowsPlatformName) {
  auto m = parse_manifest("version=1\nurl=u\nruntime.version=21\nruntime.windows-x86_64.url=r\n"
                          "runtime.windows-x86_64.sha256=DD\n",
                          "windows-x86_64");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->runtime, (RuntimeRelease{"21", "r", "DD"}));
}

TEST(ParseManifest, MissingVersionOrUrl) {
  for (const char* text : {"url=u\n", "version=1\n", "version=  \nurl=u\n", "version=1\nurl=\\u2003\n", ""}) {
    auto m = parse_manifest(text, "linux-x86_64");
    ASSERT_FALSE(m.ok()) << text;
    EXPECT_EQ(m.error(), "Manifest is missing 'version' or 'url'.") << text;
  }
}

TEST(ManifestUrls, BetaVariant) {
  EXPECT_EQ(beta_manifest_url("https://u/client/version.properties"), "https://u/client/version-beta.properties");
  EXPECT_EQ(beta_manifest_url("https://u/version.PROPERTIES"), std::nullopt);
  EXPECT_EQ(beta_manifest_url("https://u/version.properties?x=1"), std::nullopt);
  EXPECT_EQ(beta_manifest_url(".properties"), "-beta.properties");
}

TEST(ManifestUrls, CacheBuster) {
  using namespace std::chrono;
  const system_clock::time_point at(milliseconds(1765700000123));
  EXPECT_EQ(with_cache_buster("http://u/v.properties", at), "http://u/v.properties?t=1765700000123");
  EXPECT_EQ(with_cache_buster("http://u/v.properties?a=1", at), "http://u/v.properties?a=1&t=1765700000123");
  EXPECT_EQ(with_cache_buster("http://u/v?", at), "http://u/v?&t=1765700000123");
  EXPECT_EQ(with_cache_buster("http://u/v", system_clock::time_point(milliseconds(-5))), "http://u/v?t=0");
}

// A manifest server: paths mapped to answers; anything else is a 404.
struct ManifestServer {
  std::map<std::string, Reply> files;
  LoopbackServer server{[this](const SeenRequest& r) {
    auto it = files.find(r.path());
    if (it != files.end()) return it->second;
    return Reply{.status = 404, .body = "missing"};
  }};
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.path());
    return out;
  }
};

Reply text(std::string body) { return Reply{.body = std::move(body)}; }

TEST(FetchManifest, SendsNoCacheHeadersAndTimestampWithTheAppUserAgent) {
  ManifestServer s;
  s.files["/v.properties"] = text(kStable);
  TestApp t({"-Dvexmoor.manifest=" + s.server.url("/v.properties?build=7")});
  auto before = std::chrono::system_clock::now();
  auto m = fetch(t);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->version, "1.4.2");
  EXPECT_EQ(m->sha256, "abcdef");
  auto seen = s.server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].header("cache-control"), "no-cache");
  EXPECT_EQ(seen[0].header("pragma"), "no-cache");
  EXPECT_EQ(seen[0].header("user-agent"), "Vexmoor-Launcher/2.0.0");
  const std::string& target = seen[0].target;
  ASSERT_TRUE(target.starts_with("/v.properties?build=7&t=")) << target;
  long long stamp = std::stoll(target.substr(target.find("&t=") + 3));
  long long low = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
  EXPECT_GE(stamp, low);
}

TEST(FetchManifest, ChannelChoosesWhichFilesAreAsked) {
  struct Case {
    const char* name;
    std::string channel;
    std::string configured;
    bool beta_published;
    bool stable_published;
    std::vector<std::string> asked;
    std::string outcome;  // version, or the failure sentence
  } cases[] = {
      {"beta published", "beta", "/v.properties", true, true, {"/v-beta.properties"}, "1.5.0-beta"},
      {"beta missing falls back", "beta", "/v.properties", false, true,
       {"/v-beta.properties", "/v.properties"}, "1.4.2"},
      {"both missing report the beta status", "beta", "/v.properties", false, false,
       {"/v-beta.properties", "/v.properties"}, "Manifest returned HTTP 404"},
      {"capital B is not beta", "Beta", "/v.properties", true, true, {"/v.properties"}, "1.4.2"},
      {"stable failure is final", "stable", "/v.properties", true, false, {"/v.properties"},
       "Manifest returned HTTP 404"},
      {"beta without a .properties address asks twice", "beta", "/v.txt", false, false, {"/v.txt", "/v.txt"},
       "Manifest returned HTTP 404"},
  };
  for (Form form : {Form::waiting, Form::async})
    for (const auto& c : cases) {
      ManifestServer s;
      if (c.beta_published) s.files["/v-beta.properties"] = text(kBeta);
      if (c.stable_published) s.files[c.configured] = text(kStable);
      TestApp t({"-Dvexmoor.manifest=" + s.server.url(c.configured)});
      t.app->settings.with([&](Settings& st) { st.channel = c.channel; });
      auto m = fetch(t, form);
      const std::string label = std::string(c.name) + (form == Form::async ? " (async)" : "");
      EXPECT_EQ(m.ok() ? m->version : m.error(), c.outcome) << label;
      EXPECT_EQ(s.paths(), c.asked) << label;
    }
}

TEST(FetchManifest, FirstFailureWinsWhenBothFail) {
  ManifestServer s;
  s.files["/v-beta.properties"] = Reply{.status = 503, .body = ""};
  s.files["/v.properties"] = text("url=only\n");
  TestApp t({"-Dvexmoor.manifest=" + s.server.url("/v.properties")});
  t.app->settings.with([](Settings& st) { st.channel = "beta"; });
  for (Form form : {Form::waiting, Form::async}) {
    auto m = fetch(t, form);
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error(), "Manifest returned HTTP 503");
  }
}

TEST(FetchManifest, Failures) {
  struct Case {
    const char* name;
    Reply reply;
    std::string message;
  } cases[] = {
      {"server error", Reply{.status = 500, .body = "oops"}, "Manifest returned HTTP 500"},
      {"incomplete manifest", text("version=1\n"), "Manifest is missing 'version' or 'url'."},
      {"body cut short", Reply{.body = kStable, .drop_after = 10}, ""},
  };
  for (const auto& c : cases) {
    ManifestServer s;
    s.files["/v.properties"] = c.reply;
    TestApp t({"-Dvexmoor.manifest=" + s.server.url("/v.properties")});
    auto m = fetch(t);
    ASSERT_FALSE(m.ok()) << c.name;
    if (!c.message.empty()) EXPECT_EQ(m.error(), c.message) << c.name;
    else EXPECT_FALSE(m.error().empty()) << c.name;
  }
}

TEST(FetchManifest, UnreachableServer) {
  TestApp t({"-Dvexmoor.manifest=http://127.0.0.1:" + std::to_string(testing::unused_port()) + "/v.properties"});
  auto m = fetch(t);
  ASSERT_FALSE(m.ok());
  EXPECT_TRUE(m.error().starts_with("Couldn't reach the update server (")) << m.error();
  EXPECT_TRUE(m.error().ends_with(").")) << m.error();
}

TEST(FetchManifest, BodyCharset) {
  struct Case {
    const char* name;
    std::string content_type;
    std::string body;
    std::string changelog;
  } cases[] = {
      {"UTF-8 by default", "text/plain", "version=1\nurl=u\nchangelog=caf\xC3\xA9\n", "caf\xC3\xA9"},
      {"Latin-1 when named", "text/plain; charset=ISO-8859-1", "version=1\nurl=u\nchangelog=caf\xE9\n",
       "caf\xC3\xA9"},
      {"malformed UTF-8 replaced", "text/plain; charset=utf-8", "version=1\nurl=u\nchangelog=a\xFF\n",
       "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    ManifestServer s;
    s.files["/v.properties"] = Reply{.headers = {{"Content-Type", c.content_type}}, .body = c.body};
    TestApp t({"-Dvexmoor.manifest=" + s.server.url("/v.properties")});
    auto m = fetch(t);
    ASSERT_TRUE(m.ok()) << c.name << ": " << m.error();
    EXPECT_EQ(m->changelog, c.changelog) << c.name;
  }
}

}  // namespace
}  // namespace vexmoor::installer
