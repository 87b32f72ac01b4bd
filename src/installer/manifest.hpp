#pragma once
// The update manifest: what the update server publishes (client build, Java runtime,
// their digests), fetched fresh for every check.

#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "lib/http.hpp"

namespace vexmoor::installer {

struct Services;

struct RuntimeRelease {
  std::string version;  // may be empty
  std::string url;      // never empty
  std::string sha256;   // may be empty; letters kept as published
  std::vector<std::string> mirrors{};  // "runtime.<platform>.url.2", ".url.3", ...
  std::optional<uint64_t> size{};      // the archive's length in bytes, when published

  bool operator==(const RuntimeRelease&) const = default;
};

struct Manifest {
  std::string version;  // never empty
  std::string url;      // never empty
  std::string sha256;   // lower case; empty means no check
  std::string changelog;
  std::optional<RuntimeRelease> runtime;
  std::vector<std::string> mirrors{};  // "url.2", "url.3", ...: the same jar elsewhere
  std::optional<uint64_t> size{};      // the jar's length in bytes, when published
  // "java.min": the oldest Java feature release the client runs on, when published.
  std::optional<unsigned> java_min{};

  bool operator==(const Manifest&) const = default;
};

inline constexpr std::string_view kManifestIncomplete = "Manifest is missing 'version' or 'url'.";
inline constexpr std::string_view kServerUnreachable = "Couldn't reach the update server";

// What the player reads when the manifest could not be had and nothing is installed:
// "Couldn't reach the update server. " and the fetch's failure, or the failure alone when
// it already says so (with its reason), so the sentence is never said twice.
std::string unreachable_message(std::string_view fetch_failure);

// Parses manifest text; `platform` names the runtime keys ("runtime.<platform>.url").
// Mirrors are read from ".2" upwards until the first number that is missing or empty;
// a size or a "java.min" that is not a plain decimal number is ignored, as if unpublished.
Result<Manifest> parse_manifest(std::string_view text, std::string_view platform);

// The beta variant of a manifest address ending in ".properties", if it has one.
std::optional<std::string> beta_manifest_url(std::string_view url);

// Appends "t=<ms>" so that no cache between us and the server answers an old manifest.
std::string with_cache_buster(std::string_view url, std::chrono::system_clock::time_point now);

// One GET of one manifest address with a fresh client built from `settings`.
Result<Manifest> fetch_manifest_from(const std::string& url, const http::ClientSettings& settings,
                                     std::string_view platform);

// The manifest for the player's channel: beta first when the channel is "beta",
// falling back to the stable one; the failure is the first attempt's sentence.
Result<Manifest> fetch_manifest(const Services& services);

// The same two, without waiting: `done` runs once, on the HTTP transfer thread (or at
// once when no client can be built), so it must be short.
using ManifestDone = std::function<void(Result<Manifest>)>;
void fetch_manifest_from_async(const std::string& url, const http::ClientSettings& settings,
                               std::string_view platform, ManifestDone done);
void fetch_manifest_async(const Services& services, ManifestDone done);

}  // namespace vexmoor::installer
