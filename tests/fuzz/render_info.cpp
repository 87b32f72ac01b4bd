// A render's info.json text: a render or nothing; its frames and delays as the page gets
// them; its name through the rules that compare and file names.

#include "base/text.hpp"
#include "renders/entry.hpp"
#include "renders/text_rules.hpp"
#include "support.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The store reads info.json as UTF-8 (a file that is not counts as missing).
  const std::string_view raw = fuzz::as_text(data, size);
  if (!text::is_valid_utf8(raw)) return 0;

  const Json delays = renders::delays_of(raw);
  FUZZ_CHECK(delays.is_null() || delays.is_array());
  for (const auto& d : delays) FUZZ_CHECK(d.is_number_unsigned() && d.get<uint64_t>() <= UINT32_MAX);

  auto info = renders::parse_info(raw);
  if (!info) return 0;
  FUZZ_CHECK(info->frames >= 1 && info->frames <= renders::kMaxFrames);

  renders::RenderEntry entry{"/home/player/.vexmoor/items/4151", info->name, std::string(raw), info->time,
                             info->frames};
  const Json set = renders::render_set_json(entry);
  FUZZ_CHECK(set["frames"].size() == info->frames);
  FUZZ_CHECK(set["frames"].back().get<std::string>().ends_with(renders::frame_file_name(info->frames - 1)));
  FUZZ_CHECK(set["delays"] == delays);

  const std::string normal = renders::normalise_name(info->name);
  FUZZ_CHECK(text::is_valid_utf8(normal));
  FUZZ_CHECK(normal.find_first_of("<>") == std::string::npos);
  FUZZ_CHECK(renders::normalise_name(normal) == normal);
  const std::string suffix = renders::name_suffix(info->name);
  for (char c : suffix)
    FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_');
  return 0;
}
