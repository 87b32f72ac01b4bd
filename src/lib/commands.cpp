#include "lib/commands.hpp"

#include <atomic>
#include <memory>

#include "base/json_text.hpp"
#include "lib/runtime.hpp"

namespace vexmoor {
namespace {

const char* expected_kind(ArgType type) {
  switch (type) {
    case ArgType::text: return "a text";
    case ArgType::text_or_null: return "a text or null";
    case ArgType::boolean: return "true or false";
    case ArgType::integer_or_null: return "a whole number or null";
    case ArgType::object: return "an object";
    case ArgType::array: return "a list";
    case ArgType::any: return "a JSON value";
  }
  return "a JSON value";
}

bool matches(ArgType type, const Json& v) {
  switch (type) {
    case ArgType::text: return v.is_string();
    case ArgType::text_or_null: return v.is_string() || v.is_null();
    case ArgType::boolean: return v.is_boolean();
    case ArgType::integer_or_null: return v.is_number_integer() || v.is_null();
    case ArgType::object: return v.is_object();
    case ArgType::array: return v.is_array();
    case ArgType::any: return true;
  }
  return false;
}

bool nullable(ArgType type) {
  return type == ArgType::text_or_null || type == ArgType::integer_or_null || type == ArgType::any;
}

Answer thrown(const std::exception& e) { return fail(std::string("Something went wrong: ") + e.what()); }
Answer thrown() { return fail("Something went wrong."); }

Answer run_guarded(const Command& command, const Json& args) {
  try {
    return command.handler(args);
  } catch (const std::exception& e) {
    return thrown(e);
  } catch (...) {
    return thrown();
  }
}

// The one answer of an async call, whichever thread gives it; one the work forgot to
// give goes out when the last copy of the reply goes.
class PendingCall {
 public:
  PendingCall(Runtime& runtime, std::function<void(Answer)> reply, CallScope scope)
      : runtime_(runtime), reply_(std::move(reply)), scope_(std::move(scope)) {
    runtime_.call_began();
  }
  ~PendingCall() { answer(thrown()); }
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  void answer(Answer answer) {
    if (answered_.exchange(true)) return;
    auto call = [&] { reply_(std::move(answer)); };
    if (scope_)
      scope_(call);
    else
      call();
    runtime_.call_ended();
  }
  // Runs `work` as this call's, so its events are told apart too.
  void within(const std::function<void()>& work) {
    if (scope_)
      scope_(work);
    else
      work();
  }

 private:
  Runtime& runtime_;
  std::function<void(Answer)> reply_;
  CallScope scope_;
  std::atomic<bool> answered_{false};
};

void start_async(const Command& command, Runtime& runtime, const Json& args, std::function<void(Answer)> reply,
                 CallScope scope) {
  auto pending = std::make_shared<PendingCall>(runtime, std::move(reply), std::move(scope));
  runtime.post([&command, args, pending] {
    Reply answer = [pending](Answer a) { pending->answer(std::move(a)); };
    pending->within([&] {
      try {
        command.start(args, std::move(answer));
      } catch (const std::exception& e) {
        pending->answer(thrown(e));
      } catch (...) {
        pending->answer(thrown());
      }
    });
  });
}

}  // namespace

void CommandTable::add(Command command) {
  std::string name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

const Command* CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

Json CommandTable::shapes() const {
  Json out = Json::array();
  for (const auto& [name, command] : commands_) {
    Json args = Json::array();
    for (const auto& arg : command.args) args.push_back(arg.name);
    out.push_back(Json{{"name", name}, {"args", std::move(args)}});
  }
  return out;
}

std::string unknown_command(std::string_view name) {
  return "There is no command named " + std::string(name) + ".";
}

std::optional<std::string> check_arguments(const Command& command, const Json& args) {
  if (!args.is_object() && !(args.is_null() && command.args.empty()))
    return "The arguments of " + command.name + " must be an object.";
  for (const auto& shape : command.args) {
    auto it = args.is_object() ? args.find(shape.name) : args.end();
    if (it == args.end()) {
      if (nullable(shape.type)) continue;
      return "The command " + command.name + " needs the argument " + shape.name + ".";
    }
    if (!matches(shape.type, *it))
      return "The argument " + shape.name + " of " + command.name + " must be " +
             expected_kind(shape.type) + ".";
    if (shape.check)
      if (auto problem = shape.check(*it))
        return "The argument " + shape.name + " of " + command.name + " is not valid: " + *problem;
  }
  return std::nullopt;
}

std::optional<std::string> check_repeated(const Command& command, const std::vector<std::string>& repeated) {
  for (const auto& pointer : repeated) {
    // "/name" is the argument itself given twice; "/name/.../member" a member inside it.
    const size_t end = pointer.find('/', 1);
    const std::string name = pointer_name(pointer.substr(1, end == std::string::npos ? end : end - 1));
    for (const auto& shape : command.args) {
      if (shape.name != name) continue;
      if (end == std::string::npos) return "The argument " + name + " of " + command.name + " is given twice.";
      std::string problem = shape.repeated;
      if (problem.empty()) problem = pointer_name(pointer.substr(pointer.rfind('/') + 1)) + " is given twice.";
      return "The argument " + name + " of " + command.name + " is not valid: " + problem;
    }
  }
  return std::nullopt;
}

void dispatch(const CommandTable& table, Runtime& runtime, std::string_view name, const Json& args,
              const std::vector<std::string>& repeated, std::function<void(Answer)> reply,
              CallScope scope) {
  const Command* command = table.find(name);
  if (command && !repeated.empty())
    if (auto problem = check_repeated(*command, repeated)) return reply(fail(*problem));
  dispatch(table, runtime, name, args, std::move(reply), std::move(scope));
}

void dispatch(const CommandTable& table, Runtime& runtime, std::string_view name, const Json& args,
              std::function<void(Answer)> reply, CallScope scope) {
  const Command* command = table.find(name);
  if (!command) return reply(fail(unknown_command(name)));
  if (auto problem = check_arguments(*command, args)) return reply(fail(*problem));
  if (command->runs == Runs::async) return start_async(*command, runtime, args, std::move(reply), std::move(scope));
  auto call = [command, args, reply = std::move(reply)] { reply(run_guarded(*command, args)); };
  auto run = [call = std::move(call), scope = std::move(scope)] {
    if (scope)
      scope(call);
    else
      call();
  };
  if (command->runs == Runs::main) return run();
  runtime.spawn(std::move(run));
}

}  // namespace vexmoor
