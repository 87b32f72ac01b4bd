/*
 * Drives the "render_set" command through a test app whose home holds local renders, while a
 * recording server hands out zipped defaults. A test writes render folders, fills `defaults` or
 * does both, then asks and compares the answer with the set built for the folder that has to win.
 * The server's request log is the second half of the check: it shows which defaults were fetched
 * and in what order. Server, home and asked pairs belong to a single test, so request counts start
 * from zero in each.
 */
#include <gtest/gtest.h>

#include <map>

#include "renders/commands.hpp"
#include "renders/entry.hpp"
#include "renders/fixtures.hpp"
#include "services_fixture.hpp"
#include "support/test_app.hpp"

namespace vexmoor::renders {
namespace {

using namespace vexmoor::renders::testing;
using vexmoor::testing::TestApp;

// The render set of the render in `dir` as the command must answer it.
Json expected_set(const fs::path& dir, int frames, Json delays = nullptr) {
  // Frame paths are absolute and in frame order. The delays stay null unless the test passes the
  // list it wrote into info.json.
  Json set = Json::object();
  set["frames"] = Json::array();
  for (int i = 0; i < frames; ++i) set["frames"].push_back((fs::absolute(dir) / frame_file_name(i)).string());
  set["delays"] = std::move(delays);
  return set;
}

// The server comes before the app because its base URL goes into the app's arguments. Members are
// built in this order and destroyed in reverse, so the app is gone before the server it talks to.
struct RenderSetTest : ::testing::Test {
  RecordingServer server;
  TestApp t{{"-Dvexmoor.api=" + server.base_url()}};
  AskedPairs asked;
  // Server defaults by request path; anything else is answered 404.
  std::map<std::string, Files> defaults;

  // The handler looks in `defaults` when a request arrives, not when it is installed, so a test
  // may add a default at any point before the ask that needs it.
  RenderSetTest() {
    register_commands(t.table, testing::renders_services(t, asked));
    server.answer_with([this](const Recorded& r) {
      auto it = defaults.find(r.path);
      if (it == defaults.end()) return Reply{404, "", {}};
      // The header carries the same time, 100, that default_render() writes into info.json.
      return Reply{200, make_zip(it->second), {{"X-Render-Time", "100"}}};
    });
  }

  fs::path items(int64_t obj) const { return t.home / "items" / std::to_string(obj); }
  fs::path default_of(int64_t obj, const std::string& kind) const {
    return t.home / "defaults" / std::to_string(obj) / kind;
  }
  // A failed call is reported here and then answered with the string "failed". That equals neither
  // a set nor null, so the caller's comparison fails too instead of reading a value that is not
  // there.
  Json ask(const std::string& kind, Json name, Json obj) {
    Json args = {{"kind", kind}, {"name", name}, {"objId", obj}};
    auto answer = t.call("render_set", args);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : Json("failed");
  }
  std::vector<std::string> asked_paths() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.path);
    return out;
  }
};

// Builds what the server zips up: info.json with time 100, then one tiny file per frame. `extra`
// is raw JSON text put into info.json, so a test controls its exact spacing.
Files default_render(const std::string& name, int frames, const std::string& extra = "") {
  Files f = {{"info.json", info(name, 100, frames, extra)}};
  for (int i = 0; i < frames; ++i) f.push_back({frame_file_name(i), "d"});
  return f;
}

TEST_F(RenderSetTest, IconPrefersTheLocalRenderThenTheServerDefault) {
  write_render(items(4151) / "icon", info("Whip", 3, 2, ",\"delays\":[40,60]"), 2);
  EXPECT_EQ(ask("icon", nullptr, 4151), expected_set(items(4151) / "icon", 2, Json::array({40, 60})));
  // A local icon settles the question without the server being contacted.
  EXPECT_TRUE(asked_paths().empty());

  defaults["/launcher/renders/11840/icon"] = default_render("Boots", 3);
  EXPECT_EQ(ask("icon", nullptr, 11840), expected_set(default_of(11840, "icon"), 3));
  EXPECT_EQ(asked_paths(), (std::vector<std::string>{"/launcher/renders/11840/icon"}));

  // Nothing anywhere: null, and the failed pair is not asked again in this run.
  EXPECT_EQ(ask("icon", nullptr, 1), Json(nullptr));
  EXPECT_EQ(ask("icon", nullptr, 1), Json(nullptr));
  // Two requests in total: one for 11840 and one for object 1, whose second ask added none.
  EXPECT_EQ(asked_paths().size(), 2u);
}

TEST_F(RenderSetTest, ItemTakesACustomDefaultBeforeTheLocalRender) {
  struct Case {
    const char* label;
    bool local;
    std::optional<std::string> server_extra;  // nothing: no default on the server
    const char* winner;                       // "local", "default" or "none"
  };
  // The custom mark is matched as exact text. With a space after the colon the default counts as
  // plain, so the local render wins.
  const Case cases[] = {
      {"custom default wins over local", true, ",\"custom\":true", "default"},
      {"plain default loses to local", true, "", "local"},
      {"spaced custom mark is not custom", true, ",\"custom\": true", "local"},
      {"plain default without local", false, "", "default"},
      {"local only", true, std::nullopt, "local"},
      {"nothing", false, std::nullopt, "none"},
  };
  // Cases use objects 101 to 106, so a default fetched or a pair asked for one case cannot affect
  // the next.
  int64_t obj = 100;
  for (const auto& c : cases) {
    ++obj;
    if (c.local) write_render(items(obj), info("Local", 1, 1), 1);
    if (c.server_extra) defaults["/launcher/renders/" + std::to_string(obj) + "/item"] = default_render("D", 2, *c.server_extra);
    // Local renders have one frame and defaults two, so the frame count differs as well as the
    // folder.
    Json want = std::string(c.winner) == "local"     ? expected_set(items(obj), 1)
                : std::string(c.winner) == "default" ? expected_set(default_of(obj, "item"), 2)
                                                     : Json(nullptr);
    EXPECT_EQ(ask("item", nullptr, obj), want) << c.label;
  }
  // The default is fetched once per pair even though the lookup consults it twice.
  EXPECT_EQ(server.requests().size(), 6u);
}

// The folder is "worn-" plus the name's suffix: in "Dragon platebody (g)" the space and both
// brackets each become an underscore. The named render has time 1 and the other 50, so a pure
// newest-first choice would fail the first check.
TEST_F(RenderSetTest, WornLooksAtTheNamedDirectoryFirst) {
  const fs::path item = items(1127);
  write_render(item / "worn-Dragon_platebody__g_", info("named", 1, 1), 1);
  write_render(item / "worn-other", info("newer", 50, 2), 2);

  EXPECT_EQ(ask("worn", "Dragon platebody (g)", 1127), expected_set(item / "worn-Dragon_platebody__g_", 1));
  // Without a name, or with one that has no folder, the newest "worn-" render answers.
  EXPECT_EQ(ask("worn", nullptr, 1127), expected_set(item / "worn-other", 2));
  EXPECT_EQ(ask("worn", "", 1127), expected_set(item / "worn-other", 2));
  EXPECT_EQ(ask("worn", "Rune platebody", 1127), expected_set(item / "worn-other", 2));
  // Four asks cause one request: the first gets a 404, and the pair is not asked again.
  EXPECT_EQ(asked_paths(), (std::vector<std::string>{"/launcher/renders/1127/worn"}));
}

TEST_F(RenderSetTest, WornOrderAgainstServerDefaults) {
  // A custom server default beats even the named render.
  defaults["/launcher/renders/2/worn"] = default_render("custom", 1, ",\"custom\":true");
  write_render(items(2) / "worn-Cape", info("named", 1, 1), 1);
  EXPECT_EQ(ask("worn", "Cape", 2), expected_set(default_of(2, "worn"), 1));

  // A plain default only answers when there is no local worn render.
  defaults["/launcher/renders/3/worn"] = default_render("plain", 2);
  EXPECT_EQ(ask("worn", "Cape", 3), expected_set(default_of(3, "worn"), 2));
  write_render(items(3) / "worn-x", info("local", 1, 1), 1);
  // The name "Cape" has no folder here, yet any local worn render outranks the plain default that
  // answered a moment ago.
  EXPECT_EQ(ask("worn", "Cape", 3), expected_set(items(3) / "worn-x", 1));
}

// Renders "c" to "f" have time 99 and would win if their own disqualification were ignored. Of the
// two that match "whip", "b" wins with time 9 over 5.
TEST_F(RenderSetTest, BaseMatchesNormalisedNamesMarkedBase) {
  const fs::path renders = t.home / "renders";
  write_render(renders / "a", info("<col=ff0000>Gilded </col>whip", 5, 1, ",\"base\":true"), 1);
  write_render(renders / "b", info("whip", 9, 2, ",\"base\":true"), 2);
  write_render(renders / "c", info("whip", 99, 3), 3);                       // not marked base
  write_render(renders / "d", info("whip", 99, 3, ",\"base\": true"), 3);    // mark not written exactly
  write_render(renders / "e.tmp", info("whip", 99, 3, ",\"base\":true"), 3);  // unfinished
  write_render(renders / "f", info("Whip", 99, 3, ",\"base\":true"), 3);     // other letter case

  EXPECT_EQ(ask("base", "whip", nullptr), expected_set(renders / "b", 2));
  // The no-break space, the tags and the trailing space are normalised away, and the object id
  // plays no part in a base lookup.
  EXPECT_EQ(ask("base", "\xC2\xA0<b>whip</b> ", 7), expected_set(renders / "b", 2));
  EXPECT_EQ(ask("base", "WHIP", nullptr), Json(nullptr));
  EXPECT_EQ(ask("base", nullptr, 4151), Json(nullptr));
  EXPECT_TRUE(asked_paths().empty());

  // The coloured span goes with its content, so "Gilded" is not part of the name.
  fs::remove_all(renders / "b");
  EXPECT_EQ(ask("base", "whip", nullptr), expected_set(renders / "a", 1));
}

// Object 5 has an icon on disk, so the nulls for "hero" and "Icon" come from the kind and not from
// an empty home.
TEST_F(RenderSetTest, MissingArgumentsAndUnknownKindsAnswerNull) {
  write_render(items(5) / "icon", info("x", 1, 1), 1);
  for (const char* kind : {"icon", "item", "worn"}) EXPECT_EQ(ask(kind, "x", nullptr), Json(nullptr)) << kind;
  EXPECT_EQ(ask("hero", nullptr, 5), Json(nullptr));
  EXPECT_EQ(ask("Icon", nullptr, 5), Json(nullptr));
  // Optional arguments may be left out entirely.
  auto answer = t.call("render_set", {{"kind", "icon"}, {"objId", 5}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, expected_set(items(5) / "icon", 1));
  EXPECT_TRUE(asked_paths().empty());
}

// Covers a missing or non-string kind, ids that are text, fractional or above the signed 64-bit
// range, and a numeric name. These are errors, unlike the null answer for an absent argument or
// unknown kind.
TEST_F(RenderSetTest, MalformedArgumentsFail) {
  const Json cases[] = {
      {{"name", nullptr}, {"objId", 1}},
      {{"kind", 3}, {"objId", 1}},
      {{"kind", "icon"}, {"objId", "4151"}},
      {{"kind", "icon"}, {"objId", 1.5}},
      {{"kind", "icon"}, {"objId", 18446744073709551615u}},
      {{"kind", "base"}, {"name", 12}},
  };
  for (const auto& args : cases) {
    auto answer = t.call("render_set", args);
    EXPECT_FALSE(answer) << args.dump();
    if (!answer) {
      EXPECT_NE(answer.error().find("render_set"), std::string::npos) << answer.error();
    }
  }
  EXPECT_TRUE(asked_paths().empty());
}

}  // namespace
}  // namespace vexmoor::renders
