#include "lib/session.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "lib/core_commands.hpp"
#include "support/test_app.hpp"

namespace vexmoor {
namespace {

using testing::TestApp;

std::string info(TestApp& t) { return compact(t.call("session_get").value()); }

TEST(Session, FirstStartIsSignedOut) {
  TestApp t;
  EXPECT_EQ(info(t), R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":null})");
}

TEST(Session, SignInIsStoredOwnerOnlyAndHidesTheToken) {
  TestApp t;
  t.app->session.store_sign_in("tok=en:1", "Ann #1 = ok", std::nullopt);
  EXPECT_EQ(info(t),
            R"({"signedIn":true,"username":"Ann #1 = ok","avatarUrl":"","lastProfile":null})");
  EXPECT_EQ(t.home.read(kSessionFileName),
            "#Vexmoor launcher session - delete this file to sign out.\n"
            "discord.avatar=\n"
            "discord.username=Ann \\#1 \\= ok\n"
            "session=tok\\=en\\:1\n");
#if !defined(_WIN32)  // Windows has no mode bits: the profile's own access rules keep it
  struct stat st {};
  ASSERT_EQ(stat((t.home.path() / kSessionFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif

  // The next start reads the same name back.
  auto again = SessionStore::load(t.home.path());
  EXPECT_EQ(again.info()["username"], "Ann #1 = ok");
  EXPECT_EQ(again.token(), "tok=en:1");
}

TEST(Session, NamesAboveTheBasicPlaneSurviveARestart) {
  TestApp t;
  t.app->session.store_sign_in("t", "Rune \xF0\x9F\x90\x89 \xC3\xA9", std::string("https://a/b.png"));
  auto again = SessionStore::load(t.home.path());
  EXPECT_EQ(again.info()["username"], "Rune \xF0\x9F\x90\x89 \xC3\xA9");
  EXPECT_EQ(again.info()["avatarUrl"], "https://a/b.png");
}

TEST(Session, LastProfileWhileSignedOutCreatesTheFile) {
  TestApp t;
  ASSERT_TRUE(t.call("session_last_profile", {{"name", "Wren"}}).ok());
  EXPECT_EQ(info(t), R"({"signedIn":false,"username":null,"avatarUrl":null,"lastProfile":"Wren"})");
  EXPECT_EQ(t.home.read(kSessionFileName),
            "#Vexmoor launcher session - delete this file to sign out.\nprofile=Wren\n");
}

TEST(Session, DropTokenKeepsNameAvatarAndProfile) {
  TestApp t;
  t.app->session.store_sign_in("t", "Ann", std::string("https://a/x.png"));
  t.app->session.set_last_profile("Wren");
  t.app->session.drop_token("t");
  EXPECT_EQ(info(t),
            R"({"signedIn":false,"username":"Ann","avatarUrl":"https://a/x.png","lastProfile":"Wren"})");
  EXPECT_EQ(SessionStore::load(t.home.path()).token(), std::nullopt);
}

// Dropping a token that is no longer the stored one (a newer sign-in replaced it) keeps
// the newer session, in memory and in the file.
TEST(Session, DropTokenOfAnEndedSessionKeepsTheCurrentOne) {
  TestApp t;
  t.app->session.store_sign_in("new", "Ann", std::nullopt);
  const std::string file = t.home.read(kSessionFileName);
  for (const char* carried : {"old", "", "new "}) {
    t.app->session.drop_token(carried);
    EXPECT_EQ(t.app->session.token(), "new") << carried;
  }
  EXPECT_EQ(t.home.read(kSessionFileName), file);
}

TEST(Session, EmptyTokenStillCountsAsSignedIn) {
  testing::TempDir home;
  home.write(kSessionFileName, "session=\n");
  EXPECT_TRUE(SessionStore::load(home.path()).info()["signedIn"].get<bool>());
}

TEST(Session, OtherKeysAreKept) {
  testing::TempDir home;
  home.write(kSessionFileName, "custom.key=kept\nsession=old\n");
  auto store = SessionStore::load(home.path());
  store.store_sign_in("new", "Ann", std::nullopt);
  EXPECT_NE(home.read(kSessionFileName).find("custom.key=kept\n"), std::string::npos);
}

TEST(Session, BadFilesReadAsEmpty) {
  testing::TempDir home;
  home.write(kSessionFileName, "session=\xff\xfe\n");
  EXPECT_FALSE(SessionStore::load(home.path()).info()["signedIn"].get<bool>());
}

}  // namespace
}  // namespace vexmoor
