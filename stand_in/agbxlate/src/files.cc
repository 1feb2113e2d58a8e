/*
 * Reads and writes whole files for the recompiler. regular_file_size checks that a path is a
 * regular file and measures it. read_file uses that size both as the cap and as the exact byte
 * count it expects. write_if_changed first compares the current content through read_file, then
 * replaces the file through a hidden sibling and a rename. Every failure comes back as false or
 * kFailed, with a readable reason in err.
 */
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace agbx {
namespace fs = std::filesystem;

namespace {

// Message for an errno value through the generic category, so errno failures and std::error_code
// failures put the same kind of text in err.
std::string errno_text(int e) { return std::generic_category().message(e); }

}  // namespace

bool regular_file_size(const std::string& path, std::uintmax_t& size, std::string& err) {
  std::error_code ec;
  const fs::file_status st = fs::status(fs::path(path), ec);
  if (ec) {
    err = ec.message();
    return false;
  }
  // A missing path can come back as not_found instead of through ec; it gets the ENOENT text.
  if (st.type() == fs::file_type::not_found) {
    err = errno_text(ENOENT);
    return false;
  }
  if (st.type() != fs::file_type::regular) {
    err = "not a regular file";
    return false;
  }
  // Reached only after the type check, so size is set only for regular files.
  size = fs::file_size(fs::path(path), ec);
  if (ec) {
    err = ec.message();
    return false;
  }
  return true;
}

bool read_file(const std::string& path, std::uintmax_t max_size, std::string& out, std::string& err) {
  std::uintmax_t size = 0;
  if (!regular_file_size(path, size, err)) return false;
  // The size is known before the open, so an oversized file is refused without reading any of it.
  if (size > max_size) {
    err = "the file is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    err = errno_text(errno);
    return false;
  }
  // The buffer is sized from the earlier measurement. An empty file skips fread and succeeds with
  // an empty out.
  out.assign(static_cast<size_t>(size), '\0');
  const size_t got = size ? std::fread(out.data(), 1, out.size(), f) : 0;
  const bool failed = std::ferror(f) != 0;
  // errno is saved before fclose, which can change it.
  const int read_errno = errno;
  std::fclose(f);
  if (failed) {
    err = errno_text(read_errno);
    return false;
  }
  // A file that shrank while we read it is not the file we measured.
  if (got != out.size()) {
    err = "the file changed while it was read";
    return false;
  }
  return true;
}

WriteResult write_if_changed(const std::string& path, const std::string& text, std::string& err) {
  std::string existing, ignored;
  // The current text's length is the cap, so a longer existing file fails the read and is
  // rewritten. The reason is dropped because any read failure just means the file must be written.
  if (read_file(path, text.size(), existing, ignored) && existing == text) return WriteResult::kUnchanged;

  const fs::path target(path);
  // A hidden name outside the *.cc pattern, so a leftover is never compiled.
  std::string tmp_name = ".";
  tmp_name += target.filename().string();
  tmp_name += ".tmp";
  // For out/rom_unit_07.cc the temporary is out/.rom_unit_07.cc.tmp, in the same folder as the
  // target.
  const fs::path tmp = target.parent_path() / tmp_name;
  std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
  if (!f) {
    err = errno_text(errno);
    return WriteResult::kFailed;
  }
  const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int write_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed) {
    // If fwrite succeeded, the failure came from fclose and the current errno is used; otherwise
    // the errno saved after fwrite.
    err = errno_text(wrote ? errno : write_errno);
    std::error_code ec;
    fs::remove(tmp, ec);
    return WriteResult::kFailed;
  }
  std::error_code ec;
  // The rename replaces any existing target. On failure the temporary is removed so no hidden file
  // is left behind.
  fs::rename(tmp, target, ec);
  if (ec) {
    err = ec.message();
    fs::remove(tmp, ec);
    return WriteResult::kFailed;
  }
  return WriteResult::kWritten;
}

}  // namespace agbx
