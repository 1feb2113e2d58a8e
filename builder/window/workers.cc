/*
 * Runs the asset search and the build on detached threads that report into the Shared record. Each
 * worker holds its own shared_ptr to the record, so the record outlives the window. Workers write
 * the strings under the mutex, then set the done flag, then clear the busy flag. If no thread can
 * be created, the starter ends the job in place. check_asset grades one file by its SHA-1 on the
 * caller's thread.
 */
#include "window/workers.h"

#include <system_error>
#include <thread>

#include "core/pipeline.h"
#include "core/preflight.h"
#include "scan/scan.h"

namespace thv::builder {
namespace {

void search_worker(std::shared_ptr<Shared> shared, Paths paths, Assets given) {
  SearchOutcome s = search_assets(paths, given);
  {
    std::lock_guard lock(shared->mutex);
    shared->found = s.found;
    shared->seen = std::move(s.seen);
  }
  // scan_done is set before searching is cleared, so a reader that sees searching false also sees
  // scan_done true.
  shared->scan_done.store(true);
  shared->searching.store(false);
}

void build_worker(std::shared_ptr<Shared> shared, Paths paths, Assets assets) {
  const PreflightResult pre = preflight(paths, assets);
  if (!pre.ok) {
    std::lock_guard lock(shared->mutex);
    shared->error = pre.message;
    shared->remedy = pre.hint;
    shared->build_ok.store(false);
    shared->build_done.store(true);
    shared->building.store(false);
    return;
  }
  // The callback holds a plain pointer: the worker's own reference keeps the
  // record alive for as long as build() can call it.
  Shared* const s = shared.get();
  const ProgressFn on_progress = [s](const Progress& p) {
    std::lock_guard lock(s->mutex);
    s->progress = p;
  };
  std::string error_text;
  const bool ok = build(paths, assets, on_progress, error_text);
  {
    std::lock_guard lock(shared->mutex);
    // On success error keeps the empty value that start_build gave it.
    if (!ok) shared->error = error_text;
  }
  shared->build_ok.store(ok);
  shared->build_done.store(true);
  shared->building.store(false);
}

}  // namespace

std::shared_ptr<Shared> Shared::create() { return std::make_shared<Shared>(Key{}); }

void start_scan(Shared& shared, const Assets& assets) { start_scan(shared, Paths{}, assets); }

void start_scan(Shared& shared, const Paths& paths, const Assets& assets) {
  // These flags are set before the thread exists, so a caller polling right after return sees
  // searching true or scan_done true.
  shared.searching.store(true);
  shared.scan_done.store(false);
  try {
    // shared_from_this needs the record to already be owned by a shared_ptr, which Shared::create
    // ensures.
    std::thread(search_worker, shared.shared_from_this(), paths, assets).detach();
  } catch (const std::system_error&) {
    // No thread: end the search at once with what was known, so the window
    // does not wait for it forever.
    {
      std::lock_guard lock(shared.mutex);
      // The fallback returns the assets as passed in, so empty paths stay empty.
      shared.found = assets;
      shared.seen.clear();
    }
    shared.scan_done.store(true);
    shared.searching.store(false);
  }
}

void start_build(Shared& shared, const Paths& paths, const Assets& assets) {
  shared.building.store(true);
  shared.build_done.store(false);
  {
    std::lock_guard lock(shared.mutex);
    // Cleared before the worker starts so a new build never shows the previous build's messages.
    shared.error.clear();
    shared.remedy.clear();
  }
  try {
    std::thread(build_worker, shared.shared_from_this(), paths, assets).detach();
  } catch (const std::system_error&) {
    {
      std::lock_guard lock(shared.mutex);
      shared.error = "Could not start the build.";
    }
    shared.build_ok.store(false);
    shared.build_done.store(true);
    shared.building.store(false);
  }
}

AssetCheck check_asset(const std::string& path, const char* expected_sha1, const char* label) {
  if (path.empty()) return {false, std::string("No ") + label + " found."};
  std::string digest;
  if (verify_sha1(path, expected_sha1, digest)) return {true, "Verified."};
  // An empty digest is taken as a failure to read the file.
  if (digest.empty()) return {false, "Could not read that file."};
  return {false, "Wrong file - SHA-1 " + digest.substr(0, 16) + "..."};
}

}  // namespace thv::builder
