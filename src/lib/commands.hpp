#pragma once
// The command table: names, argument shapes, where each handler runs, and dispatch.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

namespace vexmoor {

class Runtime;

// Every command answers exactly once: a JSON value or one sentence for the player.
using Answer = Result<Json>;

// main: at once, on the caller's thread. task: on the task pool, holding a thread until
// it answers (the long commands). async: started on the short-work pool, answering later
// from a callback, so its waits hold no thread.
enum class Runs { main, task, async };

enum class ArgType { text, text_or_null, boolean, integer_or_null, object, array, any };

struct ArgShape {
  std::string name;
  ArgType type = ArgType::any;
  // Deeper checks of a record; answers what is wrong, or nothing.
  std::function<std::optional<std::string>(const Json&)> check = {};
  // What is wrong with the argument when its text gives one member twice; empty: a
  // sentence naming that member. A record read by member rules gives its unreadable one.
  std::string repeated = {};
};

// Each unit binds its handlers to the services it needs when it registers them.
using Handler = std::function<Answer(const Json& args)>;
// Answers a call; the first answer counts, later ones are dropped.
using Reply = std::function<void(Answer)>;
// An async command's handler: starts the work and returns; the work calls `reply`.
using Starter = std::function<void(const Json& args, Reply reply)>;

struct Command {
  std::string name;
  Runs runs = Runs::task;
  std::vector<ArgShape> args;
  Handler handler = {};
  // For Runs::async instead of `handler`.
  Starter start = {};
};

class CommandTable {
 public:
  void add(Command command);
  const Command* find(std::string_view name) const;
  // [{"name", "args": [argument names in declared order]}], sorted by name: what the
  // page's typed contract is compared with.
  Json shapes() const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Checks the arguments against the command's shape; the sentence names the argument
// and the command. Nothing runs when it fails.
std::optional<std::string> check_arguments(const Command& command, const Json& args);

// Refuses arguments read from text that give a member twice inside a declared argument
// (`repeated` holds JSON pointers relative to the arguments, as read_json gives them);
// the parsed value alone cannot show it. Unknown members stay ignored.
std::optional<std::string> check_repeated(const Command& command, const std::vector<std::string>& repeated);

std::string unknown_command(std::string_view name);

// Wraps a call's run on the thread it runs on: `call` runs the handler and replies.
using CallScope = std::function<void(const std::function<void()>& call)>;

// Runs one call and hands its answer to `reply`, exactly once: at once for main
// commands, from a task thread for task commands, from whichever thread finishes the
// work for async ones. A handler that throws, or an async one that drops its reply
// unanswered, is answered with a sentence, never left hanging. `scope`, when given, wraps the handler and the
// reply on that thread (so a front end can tell which call the thread's events are of).
void dispatch(const CommandTable& table, Runtime& runtime, std::string_view name, const Json& args,
              std::function<void(Answer)> reply, CallScope scope = {});
// The same for arguments read from a call's text, with where it gave a member twice.
void dispatch(const CommandTable& table, Runtime& runtime, std::string_view name, const Json& args,
              const std::vector<std::string>& repeated, std::function<void(Answer)> reply,
              CallScope scope = {});

}  // namespace vexmoor
