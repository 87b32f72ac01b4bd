#include "base/json_text.hpp"

#include <set>

namespace vexmoor {
namespace {

// One open object or array while the parser walks the text.
struct Frame {
  std::string pointer;  // of the container itself
  bool object = false;
  std::set<std::string> names;
  std::string name;  // the member being read (objects)
  size_t index = 0;  // the next element (arrays)
};

class RepeatWatch {
 public:
  explicit RepeatWatch(std::vector<std::string>& repeated) : repeated_(repeated) {}

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        frames_.push_back(Frame{.pointer = next_pointer(),
                                .object = event == E::object_start,
                                .names = {},
                                .name = {},
                                .index = 0});
        break;
      case E::key: {
        Frame& f = frames_.back();
        f.name = parsed.get<std::string>();
        if (!f.names.insert(f.name).second)
          repeated_.push_back(f.pointer + "/" + pointer_segment(f.name));
        break;
      }
      case E::value:
        (void)next_pointer();
        break;
      case E::object_end:
      case E::array_end:
        frames_.pop_back();
        break;
    }
    return true;
  }

 private:
  // Where the value that starts now sits; an array moves on to its next element.
  std::string next_pointer() {
    if (frames_.empty()) return {};
    Frame& f = frames_.back();
    if (f.object) return f.pointer + "/" + pointer_segment(f.name);
    return f.pointer + "/" + std::to_string(f.index++);
  }

  std::vector<std::string>& repeated_;
  std::vector<Frame> frames_;
};

}  // namespace

JsonText read_json(std::string_view text) {
  JsonText out;
  RepeatWatch watch(out.repeated);
  out.value = Json::parse(text, std::ref(watch), /*allow_exceptions=*/false);
  if (!out.ok()) out.repeated.clear();
  return out;
}

std::vector<std::string> repeated_within(const std::vector<std::string>& repeated,
                                         std::string_view name) {
  const std::string prefix = "/" + pointer_segment(name);
  std::vector<std::string> out;
  for (const auto& p : repeated) {
    if (p == prefix)
      out.emplace_back();
    else if (p.starts_with(prefix + "/"))
      out.push_back(p.substr(prefix.size()));
  }
  return out;
}

std::string pointer_segment(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string pointer_name(std::string_view segment) {
  std::string out;
  for (size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '~' && i + 1 < segment.size() &&
        (segment[i + 1] == '0' || segment[i + 1] == '1')) {
      out += segment[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      out += segment[i];
    }
  }
  return out;
}

}  // namespace vexmoor
