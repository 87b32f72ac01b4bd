#include "selfupdate/fixtures.hpp"

#include <openssl/evp.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "base/json.hpp"
#include "platform/platform.hpp"
#include "selfupdate/version.hpp"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace vexmoor::selfupdate::testing {

std::string base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes, fs::perms perms) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(path, perms);
}

#if defined(_WIN32)

// A Windows test cannot run the Linux minisign: the key pair and the signatures are made
// here with OpenSSL, in minisign's formats (Ed25519; "ED" signs the BLAKE2b-512 of the file,
// legacy "Ed" the file itself; the global signature covers the signature and the trusted
// comment).
int run(const std::vector<std::string>&) { return -1; }

namespace {

std::string blake2b512(std::string_view bytes) {
  unsigned char out[64];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_blake2b512(), nullptr);
  return std::string(reinterpret_cast<char*>(out), n);
}

std::string ed25519_sign(EVP_PKEY* key, std::string_view message) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t n = sizeof sig;
  const bool done = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(message.data()),
                                   message.size()) == 1;
  EVP_MD_CTX_free(ctx);
  if (!done) throw std::runtime_error("Ed25519 signing failed");
  return std::string(reinterpret_cast<char*>(sig), n);
}

// Each key pair has an id of its own, as minisign gives it: a signature names the key.
std::string new_key_id() {
  std::random_device random;
  std::string id(8, '\0');
  for (char& c : id) c = static_cast<char>(random());
  return id;
}

}  // namespace

SigningKey::SigningKey(fs::path dir) : dir_(std::move(dir)) {
  fs::create_directories(dir_);
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_keygen(ctx, &key) != 1)
    throw std::runtime_error("no Ed25519 key pair");
  EVP_PKEY_CTX_free(ctx);
  unsigned char raw[32];
  size_t n = sizeof raw;
  EVP_PKEY_get_raw_private_key(key, raw, &n);
  write_file(dir_ / "key.sec", std::string(reinterpret_cast<char*>(raw), n));
  n = sizeof raw;
  EVP_PKEY_get_raw_public_key(key, raw, &n);
  EVP_PKEY_free(key);
  const std::string id = new_key_id();
  write_file(dir_ / "key.id", id);
  write_file(dir_ / "key.pub", "untrusted comment: minisign public key\n" +
                                   base64("Ed" + id + std::string(reinterpret_cast<char*>(raw), n)) + "\n");
}

std::string SigningKey::public_key() const { return base64(read_file(dir_ / "key.pub")); }

std::string SigningKey::signature_file(const std::string& package, bool legacy,
                                       const std::string& trusted_comment) const {
  const std::string secret = read_file(dir_ / "key.sec");
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  if (!key) throw std::runtime_error("the secret key does not read");
  const std::string signature = ed25519_sign(key, legacy ? package : blake2b512(package));
  const std::string global = ed25519_sign(key, signature + trusted_comment);
  EVP_PKEY_free(key);
  return "untrusted comment: signature from minisign secret key\n" +
         base64(std::string(legacy ? "Ed" : "ED") + read_file(dir_ / "key.id") + signature) + "\ntrusted comment: " +
         trusted_comment + "\n" + base64(global) + "\n";
}

#else

int run(const std::vector<std::string>& argv) {
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (auto& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SigningKey::SigningKey(fs::path dir) : dir_(std::move(dir)) {
  fs::create_directories(dir_);
  if (run({"minisign", "-G", "-W", "-f", "-p", (dir_ / "key.pub").string(), "-s",
           (dir_ / "key.sec").string()}) != 0)
    throw std::runtime_error("minisign could not make a key pair");
}

std::string SigningKey::public_key() const {
  return base64(read_file(dir_ / "key.pub"));
}

std::string SigningKey::signature_file(const std::string& package, bool legacy,
                                       const std::string& trusted_comment) const {
  fs::path file = dir_ / "package.bin", sig = dir_ / "package.bin.minisig";
  write_file(file, package);
  std::vector<std::string> argv{"minisign", "-S",           "-s", (dir_ / "key.sec").string(),
                                "-m",       file.string(),  "-x", sig.string(),
                                "-t",       trusted_comment};
  if (legacy) argv.push_back("-l");
  if (run(argv) != 0) throw std::runtime_error("minisign could not sign");
  return read_file(sig);
}

#endif

FeedServer::FeedServer() {
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      accepts_[req.path].push_back(req.get_header_value("Accept"));
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      route = it->second;
    }
    res.status = route.status;
    if (route.endless) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 10 && !stopping_; ++i)
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !stopping_ && sink.write(" ", 1);
          });
      return;
    }
    if (!route.chunked) {
      res.set_content(route.body, "application/octet-stream");
      return;
    }
    res.set_chunked_content_provider("application/octet-stream",
                                     [body = route.body](size_t offset, httplib::DataSink& sink) {
                                       // Small pieces, so the download reports more than once.
                                       if (offset < body.size()) {
                                         size_t n = std::min<size_t>(1000, body.size() - offset);
                                         sink.write(body.data() + offset, n);
                                       } else {
                                         sink.done();
                                       }
                                       return true;
                                     });
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FeedServer::~FeedServer() {
  stopping_ = true;
  server_.stop();
  thread_.join();
}

void FeedServer::set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::vector<std::string> FeedServer::accepts(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = accepts_.find(path);
  return it == accepts_.end() ? std::vector<std::string>{} : it->second;
}

std::string version_after(std::string_view version, int steps) {
  auto parsed = parse_version(version);
  if (!parsed) throw std::runtime_error("not a version: " + std::string(version));
  return std::to_string(parsed->major) + "." + std::to_string(parsed->minor) + "." +
         std::to_string(parsed->patch + static_cast<uint64_t>(steps));
}

std::string well_formed_public_key() {
  const std::string raw = "Ed" + std::string(8, '\x5a') + std::string(32, '\x17');
  return base64("untrusted comment: minisign public key 5A5A5A5A5A5A5A5A\n" + base64(raw) + "\n");
}

std::string feed_json(const std::string& version, const std::string& url,
                      const std::string& signature) {
  Json feed = {
      {"version", version},
      {"notes", "Faster start."},
      {"pub_date", "2026-12-01T10:00:00Z"},
      {"platforms",
       {{std::string(platform::kPlatformName), {{"url", url}, {"signature", signature}}}}}};
  return feed.dump();
}

}  // namespace vexmoor::selfupdate::testing
