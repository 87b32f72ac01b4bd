#include "selfupdate/check.hpp"

#include "selfupdate/minisign.hpp"

namespace vexmoor::selfupdate {
namespace {

Json or_null(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

}  // namespace

Json check_for_update(Updates& updates, const Result<Updater>& updater, InstallOrigin origin) {
  Json answer = Json::object();
  answer["current"] = kAppVersion;
  answer["available"] = false;
  answer["version"] = nullptr;
  answer["notes"] = nullptr;
  answer["date"] = nullptr;
  answer["error"] = nullptr;
  answer["packageManager"] = origin == InstallOrigin::package_manager;
  if (updater && origin == InstallOrigin::self_updating) {
    if (auto key = minisign::parse_public_key(updater->public_key); !key) {
      answer["error"] = key.error();
      return answer;
    }
  }
  auto found = updater ? updater->check(kAppVersion)
                       : Result<std::optional<PendingUpdate>>(fail(updater.error()));
  if (!found) {
    answer["error"] = kCheckFailed;
    return answer;
  }
  if (!*found) return answer;
  const PendingUpdate& update = **found;
  answer["available"] = true;
  answer["version"] = update.version;
  answer["notes"] = or_null(update.notes);
  answer["date"] = or_null(update.date);
  updates.pending.set(update);
  return answer;
}

}  // namespace vexmoor::selfupdate
