#include "lib/settings.hpp"

#include <algorithm>
#include <iterator>

#include "base/files.hpp"
#include "base/json_text.hpp"

namespace vexmoor {
namespace {

Failure unreadable() { return fail(std::string(kSettingsUnreadable)); }

}  // namespace

Result<Settings> settings_from_json(const Json& value) {
  if (!value.is_object()) return unreadable();
  Settings s;
  s.memory_raised = false;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    auto text = [&](std::string& out) {
      if (!v.is_string()) return false;
      out = v.get<std::string>();
      return true;
    };
    auto flag = [&](bool& out) {
      if (!v.is_boolean()) return false;
      out = v.get<bool>();
      return true;
    };
    bool good = true;
    if (key == "graphics") good = text(s.graphics);
    else if (key == "channel") good = text(s.channel);
    else if (key == "look") good = text(s.look);
    else if (key == "closeOnPlay") good = flag(s.close_on_play);
    else if (key == "memoryRaised") good = flag(s.memory_raised);
    else if (key == "memoryMb") {
      // Whole, non-negative and within 32 bits; 2048.0 or -1 or 2^32 are refused.
      if (v.is_number_unsigned() && v.get<uint64_t>() <= UINT32_MAX)
        s.memory_mb = static_cast<uint32_t>(v.get<uint64_t>());
      else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= 0 &&
               v.get<int64_t>() <= UINT32_MAX)
        s.memory_mb = static_cast<uint32_t>(v.get<int64_t>());
      else
        good = false;
    } else if (key == "downloadLimitKiB") {
      if (v.is_number_unsigned())
        s.download_limit_kib = v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                                   ? INT64_MAX
                                   : static_cast<int64_t>(v.get<uint64_t>());
      else if (v.is_number_integer())
        s.download_limit_kib = v.get<int64_t>();
      else
        good = false;
    } else if (key == "interfaceSize") {
      // Any whole number reads; normalisation keeps only the sizes the page offers, so an
      // out-of-range one is held as 0 here and becomes 100 there.
      if (v.is_number_integer()) {
        const bool in_range = v.is_number_unsigned()
                                  ? v.get<uint64_t>() <= UINT32_MAX
                                  : v.get<int64_t>() >= 0 && v.get<int64_t>() <= UINT32_MAX;
        s.interface_size = in_range ? static_cast<uint32_t>(v.get<int64_t>()) : 0;
      } else {
        good = false;
      }
    }
    if (!good) return unreadable();
  }
  return s;
}

Result<Settings> settings_from_text(std::string_view text) {
  JsonText read = read_json(text);
  if (!read.ok() || !read.repeated.empty()) return unreadable();
  return settings_from_json(read.value);
}

Json settings_to_json(const Settings& s) {
  Json j = Json::object();
  j["graphics"] = s.graphics;
  j["memoryMb"] = s.memory_mb;
  j["channel"] = s.channel;
  j["closeOnPlay"] = s.close_on_play;
  j["look"] = s.look;
  j["memoryRaised"] = s.memory_raised;
  j["downloadLimitKiB"] = s.download_limit_kib;
  j["interfaceSize"] = s.interface_size;
  return j;
}

std::string settings_file_text(const Settings& s) {
  return settings_to_json(s).dump(2, ' ', false, nlohmann::detail::error_handler_t::replace);
}

Settings normalise(Settings s) {
  if (s.graphics != "classic") s.graphics = "hd";
  if (s.channel != "beta") s.channel = "stable";
  if (s.look != "634") s.look = "standard";
  if (s.memory_mb <= 512) s.memory_mb = 512;
  if (s.memory_mb >= 8192) s.memory_mb = 8192;
  if (s.download_limit_kib < 0) s.download_limit_kib = 0;
  if (s.download_limit_kib > kMaxDownloadLimitKiB) s.download_limit_kib = kMaxDownloadLimitKiB;
  if (std::find(std::begin(kInterfaceSizes), std::end(kInterfaceSizes), s.interface_size) ==
      std::end(kInterfaceSizes))
    s.interface_size = 100;
  return s;
}

uint64_t download_limit_bytes(const Settings& s) {
  return static_cast<uint64_t>(normalise(s).download_limit_kib) * 1024;
}

Settings load_settings(const std::filesystem::path& home) {
  auto text = files::read_utf8(home / kSettingsFileName);
  if (!text) return Settings{};
  auto read = settings_from_text(*text);
  if (!read) return Settings{};
  Settings s = *read;
  if (!s.memory_raised) {
    // Raise the old 768 MB default once; saved as read, before normalisation.
    if (s.memory_mb == 768) s.memory_mb = 2048;
    s.memory_raised = true;
    (void)save_settings(home, s);
  }
  return normalise(s);
}

Status save_settings(const std::filesystem::path& home, const Settings& s) {
  if (auto made = files::create_directories(home); !made) return made;
  return files::write_atomic(home / kSettingsFileName, settings_file_text(s));
}

}  // namespace vexmoor
