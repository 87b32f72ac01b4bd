#pragma once
// Where the launcher package waits beside the launcher while it downloads, across
// installs: a transfer that was cut off keeps its bytes for the next try, but only for
// the same offer (version, address and signature, recorded beside them). Another offer,
// or bytes without a record, start from nothing.

#include <filesystem>
#include <string>

#include "selfupdate/services.hpp"

namespace vexmoor::selfupdate {

namespace fs = std::filesystem;

// The package's place beside `launcher` (".vexmoor-launcher.update"); the download's
// partial file and its records sit beside it.
fs::path staged_package_path(const fs::path& launcher);

// The record of the offer a partial package belongs to.
fs::path offer_record_path(const fs::path& package);

// The staged files of one install. Opening drops bytes kept for another offer and
// records this one. When it goes, what is left is removed, unless the partial file
// holds bytes: a cut-off transfer's, kept with their records for the next install.
// A package that failed its check was already deleted by the download.
class StagedPackage {
 public:
  StagedPackage(fs::path package, const PendingUpdate& offer);
  ~StagedPackage();
  StagedPackage(const StagedPackage&) = delete;
  StagedPackage& operator=(const StagedPackage&) = delete;

  const fs::path& package() const { return package_; }
  // Records the offer beside the partial file; a failure costs only the resume.
  void record_offer() const;
  // The package is complete and checked: nothing is kept for a resume any more. (A
  // successful install ends the process before this object goes.)
  void downloaded() const;

 private:
  void remove_all() const;

  fs::path package_;
  std::string offer_;
};

}  // namespace vexmoor::selfupdate
