#pragma once
// Render directories on disk: an info.json and frames 00.png, 01.png, ... beside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace vexmoor::renders {

namespace fs = std::filesystem;

// More frames than any animation we show; a larger count is a broken or hostile info.json.
inline constexpr uint64_t kMaxFrames = 10'000;

struct RenderEntry {
  fs::path dir;
  std::string name;
  // The whole info.json text, for the literal "base" and "custom" marks.
  std::string info;
  uint64_t time = 0;
  uint64_t frames = 0;
};

// Frame 7 is "07.png", frame 123 is "123.png".
std::string frame_file_name(uint64_t index);

// "info.json", or two or three digits followed by ".png": the only files a render
// archive carries in either direction.
bool is_render_file_name(std::string_view name);

// What an info.json text says of its render, when it describes one: "name" a text,
// "time" a whole number >= 0 and "frames" one from 1 to kMaxFrames.
struct RenderInfo {
  std::string name;
  uint64_t time = 0;
  uint64_t frames = 0;
};
std::optional<RenderInfo> parse_info(std::string_view info_text);

// The "delays" of an info.json text as the page gets them: its whole numbers that a
// frame timer can hold, in order; null when there is no such array.
Json delays_of(std::string_view info_text);

// Nothing for a ".tmp" directory, a missing or invalid info.json, or a missing last frame.
std::optional<RenderEntry> load_entry(const fs::path& dir);

// The newest render among the directories directly under `parent` whose name passes
// `accept`: greatest time, the later-listed one on equal times.
std::optional<RenderEntry> newest_under(const fs::path& parent,
                                        const std::function<bool(const std::string&)>& accept);

// {"frames": [paths...], "delays": [..] or null}.
Json render_set_json(const RenderEntry& entry);

}  // namespace vexmoor::renders
