#include "installer/zip_extract.hpp"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/files.hpp"
#include "base/input_file.hpp"
#include "base/output_file.hpp"
#include "installer/unpack.hpp"
#include "lib/unpack_budget.hpp"

namespace vexmoor::installer {
namespace {

namespace fs = std::filesystem;

// Large writes, but small enough that the inflated bytes are still in the core's cache
// when the system copies them into the file: a buffer of megabytes doubles that copy.
constexpr size_t kCopyBuffer = 256 << 10;
constexpr uint64_t kWriteBehind = 8 << 20;
// More readers than cores only add seeks.
constexpr unsigned kMostWorkers = 4;
// A Java runtime unpacks to a few hundred megabytes at about three times its archive;
// beyond these an archive is a bomb, whatever its digest.
constexpr unpack_budget::Limits kRuntimeLimits{
    .max_unpacked_bytes = uint64_t{4} << 30, .max_ratio = 100, .ratio_grace = 16 << 20};
constexpr std::string_view kTooLarge = "Bad runtime archive: it unpacks too large.";
constexpr std::string_view kEntryTooLarge = "Bad runtime archive: an entry unpacks larger than it says.";

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

std::string zip_error_text(zip_error_t* error) {
  return zip_error_strerror(error);
}

// The archive mapped into memory once: every reader inflates straight from it, with
// no system call per block of compressed bytes.
class Mapping {
 public:
  static Result<std::unique_ptr<Mapping>> open(const fs::path& archive) {
    auto file = files::MappedFile::open(archive);
    if (!file) return fail(file.error());
    return std::unique_ptr<Mapping>(new Mapping(std::move(*file)));
  }

  uint64_t size() const { return file_.size(); }

  // One reader of the archive. libzip's readers must not be shared between threads.
  Result<Zip> reader() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(file_.data(), file_.size(), 0, &error);
    if (!source) {
      std::string why = zip_error_text(&error);
      zip_error_fini(&error);
      return fail("Bad runtime archive: " + why);
    }
    Zip zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!zip) {
      zip_source_free(source);
      std::string why = zip_error_text(&error);
      zip_error_fini(&error);
      return fail("Bad runtime archive: " + why);
    }
    zip_error_fini(&error);
    return zip;
  }

 private:
  explicit Mapping(files::MappedFile file) : file_(std::move(file)) {}
  files::MappedFile file_;
};

// Permission bits of an entry made on Unix; nothing for other systems or non-files.
std::optional<unsigned> unix_mode(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0)
    return std::nullopt;
  if (opsys != ZIP_OPSYS_UNIX) return std::nullopt;
  constexpr unsigned kTypeBits = 0170000, kRegularFile = 0100000;
  const unsigned mode = attributes >> 16;
  if ((mode & kTypeBits) != kRegularFile) return std::nullopt;
  // Read, write and execute only: a downloaded file never becomes set-user-id.
  return mode & 0777;
}

struct FileEntry {
  zip_uint64_t index;
  fs::path target;
  zip_uint64_t size;
  unsigned mode;
};

// Makes every folder in archive order and lists the files to write, the largest first.
Result<std::vector<FileEntry>> plan(zip_t* zip, const fs::path& into) {
  std::vector<FileEntry> files;
  std::unordered_map<fs::path::string_type, size_t> by_target;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
    if (!raw) return fail(zip_error_text(zip_get_error(zip)));
    std::string_view name(raw);
    fs::path relative = safe_entry_path(name);
    if (relative.empty()) continue;
    fs::path target = into / relative;
    if (name.ends_with('/')) {
      if (auto made = files::create_directories(target); !made) return fail(made.error());
      continue;
    }
    if (auto made = files::create_directories(target.parent_path()); !made)
      return fail(made.error());
    zip_stat_t st;
    zip_stat_init(&st);
    zip_uint64_t size = 0;
    if (zip_stat_index(zip, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) size = st.size;
    FileEntry entry{index, target, size, unix_mode(zip, index).value_or(0644)};
    // A later entry of the same name replaces the earlier one, as it would one by one.
    auto [at, fresh] = by_target.try_emplace(target.native(), files.size());
    if (fresh)
      files.push_back(std::move(entry));
    else
      files[at->second] = std::move(entry);
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const FileEntry& a, const FileEntry& b) { return a.size > b.size; });
  return files;
}

Status write_entry(zip_t* zip, const FileEntry& e, std::vector<char>& buffer,
                   const std::atomic<bool>& stop) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, e.index, 0));
  if (!entry) return fail(zip_error_text(zip_get_error(zip)));
  // Replace, not overwrite: a same-named file or link must not redirect the bytes.
  if (auto removed = files::remove_file(e.target); !removed) return removed;
  auto out = files::OutputFile::open(e.target, files::OutputFile::Mode::create_new, 0600);
  if (!out) return fail(out.error());
  unpack_budget::EntryMeter meter(e.size);
  // With its blocks set aside first, the file's bytes land in place: handing them to
  // the disk does not wait on the file system to place them.
  out->reserve(e.size);
  // The disk works while the cores inflate, so the one flush of the finished tree finds
  // little left to do.
  out->write_behind(kWriteBehind);
  for (;;) {
    // Another entry failed: the whole unpack has, so stop early.
    if (stop.load(std::memory_order_relaxed)) return ok();
    zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (n < 0) return fail(zip_error_text(zip_file_get_error(entry.get())));
    if (n == 0) break;
    if (!meter.take(static_cast<uint64_t>(n))) return fail(std::string(kEntryTooLarge));
    if (auto w = out->write(std::string_view(buffer.data(), static_cast<size_t>(n))); !w) return w;
  }
  if (auto set = out->set_permissions(e.mode); !set) return set;
  // Closed now, so a failed close (a full disk, say) is noticed.
  return out->close();
}

// The first failure in archive order among the entries that failed.
class FirstFailure {
 public:
  void record(zip_uint64_t index, std::string message) {
    std::lock_guard lock(mutex_);
    if (!message_ || index < index_) {
      index_ = index;
      message_ = std::move(message);
    }
    stop_ = true;
  }
  const std::atomic<bool>& stop() const { return stop_; }
  Status status() const { return message_ ? fail(*message_) : ok(); }

 private:
  std::mutex mutex_;
  zip_uint64_t index_ = std::numeric_limits<zip_uint64_t>::max();
  std::optional<std::string> message_;
  std::atomic<bool> stop_{false};
};

void work(zip_t* zip, const std::vector<FileEntry>& files, std::atomic<size_t>& next,
          FirstFailure& failure) {
  std::vector<char> buffer(kCopyBuffer);
  while (!failure.stop()) {
    const size_t i = next.fetch_add(1);
    if (i >= files.size()) return;
    if (auto written = write_entry(zip, files[i], buffer, failure.stop()); !written)
      failure.record(files[i].index, written.error());
  }
}

}  // namespace

Status extract_archive(const fs::path& archive, const fs::path& into) {
  auto mapping = Mapping::open(archive);
  if (!mapping) return fail(mapping.error());
  auto first = (*mapping)->reader();
  if (!first) return fail(first.error());
  auto files = plan(first->get(), into);
  if (!files) return fail(files.error());
  // Each entry is held to its declared size as it is written, so their sum bounds the
  // whole unpack.
  constexpr uint64_t kNoMore = std::numeric_limits<uint64_t>::max();
  uint64_t declared = 0;
  for (const auto& f : *files) declared = f.size > kNoMore - declared ? kNoMore : declared + f.size;
  if (auto within = unpack_budget::check_declared(declared, (*mapping)->size(), kRuntimeLimits,
                                                  std::string(kTooLarge));
      !within)
    return within;

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers =
      std::min<size_t>({cores, kMostWorkers, std::max<size_t>(files->size(), 1)});
  std::vector<Zip> readers;
  readers.push_back(std::move(*first));
  for (size_t i = 1; i < workers; ++i) {
    auto reader = (*mapping)->reader();
    if (!reader) return fail(reader.error());
    readers.push_back(std::move(*reader));
  }

  std::atomic<size_t> next{0};
  FirstFailure failure;
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < readers.size(); ++i)
    helpers.emplace_back([&, zip = readers[i].get()] { work(zip, *files, next, failure); });
  work(readers[0].get(), *files, next, failure);
  for (auto& t : helpers) t.join();
  return failure.status();
}

Result<uint64_t> unpacked_size(const fs::path& archive) {
  auto mapping = Mapping::open(archive);
  if (!mapping) return fail(mapping.error());
  auto reader = (*mapping)->reader();
  if (!reader) return fail(reader.error());
  zip_t* zip = reader->get();
  uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
      total += st.size;
  }
  return total;
}

}  // namespace vexmoor::installer
