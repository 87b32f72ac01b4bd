#include "installer/unpack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>

#include "base/files.hpp"
#include "base/output_file.hpp"
#include "installer/java_runtime.hpp"
#include "installer/layout.hpp"

namespace vexmoor::installer {
namespace {

constexpr size_t kCopyBuffer = 1 << 20;

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void release() { fd_ = -1; }

 private:
  int fd_;
};

void remove_quietly(const fs::path& p) {
  std::error_code ignored;
  fs::remove_all(p, ignored);
}

std::string zip_error_text(zip_error_t* error) { return zip_error_strerror(error); }

// Permission bits of an entry made on Unix; nothing for other systems or non-files.
std::optional<mode_t> unix_mode(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0) return std::nullopt;
  if (opsys != ZIP_OPSYS_UNIX) return std::nullopt;
  mode_t mode = static_cast<mode_t>(attributes >> 16);
  if (!S_ISREG(mode)) return std::nullopt;
  // Read, write and execute only: a downloaded file never becomes set-user-id.
  return mode & 0777;
}

Status extract_file(zip_t* zip, zip_uint64_t index, const fs::path& target, std::vector<char>& buffer) {
  if (auto made = files::create_directories(target.parent_path()); !made) return made;
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, index, 0));
  if (!entry) return fail(zip_error_text(zip_get_error(zip)));
  // Replace, not overwrite: a same-named file or link must not redirect the bytes.
  if (::unlink(target.c_str()) != 0 && errno != ENOENT) return fail(files::os_error(errno));
  mode_t mode = unix_mode(zip, index).value_or(0644);
  auto out = files::OutputFile::open(target, files::OutputFile::Mode::create_new, 0600);
  if (!out) return fail(out.error());
  for (;;) {
    zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (n < 0) return fail(zip_error_text(zip_file_get_error(entry.get())));
    if (n == 0) break;
    if (auto w = out->write(std::string_view(buffer.data(), static_cast<size_t>(n))); !w) return w;
  }
  if (auto set = out->set_permissions(mode); !set) return set;
  // Closed now, so a failed close (a full disk, say) is noticed.
  return out->close();
}

Status extract_all(const fs::path& archive, const fs::path& staging) {
  Fd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail(files::os_error(errno));
  int zip_errno = 0;
  std::unique_ptr<zip_t, ZipCloser> zip(zip_fdopen(fd.get(), ZIP_RDONLY, &zip_errno));
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, zip_errno);
    std::string why = zip_error_text(&error);
    zip_error_fini(&error);
    return fail("Bad runtime archive: " + why);
  }
  // libzip owns the descriptor from here on.
  fd.release();

  std::vector<char> buffer(kCopyBuffer);
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(zip.get(), index, ZIP_FL_ENC_RAW);
    if (!raw) return fail(zip_error_text(zip_get_error(zip.get())));
    std::string_view name(raw);
    fs::path relative = safe_entry_path(name);
    if (relative.empty()) continue;
    fs::path target = staging / relative;
    if (name.ends_with('/')) {
      if (auto made = files::create_directories(target); !made) return made;
      continue;
    }
    if (auto done = extract_file(zip.get(), index, target, buffer); !done) return done;
  }
  return ok();
}

// The staging folder itself when it is a Java home, else the first folder in it that is.
std::optional<fs::path> find_java_home(const fs::path& staging, const std::vector<std::string>& names) {
  if (probe_java_home(staging, names)) return staging;
  std::error_code ec;
  fs::directory_iterator it(staging, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && probe_java_home(it->path(), names)) return it->path();
  }
  return std::nullopt;
}

}  // namespace

fs::path safe_entry_path(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return {};
  if (name.front() == '/' || name.front() == '\\') return {};
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return {};
  fs::path out;
  int depth = 0;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    std::string_view part = name.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (--depth < 0) return {};
      out = out.parent_path();
      continue;
    }
    ++depth;
    out /= std::string(part);
  }
  return out;
}

Result<fs::path> unpack_runtime(const fs::path& home, const fs::path& archive, std::string_view version,
                                const std::vector<std::string>& java_names) {
  const fs::path final_folder = runtime_folder(home, version);
  fs::path staging = final_folder;
  staging += kStagingSuffix;

  remove_quietly(staging);
  if (auto made = files::create_directories(staging); !made) return fail(made.error());
  if (auto extracted = extract_all(archive, staging); !extracted) return fail(extracted.error());

  auto java_home = find_java_home(staging, java_names);
  if (!java_home) return fail(std::string(kNoJavaInArchive));

  remove_quietly(final_folder);
  std::error_code ec;
  fs::rename(*java_home, final_folder, ec);
  if (ec) return fail(files::os_error(ec.value()));

  remove_quietly(staging);
  fs::remove(archive, ec);
  return final_folder;
}

}  // namespace vexmoor::installer
