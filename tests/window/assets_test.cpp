#include "shell/assets.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vexmoor::shell {
namespace {

// A launcher home with files in and around its scopes, and a second home beside it.
class LocalFileTest : public ::testing::Test {
 protected:
  LocalFileTest() {
    for (const char* dir : {"home/renders/npc/1", "home/items", "home/defaults", "home/renders2", "other/renders"})
      fs::create_directories(root / dir);
    root.write("home/renders/npc/1/0.png", "frame");
    root.write("home/renders/npc/1/with space.png", "frame");
    root.write("home/items/sword.png", "item");
    root.write("home/defaults/set.json", "{}");
    root.write("home/session.properties", "token=secret");
    root.write("home/renders2/x.png", "sibling");
    root.write("other/renders/b.png", "other home");
    root.write("outside.png", "outside");
    fs::create_symlink(root / "outside.png", root / "home/renders/escape.png");
    fs::create_symlink(root / "home/renders/npc/1/0.png", root / "home/items/alias.png");
    fs::create_symlink(root / "home/session.properties", root / "home/defaults/link.json");
  }

  std::string address(std::string_view tail) const {
    return std::string(kFileOrigin) + (root.path() / "home").string() + "/" + std::string(tail);
  }

  testing::TempDir root;
};

struct LocalFileCase {
  const char* name;
  std::string tail;   // after "<origin><home>/"
  const char* serves; // the file served, relative to the home; nullptr when refused
};

class LocalFileCaseTest : public LocalFileTest, public ::testing::WithParamInterface<LocalFileCase> {};

TEST_P(LocalFileCaseTest, ServesOnlyRegularFilesInsideTheScopes) {
  const auto& c = GetParam();
  auto got = resolve_local_file(root / "home", address(c.tail));
  if (!c.serves) {
    EXPECT_FALSE(got) << "served " << got->string();
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, fs::canonical(root / "home" / c.serves));
}

INSTANTIATE_TEST_SUITE_P(
    Scope, LocalFileCaseTest,
    ::testing::Values(
        LocalFileCase{"RenderFrame", "renders/npc/1/0.png", "renders/npc/1/0.png"},
        LocalFileCase{"ItemPicture", "items/sword.png", "items/sword.png"},
        LocalFileCase{"DefaultsFile", "defaults/set.json", "defaults/set.json"},
        LocalFileCase{"EncodedSpace", "renders/npc/1/with%20space.png", "renders/npc/1/with space.png"},
        LocalFileCase{"QueryIgnored", "renders/npc/1/0.png?v=2#x", "renders/npc/1/0.png"},
        LocalFileCase{"SymlinkToAnotherScope", "items/alias.png", "renders/npc/1/0.png"},
        LocalFileCase{"DotDotToHome", "renders/../session.properties", nullptr},
        LocalFileCase{"DotDotStayingInside", "renders/npc/../npc/1/0.png", nullptr},
        LocalFileCase{"EncodedDotDot", "renders/%2E%2E/session.properties", nullptr},
        LocalFileCase{"EncodedSlash", "renders%2Fnpc%2F1%2F0.png", nullptr},
        LocalFileCase{"EncodedBackslash", "renders/npc%5C1/0.png", nullptr},
        LocalFileCase{"EncodedNul", "renders/npc/1/0.png%00.txt", nullptr},
        LocalFileCase{"BrokenEscape", "renders/npc/1/0%2.png", nullptr},
        LocalFileCase{"SymlinkOutOfTheHome", "renders/escape.png", nullptr},
        LocalFileCase{"SymlinkToTheSessionFile", "defaults/link.json", nullptr},
        LocalFileCase{"HomeFileOutsideScopes", "session.properties", nullptr},
        LocalFileCase{"SiblingSharingThePrefix", "renders2/x.png", nullptr},
        LocalFileCase{"Folder", "renders/npc/1", nullptr},
        LocalFileCase{"ScopeFolderItself", "renders", nullptr},
        LocalFileCase{"Missing", "renders/npc/1/9.png", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFileTest, RefusesOtherHomesAndOtherAddresses) {
  const std::string other = (root.path() / "other/renders/b.png").string();
  for (const std::string& refused : {
           std::string(kFileOrigin) + other,                          // another launcher home
           "vexmoor-file://evil" + (root.path() / "home/items/sword.png").string(),  // another host
           "file://" + (root.path() / "home/items/sword.png").string(),              // another scheme
           std::string(kFileOrigin) + "/../" + (root.path() / "home/items/sword.png").string(),
       })
    EXPECT_FALSE(resolve_local_file(root / "home", refused)) << refused;
}

TEST_F(LocalFileTest, ScopesNeedNotExist) {
  fs::remove_all(root / "home/defaults");
  EXPECT_FALSE(resolve_local_file(root / "home", address("defaults/set.json")));
  EXPECT_TRUE(resolve_local_file(root / "home", address("items/sword.png")));
}

TEST(PageFiles, IndexIsServedForTheRoot) {
  const EmbeddedFile* index = find_page_file("/");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->path, "/index.html");
  EXPECT_NE(index->bytes.find("<"), std::string_view::npos);
  EXPECT_EQ(find_page_file("/no-such-file.js"), nullptr);
  EXPECT_EQ(find_page_file("/../index.html"), nullptr);
}

TEST(PageFiles, EveryEmbeddedFileHasItsBytes) {
  ASSERT_FALSE(embedded_page().empty());
  for (const auto& file : embedded_page()) {
    EXPECT_EQ(file.path.front(), '/');
    EXPECT_EQ(find_page_file(file.path), &file);
  }
}

TEST(PageFiles, TypesThatBrowsersCheck) {
  // Module scripts and style sheets are refused by the page when served with another type.
  const std::pair<const char*, const char*> rows[] = {
      {"/assets/index-1a2b.js", "text/javascript; charset=utf-8"},
      {"/assets/index.CSS", "text/css; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/fonts/pixel.woff2", "font/woff2"},
      {"/art/logo.svg", "image/svg+xml"},
      {"/models/thing.bin", "application/octet-stream"},
      {"/README", "application/octet-stream"},
  };
  for (const auto& [path, type] : rows) EXPECT_EQ(mime_for(path), type) << path;
}

}  // namespace
}  // namespace vexmoor::shell
