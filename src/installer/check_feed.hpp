#pragma once
// Feeds a download's check from its partial file on a thread of its own, following
// the bytes as they are written: the hash runs on the second core while the first
// receives, and on a resume the bytes kept from before are hashed while the rest
// arrives. The check sees exactly the file's bytes, from its first, in order. The same
// thread hands what it has read on to the disk, so the receiving thread only writes.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/input_file.hpp"
#include "base/result.hpp"
#include "base/write_back.hpp"

namespace vexmoor::installer {

class DownloadCheck;

class CheckFeed {
 public:
  // Opens `path` and starts feeding `check` from byte 0; the first `on_disk` bytes
  // are there already. Each stretch fed then goes to `behind` (stride 0: none). The failure is the
  // system's sentence.
  static Result<std::unique_ptr<CheckFeed>> start(const std::filesystem::path& path, uint64_t on_disk,
                                                  DownloadCheck& check,
                                                  files::WriteBehind behind = files::WriteBehind(0, 0));

  // Stops feeding at once and waits for the thread (an attempt that failed).
  ~CheckFeed();
  CheckFeed(const CheckFeed&) = delete;
  CheckFeed& operator=(const CheckFeed&) = delete;

  // `n` more bytes were written to the end of the file.
  void written(uint64_t n);

  // No more bytes come: waits until every written byte is fed. The failure is the
  // system's sentence for a read that failed.
  Status finish();

 private:
  CheckFeed(files::InputFile file, uint64_t on_disk, DownloadCheck& check, files::WriteBehind behind);
  void run();
  // Feeds [from, to); false with `error_` set when a read fails.
  bool feed(uint64_t from, uint64_t to, std::vector<char>& block);

  files::InputFile file_;
  DownloadCheck& check_;
  files::WriteBehind behind_;  // used by the thread alone
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t available_;     // guarded: bytes written so far
  uint64_t wake_at_ = 0;   // guarded: the reader sleeps until `available_` reaches this
  bool sleeping_ = false;  // guarded
  bool closed_ = false;    // guarded: no more bytes come
  bool stopped_ = false;   // guarded: give up
  std::string error_;      // written by the thread, read after it ends
  std::thread thread_;
};

}  // namespace vexmoor::installer
