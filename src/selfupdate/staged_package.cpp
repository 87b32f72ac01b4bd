#include "selfupdate/staged_package.hpp"

#include <map>

#include "base/files.hpp"
#include "base/json.hpp"
#include "base/utf8_path.hpp"
#include "installer/download.hpp"

namespace vexmoor::selfupdate {
namespace {

// What ties kept bytes to one package: the signature names its exact contents.
std::string offer_text(const PendingUpdate& offer) {
  const std::map<std::string, std::string> fields{
      {"signature", offer.signature}, {"url", offer.url}, {"version", offer.version}};
  return Json(fields).dump();
}

uint64_t size_or_zero(const fs::path& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

}  // namespace

fs::path staged_package_path(const fs::path& launcher) {
  return launcher.parent_path() / files::path_from_utf8("." + files::utf8_of(launcher.filename()) + ".update");
}

fs::path offer_record_path(const fs::path& package) {
  fs::path p = installer::partial_path(package);
  p += ".offer";
  return p;
}

StagedPackage::StagedPackage(fs::path package, const PendingUpdate& offer)
    : package_(std::move(package)), offer_(offer_text(offer)) {
  if (files::read_all(offer_record_path(package_)) != offer_) remove_all();
}

StagedPackage::~StagedPackage() {
  std::error_code ignored;
  fs::remove(package_, ignored);
  if (size_or_zero(installer::partial_path(package_)) == 0) remove_all();
}

void StagedPackage::record_offer() const {
  if (!files::write_in_place(offer_record_path(package_), offer_)) {
    std::error_code ignored;
    fs::remove(offer_record_path(package_), ignored);
  }
}

void StagedPackage::downloaded() const {
  std::error_code ignored;
  fs::remove(offer_record_path(package_), ignored);
}

void StagedPackage::remove_all() const {
  std::error_code ignored;
  const fs::path partial = installer::partial_path(package_);
  fs::remove(package_, ignored);
  fs::remove(partial, ignored);
  fs::remove(installer::validator_path(partial), ignored);
  fs::remove(offer_record_path(package_), ignored);
}

}  // namespace vexmoor::selfupdate
