#include <gtest/gtest.h>

#include "renders/entry.hpp"
#include "renders/fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::renders {
namespace {

using namespace vexmoor::renders::testing;
using vexmoor::testing::TempDir;

TEST(RenderFiles, FrameNamesAndAllowedNames) {
  EXPECT_EQ(frame_file_name(0), "00.png");
  EXPECT_EQ(frame_file_name(7), "07.png");
  EXPECT_EQ(frame_file_name(99), "99.png");
  EXPECT_EQ(frame_file_name(123), "123.png");
  EXPECT_EQ(frame_file_name(1000), "1000.png");

  struct Case {
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {"info.json", true}, {"00.png", true},       {"123.png", true},     {"1.png", false},
      {"1234.png", false}, {"ab.png", false},      {"thumb.png", false},  {"00.PNG", false},
      {"Info.json", false}, {"../00.png", false},  {"x/00.png", false},   {"/00.png", false},
      {"C:00.png", false}, {"info.json/", false},  {"00.png ", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_render_file_name(c.name), c.allowed) << c.name;
}

TEST(RenderFiles, LoadEntryAcceptsOnlyCompleteRenders) {
  struct Case {
    const char* label;
    std::string info;
    int frames_on_disk;
    bool loads;
  };
  const Case cases[] = {
      {"complete", info("Whip", 5, 3), 3, true},
      {"extra members ignored", info("Whip", 5, 1, ",\"delays\":[1],\"x\":{}"), 1, true},
      {"time zero", info("Whip", 0, 1), 1, true},
      {"largest time", "{\"name\":\"a\",\"time\":18446744073709551615,\"frames\":1}", 1, true},
      {"last frame missing", info("Whip", 5, 12), 11, false},
      {"no frames at all", info("Whip", 5, 1), 0, false},
      {"frames zero", info("Whip", 5, 0), 1, false},
      {"frames negative", "{\"name\":\"a\",\"time\":1,\"frames\":-1}", 1, false},
      {"frames fractional", "{\"name\":\"a\",\"time\":1,\"frames\":1.5}", 1, false},
      {"frames beyond any animation", "{\"name\":\"a\",\"time\":1,\"frames\":18446744073709551615}", 1, false},
      {"time negative", "{\"name\":\"a\",\"time\":-1,\"frames\":1}", 1, false},
      {"time beyond 64 bits", "{\"name\":\"a\",\"time\":18446744073709551616,\"frames\":1}", 1, false},
      {"time as text", "{\"name\":\"a\",\"time\":\"5\",\"frames\":1}", 1, false},
      {"name missing", "{\"time\":1,\"frames\":1}", 1, false},
      {"name not text", "{\"name\":3,\"time\":1,\"frames\":1}", 1, false},
      {"array instead of object", "[\"a\",1,1]", 1, false},
      {"not json", "{name: a}", 1, false},
      {"empty file", "", 1, false},
      {"not utf-8", "{\"name\":\"\xFF\",\"time\":1,\"frames\":1}", 1, false},
  };
  for (const auto& c : cases) {
    TempDir home;
    write_render(home / "r", c.info, c.frames_on_disk);
    auto entry = load_entry(home / "r");
    EXPECT_EQ(entry.has_value(), c.loads) << c.label;
    if (entry) {
      EXPECT_EQ(entry->info, c.info) << c.label;
    }
  }
}

TEST(RenderFiles, LoadEntryEdges) {
  TempDir home;
  // A complete render in a ".tmp" folder is an unfinished download, never a render.
  write_render(home / "icon.tmp", info("Whip", 5, 1), 1);
  EXPECT_FALSE(load_entry(home / "icon.tmp"));

  // The last frame must be a file, not a folder of that name.
  write_render(home / "d", info("Whip", 5, 2), 1);
  fs::create_directories(home / "d" / "01.png");
  EXPECT_FALSE(load_entry(home / "d"));

  // Frames past 99 take three digits.
  write_render(home / "long", info("Long", 1, 124), 124);
  auto entry = load_entry(home / "long");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->frames, 124u);
  EXPECT_EQ(entry->name, "Long");

  EXPECT_FALSE(load_entry(home / "missing"));
}

TEST(RenderFiles, NewestUnderPrefersGreatestTimeThenLaterListed) {
  TempDir home;
  const fs::path item = home / "items" / "4151";
  write_render(item / "worn-a", info("a", 10, 1), 1);
  write_render(item / "worn-b", info("b", 10, 1), 1);
  write_render(item / "worn-c", info("c", 3, 1), 1);
  write_render(item / "worn-broken", info("broken", 99, 2), 1);
  write_render(item / "worn-new.tmp", info("tmp", 99, 1), 1);
  write_render(item / "use-x", info("use", 50, 1), 1);
  write_file(item / "worn-file", "not a folder");

  // Equal times: whichever the listing shows later wins, so compute it from the listing.
  std::string later;
  for (const auto& e : fs::directory_iterator(item)) {
    auto n = e.path().filename().string();
    if (n == "worn-a" || n == "worn-b") later = n == "worn-a" ? "a" : "b";
  }
  auto worn = newest_under(item, [](const std::string& n) { return n.starts_with("worn-"); });
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->name, later);

  auto use = newest_under(item, [](const std::string& n) { return n.starts_with("use-"); });
  ASSERT_TRUE(use);
  EXPECT_EQ(use->time, 50u);

  EXPECT_FALSE(newest_under(item, [](const std::string& n) { return n.starts_with("none-"); }));
  EXPECT_FALSE(newest_under(home / "nowhere", [](const std::string&) { return true; }));
}

TEST(RenderSet, FramesAndDelays) {
  struct Case {
    const char* label;
    std::string extra;
    Json delays;
  };
  const Case cases[] = {
      {"mixed list keeps non-negative integers", ",\"delays\":[2,-1,3.5,\"x\",4,null,[5]]", Json::array({2, 4})},
      {"missing", "", nullptr},
      {"not a list", ",\"delays\":{\"0\":2}", nullptr},
      {"nothing usable", ",\"delays\":[-5,\"a\"]", Json::array()},
      {"32-bit bounds", ",\"delays\":[0,4294967295,4294967296]", Json::array({0, 4294967295u})},
  };
  for (const auto& c : cases) {
    TempDir home;
    write_render(home / "r", info("R", 1, 3, c.extra), 3);
    auto entry = load_entry(home / "r");
    ASSERT_TRUE(entry) << c.label;
    Json set = render_set_json(*entry);
    EXPECT_EQ(set.begin().key(), "frames") << c.label;
    EXPECT_EQ(set["delays"], c.delays) << c.label;
    ASSERT_EQ(set["frames"].size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(set["frames"][i], (fs::absolute(home / "r") / frame_file_name(i)).string()) << c.label;
  }
}

}  // namespace
}  // namespace vexmoor::renders
