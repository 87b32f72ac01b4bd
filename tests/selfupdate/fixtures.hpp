#pragma once
// Minisign keys made with the real minisign command, and a feed server on 127.0.0.1.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include "lib/config.hpp"
#include "platform/platform.hpp"

namespace vexmoor::selfupdate::testing {

namespace fs = std::filesystem;

std::string base64(std::string_view bytes);
std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes, fs::perms perms = fs::perms(0644));

// Runs a program from PATH with standard input from /dev/null; answers its exit status.
int run(const std::vector<std::string>& argv);

// This build's version, and `steps` patch releases above it ("2.0.34" → "2.0.35").
std::string version_after(std::string_view version, int steps = 1);
// The version the tests' feeds offer: one above the running launcher's.
inline std::string offered_version() { return version_after(kAppVersion); }

// Base64 of a minisign public key file that parses (no one holds its secret key): for
// checks that must get past the key but never verify a package.
std::string well_formed_public_key();

// A trusted comment as the release tools sign it: minisign's own fields, then the
// version and the platform the package is for.
inline std::string release_comment(std::string_view version = offered_version(),
                                   std::string_view platform = platform::kPlatformName) {
  return "timestamp:1 file:launcher version=" + std::string(version) + " platform=" + std::string(platform);
}

// A minisign key pair in its own folder, without a password.
class SigningKey {
 public:
  explicit SigningKey(fs::path dir);
  // Base64 of the public key file, as the build setting holds it.
  std::string public_key() const;
  // The signature file of `package` (written to a file first), as text.
  std::string signature_file(
      const std::string& package, bool legacy = false,
      const std::string& trusted_comment = release_comment()) const;
  // Base64 of that file, as the feed carries it.
  std::string signature(const std::string& package, bool legacy = false,
                        const std::string& trusted_comment = release_comment()) const {
    return base64(signature_file(package, legacy, trusted_comment));
  }

 private:
  fs::path dir_;
};

struct Route {
  int status = 200;
  std::string body;
  // No "Content-Length": the body goes out in chunks.
  bool chunked = false;
  // Chunked, one byte a second and never finished: for the request time limit.
  bool endless = false;
};

// Serves fixed answers by path; records the "Accept" header of each request.
class FeedServer {
 public:
  FeedServer();
  ~FeedServer();
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void set(const std::string& path, Route route);
  std::vector<std::string> accepts(const std::string& path) const;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, std::vector<std::string>> accepts_;
};

// A feed document offering `version` with the package at `url`, under this
// platform's key of "platforms".
std::string feed_json(const std::string& version, const std::string& url,
                      const std::string& signature);

}  // namespace vexmoor::selfupdate::testing
