#include "core/staging.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> kAnywhere = {".git", "build", "flatpak-build", "release-stage",
                                                       "recomp_cache", "gba_bios.bin"};
constexpr std::array<std::string_view, 7> kAtRoot = {".github", ".idea", "bin", "roms",
                                                     "saves", "generated", "generated_bios"};

template <size_t N>
bool contains(const std::array<std::string_view, N>& table, const std::string& name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Calls visit(entry, rel) for every entry that is not excluded; excluded
// folders and the folders in `own` (the data folder and the work copy, when
// they lie inside the sources) are not entered. False when the walk cannot
// start.
template <typename Visit>
bool walk_sources(const fs::path& src, const std::vector<fs::path>& own, Visit visit) {
  std::error_code ec;
  // Permission is only waived for folders inside: an unreadable root is no
  // empty one.
  if (fs::directory_iterator(src, ec); ec) return false;
  fs::recursive_directory_iterator it(src, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;  // an error while moving on ends the walk early
    const fs::path rel = it->path().lexically_relative(src);
    if (rel.empty()) continue;
    std::error_code type_ec;
    const bool is_dir = it->is_directory(type_ec);
    const auto is_own = [&] {
      return std::any_of(own.begin(), own.end(), [&](const fs::path& p) {
        std::error_code eq_ec;
        return fs::equivalent(it->path(), p, eq_ec);
      });
    };
    if (excluded(rel) || (is_dir && is_own())) {
      if (is_dir) it.disable_recursion_pending();
      continue;
    }
    if (!is_dir) visit(*it, rel);
  }
  return true;
}

}  // namespace

bool excluded(const fs::path& rel) {
  const std::string name = rel.filename().string();
  if (contains(kAnywhere, name)) return true;
  if (name.starts_with("build-") || name.starts_with("cmake-build-")) return true;
  const std::string ext = rel.extension().string();
  if (ext == ".gba" || ext == ".agb" || ext == ".sav") return true;
  return !rel.has_parent_path() && contains(kAtRoot, name);
}

// The path in the system's own form: UTF-16 on Windows.
FILE* open_for_reading(const fs::path& p) {
#ifdef _WIN32
  return ::_wfopen(p.c_str(), L"rb");
#else
  return std::fopen(p.c_str(), "rb");
#endif
}

bool same_contents(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const auto size_a = fs::file_size(a, ec1);
  const auto size_b = fs::file_size(b, ec2);
  if (ec1 || ec2 || size_a != size_b) return false;
  File fa(open_for_reading(a));
  File fb(open_for_reading(b));
  if (!fa || !fb) return false;
  std::setvbuf(fa.get(), nullptr, _IONBF, 0);
  std::setvbuf(fb.get(), nullptr, _IONBF, 0);
  constexpr size_t kBlock = 65536;
  // Two blocks per thread, reused: staging compares thousands of files.
  thread_local std::unique_ptr<char[]> buf_a(new char[kBlock]), buf_b(new char[kBlock]);
  for (;;) {
    const size_t na = std::fread(buf_a.get(), 1, kBlock, fa.get());
    const size_t nb = std::fread(buf_b.get(), 1, kBlock, fb.get());
    if (na != nb || std::memcmp(buf_a.get(), buf_b.get(), na) != 0) return false;
    if (na < kBlock) return !std::ferror(fa.get()) && !std::ferror(fb.get());
  }
}

bool copy_sources(const Paths& paths, Reporter& reporter, Log& log, std::string& err) {
  const fs::path src = u8_path(paths.sources);
  const fs::path dst = u8_path(paths.work_src());
  std::error_code ec;
  fs::create_directories(dst, ec);

  // A data folder inside the sources (the ./Thornvale fallback started from
  // the sources folder) would otherwise copy the work copy into itself.
  const std::vector<fs::path> own = {u8_path(paths.data), dst};
  size_t total = 0;
  if (!walk_sources(src, own, [&](const fs::directory_entry&, const fs::path&) { ++total; })) {
    err = "Cannot read the bundled sources.";
    return false;
  }
  size_t done = 0;
  const bool listed = walk_sources(src, own, [&](const fs::directory_entry& entry, const fs::path& rel) {
    const fs::path target = dst / rel;
    std::error_code cec;
    fs::create_directories(target.parent_path(), cec);
    if (!cec && !same_contents(entry.path(), target)) {
      // MinGW's copy_file takes any two files for the same one (its status
      // carries no file ids) and will not overwrite: the old copy goes first.
      fs::remove(target, cec);
      if (!cec) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, cec);
    }
    if (cec) log.line("!! copy failed: " + entry.path().string() + " -> " + cec.message());
    ++done;
    if (done % 64 == 0 && total != 0) {
      reporter.progress.detail = std::to_string(done) + "/" + std::to_string(total) + " files";
      const float share = std::min(1.0f, static_cast<float>(done) / static_cast<float>(total));
      reporter.progress.fraction = reporter.lo + share * (reporter.hi - reporter.lo);
      reporter.deliver();
    }
  });
  if (!listed) {
    err = "Cannot read the bundled sources.";
    return false;
  }
  log.line("-- copied " + std::to_string(done) + " source files to " + dst.string());
  return true;
}

}  // namespace thv::builder
