#include "selfupdate/minisign.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vexmoor::selfupdate::minisign {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

bool is_base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Standard base64 with padding; line breaks and spaces, as wrapping tools add them, are skipped.
std::optional<std::string> decode_base64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
  if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < clean.size() - padding; ++i)
    if (!is_base64_char(clean[i])) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

// The file's lines without their line ends ("\n" or "\r\n").
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

template <size_t N>
void copy_bytes(std::array<uint8_t, N>& to, std::string_view from) {
  std::copy_n(reinterpret_cast<const uint8_t*>(from.data()), N, to.begin());
}

bool ed25519_verify(const std::array<uint8_t, 32>& key, const uint8_t* signature,
                    std::string_view message) {
  EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size());
  if (!pkey) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool good =
      ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
      EVP_DigestVerify(ctx, signature, 64, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pkey);
  return good;
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view file_base64) {
  if (file_base64.empty())
    return fail("This launcher build has no update signing key, so it cannot install updates.");
  const char* bad = "This launcher build's update signing key is not a minisign public key.";
  auto file = decode_base64(file_base64);
  if (!file) return fail(bad);
  auto lines = lines_of(*file);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrustedPrefix)) return fail(bad);
  auto raw = decode_base64(lines[1]);
  if (!raw || raw->size() != 42 || raw->substr(0, 2) != "Ed") return fail(bad);
  PublicKey key;
  copy_bytes(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

Result<Signature> parse_signature(std::string_view file_base64) {
  auto file = decode_base64(file_base64);
  if (!file) return fail("The update's signature is not valid base64.");
  const char* bad = "The update's signature is not a minisign signature.";
  auto lines = lines_of(*file);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix))
    return fail(bad);
  auto raw = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  if (!raw || raw->size() != 74 || !global || global->size() != 64) return fail(bad);
  Signature sig;
  std::string_view algorithm = std::string_view(*raw).substr(0, 2);
  if (algorithm == "ED")
    sig.prehashed = true;
  else if (algorithm != "Ed")
    return fail(bad);
  copy_bytes(sig.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(sig.signature, std::string_view(*raw).substr(10, 64));
  sig.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  copy_bytes(sig.global_signature, *global);
  return sig;
}

struct Prehash::State {
  EVP_MD_CTX* ctx = nullptr;
  ~State() { EVP_MD_CTX_free(ctx); }
};

Prehash::Prehash() : state_(new State) {
  state_->ctx = EVP_MD_CTX_new();
  const EVP_MD* md = EVP_get_digestbyname("BLAKE2B512");
  if (!state_->ctx || !md || EVP_DigestInit_ex(state_->ctx, md, nullptr) != 1) {
    EVP_MD_CTX_free(state_->ctx);
    state_->ctx = nullptr;
  }
}

Prehash::~Prehash() = default;

void Prehash::update(std::string_view bytes) {
  if (state_->ctx) EVP_DigestUpdate(state_->ctx, bytes.data(), bytes.size());
}

Digest Prehash::finish() {
  // An all-zero digest (no hash available) simply fails verification.
  Digest digest{};
  unsigned int size = 0;
  if (state_->ctx) EVP_DigestFinal_ex(state_->ctx, digest.data(), &size);
  return digest;
}

Status verify(const PublicKey& key, const Signature& signature, const Digest& package_digest) {
  if (signature.key_id != key.key_id)
    return fail("The update was signed with a different key than this launcher trusts.");
  if (!signature.prehashed)
    return fail("The update's signature uses the legacy minisign format, which is not accepted.");
  std::string_view digest(reinterpret_cast<const char*>(package_digest.data()),
                          package_digest.size());
  if (!ed25519_verify(key.key, signature.signature.data(), digest))
    return fail("The update's signature does not match the downloaded package.");
  std::string global_message(reinterpret_cast<const char*>(signature.signature.data()),
                             signature.signature.size());
  global_message += signature.trusted_comment;
  if (!ed25519_verify(key.key, signature.global_signature.data(), global_message))
    return fail("The update's trusted comment does not match its signature.");
  return ok();
}

Status verify(std::string_view public_key_base64, std::string_view signature_base64,
              std::string_view package) {
  auto key = parse_public_key(public_key_base64);
  if (!key) return fail(key.error());
  auto signature = parse_signature(signature_base64);
  if (!signature) return fail(signature.error());
  Prehash hash;
  hash.update(package);
  return verify(*key, *signature, hash.finish());
}

}  // namespace vexmoor::selfupdate::minisign
