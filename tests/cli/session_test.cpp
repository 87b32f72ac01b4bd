// vexmoor-cli --session against a loopback game server: calls side by side, their
// answers and events tagged with their ids, and the player's pause, resume and cancel
// of a running update, which a speed limit keeps slow enough to catch.

#include <gtest/gtest.h>

#include "file_bytes.hpp"
#include "loopback_server.hpp"
#include "session_process.hpp"
#include "support/child.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::testing {
namespace {

namespace fs = std::filesystem;

const std::string kJar = [] {
  std::string s(2 << 20, '\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 31 + i / 4099) & 0xFF);
  return s;
}();

// The manifest and the jar, ranges honoured.
class GameServer {
 public:
  GameServer()
      : server_([this](const SeenRequest& r) {
          if (r.path() == "/version.properties")
            return Reply{.body = "version=3.1\nurl=" + server_.url("/client.jar") + "\nsha256=" + sha_of(kJar) + "\n"};
          return file_reply(kJar, r);
        }) {}
  std::string manifest() const { return server_.url("/version.properties"); }
  std::vector<SeenRequest> jar_requests() const {
    std::vector<SeenRequest> out;
    for (const auto& r : server_.requests())
      if (r.path() == "/client.jar") out.push_back(r);
    return out;
  }

 private:
  LoopbackServer server_;
};

class Session : public ::testing::Test {
 protected:
  TempDir home;
  GameServer server;

  // A session whose downloads start at `limit_kib` KiB/s.
  std::unique_ptr<SessionProcess> start(int limit_kib) {
    home.write("launcher-v2-settings.json",
               R"({"memoryRaised":true,"downloadLimitKiB":)" + std::to_string(limit_kib) + "}");
    auto session = std::make_unique<SessionProcess>(
        built_program("vexmoor-cli"), std::vector<std::string>{"-Dvexmoor.home=" + home.text(),
                                                               "-Dvexmoor.manifest=" + server.manifest(),
                                                               "--session"});
    EXPECT_TRUE(session->started());
    return session;
  }
  static std::function<bool(const Json&)> answer_of(const Json& id) {
    return [id](const Json& l) { return l.value("id", Json()) == id && (l.contains("answer") || l.contains("error")); };
  }
  static std::function<bool(const Json&)> phase_of(const Json& id, const std::string& phase) {
    return [id, phase](const Json& l) {
      return l.value("id", Json()) == id && l.contains("event") && l["event"]["event"] == "progress" &&
             l["event"]["payload"]["phase"] == phase;
    };
  }
  static Json call(const Json& id, const std::string& command, Json args = Json::object()) {
    return Json{{"id", id}, {"command", command}, {"args", std::move(args)}};
  }
  uint64_t partial_size() const {
    std::error_code ec;
    auto size = fs::file_size(home / "orvel-client.jar.download", ec);
    return ec ? 0 : size;
  }
};

TEST_F(Session, PauseHoldsTheLockAndResumeContinuesWithARange) {
  auto s = start(64);
  s->send(call(1, "client_update"));
  ASSERT_TRUE(s->until(phase_of(1, "download")));
  for (const char* command : {"client_update_resume"}) {
    s->send(call(2, command));
    EXPECT_EQ(s->until(answer_of(2)).value()["error"], "The update is not paused.");
  }
  s->send(call(3, "client_update_pause"));
  EXPECT_EQ(s->until(answer_of(3)).value()["answer"], nullptr);
  auto paused = s->until(phase_of(1, "paused"));
  ASSERT_TRUE(paused);
  const Json event = (*paused)["event"]["payload"];
  EXPECT_EQ(event["task"], "client");
  EXPECT_EQ(event["file"], "client 3.1");
  EXPECT_EQ(event["total"], kJar.size());
  const uint64_t kept = event["done"];
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, kJar.size());
  EXPECT_EQ(partial_size(), kept);

  // Paused, the update still holds the busy lock.
  s->send(call(4, "client_update"));
  EXPECT_EQ(s->until(answer_of(4)).value()["error"], "Already working.");
  s->send(call(5, "client_update_pause"));
  EXPECT_EQ(s->until(answer_of(5)).value()["error"], "The update is already paused.");
  EXPECT_EQ(partial_size(), kept);

  s->send(call(6, "client_update_resume"));
  EXPECT_EQ(s->until(answer_of(6)).value()["answer"], nullptr);
  // The limit lifted while it runs lets the rest come at once.
  s->send(call(7, "settings_set", {{"settings", {{"memoryRaised", true}, {"downloadLimitKiB", 0}}}}));
  auto done = s->until(answer_of(1));
  ASSERT_TRUE(done);
  ASSERT_TRUE(done->contains("answer")) << done->dump();
  EXPECT_EQ((*done)["answer"]["upToDate"], true);
  EXPECT_EQ((*done)["answer"]["installed"], "3.1");
  EXPECT_EQ(home.read("orvel-client.jar"), kJar);
  EXPECT_EQ(s->finish(), 0);

  auto jars = server.jar_requests();
  ASSERT_GE(jars.size(), 2u);
  EXPECT_EQ(jars[0].header("range"), std::nullopt);
  EXPECT_EQ(jars[1].header("range"), "bytes=" + std::to_string(kept) + "-");
  // Download reports carry the speed and time left; other events do not.
  for (const auto& line : s->seen) {
    if (!line.contains("event")) continue;
    const Json& p = line["event"]["payload"];
    EXPECT_EQ(p.contains("rate"), p["phase"] == "download") << line.dump();
    EXPECT_EQ(p.contains("eta"), p["phase"] == "download") << line.dump();
  }
}

TEST_F(Session, CancelKeepsThePartialAndReleasesTheLock) {
  auto s = start(64);
  s->send(call("first", "client_update"));
  ASSERT_TRUE(s->until(phase_of("first", "download")));
  s->send(call("stop", "client_update_cancel"));
  EXPECT_EQ(s->until(answer_of("stop")).value()["answer"], nullptr);
  auto cancelled = s->until(answer_of("first"));
  ASSERT_TRUE(cancelled);
  ASSERT_TRUE(cancelled->contains("answer")) << cancelled->dump();
  EXPECT_EQ((*cancelled)["answer"]["message"], "Update cancelled.");
  EXPECT_EQ((*cancelled)["answer"]["installed"], nullptr);
  const uint64_t kept = partial_size();
  EXPECT_GT(kept, 0u);
  EXPECT_FALSE(fs::exists(home / "orvel-client.jar"));
  for (const char* command : {"client_update_pause", "client_update_resume", "client_update_cancel"}) {
    s->send(call(command, command));
    EXPECT_EQ(s->until(answer_of(command)).value()["error"], "No update is running.") << command;
  }

  // The next update picks up where the cancelled one stopped.
  s->send(call(8, "settings_set", {{"settings", {{"memoryRaised", true}, {"downloadLimitKiB", 0}}}}));
  s->send(call(9, "client_update"));
  auto done = s->until(answer_of(9));
  ASSERT_TRUE(done && done->contains("answer")) << (done ? done->dump() : "no answer");
  EXPECT_EQ((*done)["answer"]["upToDate"], true);
  EXPECT_EQ(home.read("orvel-client.jar"), kJar);
  EXPECT_EQ(s->finish(), 0);
  auto jars = server.jar_requests();
  ASSERT_EQ(jars.size(), 2u);
  EXPECT_EQ(jars[1].header("range"), "bytes=" + std::to_string(kept) + "-");
}

TEST_F(Session, AnUpdatePausedWhenTheInputEndsIsCancelled) {
  auto s = start(64);
  s->send(call(1, "client_update"));
  ASSERT_TRUE(s->until(phase_of(1, "download")));
  s->send(call(2, "client_update_pause"));
  ASSERT_TRUE(s->until(phase_of(1, "paused")));
  EXPECT_EQ(s->finish(), 0);
  auto answer = std::find_if(s->seen.begin(), s->seen.end(), answer_of(1));
  ASSERT_NE(answer, s->seen.end());
  EXPECT_EQ((*answer)["answer"]["message"], "Update cancelled.");
  EXPECT_GT(partial_size(), 0u);
}

TEST_F(Session, EachLineIsAnsweredWithItsIdAndTheEndWaitsForRunningCalls) {
  auto s = start(0);
  s->send_text("not json");
  s->send_text("[1, 2]");
  s->send_text(R"({"id": 4})");
  s->send(call(5, "no_such_command"));
  s->send(call(6, "open_url", {{"url", 7}}));
  s->send_text(R"({"id":9,"command":"settings_set","args":{"settings":{"memoryMb":2048,"memoryMb":1024}}})");
  s->send(call("seven", "app_info"));
  // Input ends at once: the update still answers before the session ends.
  s->send(call(8, "client_update"));
  EXPECT_EQ(s->finish(), 0);
  std::map<std::string, Json> answers;
  for (const auto& line : s->seen)
    if (!line.contains("event")) answers[line.value("id", Json()).dump()] = line;
  EXPECT_EQ(answers["null"], (Json{{"id", nullptr}, {"error", "Each line must be one JSON object."}}));
  EXPECT_EQ(answers["4"]["error"], "The line names no command.");
  EXPECT_EQ(answers["5"]["error"], "There is no command named no_such_command.");
  EXPECT_EQ(answers["6"]["error"], "The argument url of open_url must be a text.");
  EXPECT_EQ(answers["9"]["error"], "The argument settings of settings_set is not valid: The settings are not readable.");
  EXPECT_EQ(answers["\"seven\""]["answer"]["host"], "launcher");
  EXPECT_EQ(answers["8"]["answer"]["upToDate"], true);
  // Two bad lines, one answer each.
  EXPECT_EQ(std::count_if(s->seen.begin(), s->seen.end(),
                          [](const Json& l) { return l.value("id", Json(1)) == nullptr; }),
            2);
}

}  // namespace
}  // namespace vexmoor::testing
