// The search and the build on worker threads, reporting into one record
// that the setup window reads once per frame; and the verdict on one file.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "scan/asset_search.h"
#include "core/paths.h"
#include "core/progress.h"
#include "core/stamp.h"

namespace thv::builder {

// Lives in a shared_ptr (make it with Shared::create): every worker keeps a
// reference, so a window that closes during a search never leaves the
// worker writing into a freed record.
struct Shared : std::enable_shared_from_this<Shared> {
  std::mutex mutex;  // guards progress, error, remedy, found and seen
  Progress progress;
  std::string error;   // the last failed build's pre-flight message or error text
  std::string remedy;  // the last failed pre-flight check's hint
  Assets found;        // the last search's result
  std::vector<SeenNote> seen;  // the likely files it saw that did not match
  // Workers write their strings first and these flags last, so a reader that
  // sees scan_done or build_done finds the strings in place.
  std::atomic<bool> searching{false};
  std::atomic<bool> scan_done{false};
  std::atomic<bool> building{false};
  std::atomic<bool> build_done{false};
  std::atomic<bool> build_ok{false};

  static std::shared_ptr<Shared> create();

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit Shared(Key) {}
};

struct AssetCheck {
  bool ok = false;
  std::string verdict;  // one line for the user
};

// Searches for the empty paths of assets (the others are known to be right)
// on a detached thread; returns at once.
void start_scan(Shared& shared, const Assets& assets);
// The same; a ZIP holding a missing file is unpacked into paths.data.
void start_scan(Shared& shared, const Paths& paths, const Assets& assets);

// Pre-flight, then the build, on a detached thread; returns at once. The
// caller must not hold shared.mutex.
void start_build(Shared& shared, const Paths& paths, const Assets& assets);

// Hashes the whole file on this thread. label is "ROM" or "BIOS".
AssetCheck check_asset(const std::string& path, const char* expected_sha1, const char* label);

}  // namespace thv::builder
