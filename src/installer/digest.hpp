#pragma once
// SHA-256 of files and of streamed bytes, as 64 lower-case hexadecimal digits.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor {
class Runtime;
}

namespace vexmoor::installer {

// Incremental SHA-256 on OpenSSL, which uses the CPU's SHA instructions where present.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&&) noexcept;
  Sha256& operator=(Sha256&&) noexcept;

  void update(std::string_view bytes);
  // Lower-case hex of everything fed so far; the hasher starts over afterwards.
  std::string finish();
  // Forgets everything fed so far.
  void reset();

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};

// Reads the file in 8192-byte blocks; the failure is the system's sentence.
Result<std::string> file_digest(const std::filesystem::path& path);

// Feeds the file's bytes to `hash`; the failure is the system's sentence.
Status hash_file_into(const std::filesystem::path& path, Sha256& hash);

// The file digest on the runtime's pool for blocking work, so a command task
// does not sit on a large read.
Result<std::string> file_digest_blocking(Runtime& runtime, const std::filesystem::path& path);

// Same length and the same digits, letters compared without regard to case.
bool digests_match(std::string_view computed, std::string_view expected);

}  // namespace vexmoor::installer
