#include "core/stamp.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/digest_stream.h"
#include "common/file_io.h"
#include "core/game_spec.h"
#include "tesselui/digest.h"

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whole file as text; false when it cannot be opened. CR LF becomes LF, as
// text mode reads it on Windows.
bool read_text(const std::string& path, std::string& out) {
  File f(tesselui::open_file_utf8(path.c_str(), "rb"));
  if (!f) return false;
  out.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, n);
  if (std::ferror(f.get())) return false;
  std::string text;
  text.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    text += out[i];
  }
  out.swap(text);
  return true;
}

}  // namespace

bool verify_sha1(const std::string& path, const char* expected, std::string& out_hex) {
  out_hex.clear();
  File f(tesselui::open_file_utf8(path.c_str(), "rb"));
  if (!f) return false;
  // Hashed piece by piece through a buffer that stays in cache: the digest
  // is the same as over the whole file, without faulting in 32 MiB of heap.
  std::setvbuf(f.get(), nullptr, _IONBF, 0);
  constexpr size_t kChunk = 256 * 1024;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[kChunk]);
  tesselui::Sha1 sha;
  size_t total = 0;
  for (;;) {
    const size_t n = std::fread(buf.get(), 1, kChunk, f.get());
    if (n > 0) {
      sha.update(buf.get(), n);
      total += n;
    }
    if (n < kChunk) break;
  }
  // A read error (a folder, a failing disk) counts as unreadable.
  if (std::ferror(f.get()) || total == 0) return false;
  uint8_t digest[20];
  sha.finish(digest);
  char hex[41];
  tesselui_sha1_hex(digest, hex);
  out_hex = hex;
  return expected != nullptr && out_hex == expected;
}

std::string stamp_expected(const Assets& assets) {
  std::string rom, bios;
  verify_sha1(assets.rom, nullptr, rom);
  verify_sha1(assets.bios, nullptr, bios);
  return std::string("version=") + game_spec().app_version + "\nrom=" + rom + "\nbios=" + bios + "\n";
}

void stamp_write(const Paths& paths, const Assets& assets) {
  std::error_code ec;
  fs::create_directories(u8_path(paths.data), ec);
  // Recorded absolute: a later start may run from any folder.
  const std::string text = stamp_expected(assets) + "rom_path=" + absolute_path(assets.rom) +
                           "\nbios_path=" + absolute_path(assets.bios) + "\n";
  // Replaced whole through a temporary, so a crash never leaves a
  // half-written stamp behind.
  tesselui::write_file_atomic(paths.stamp_file().c_str(), text);
}

bool stamp_ok(const Paths& paths, const Assets& assets) {
  std::string text;
  if (!read_text(paths.stamp_file(), text)) return false;
  return text.starts_with(stamp_expected(assets));
}

bool stamp_read_assets(const Paths& paths, Assets& assets) {
  std::string text;
  if (!read_text(paths.stamp_file(), text)) return false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const char* ws = " \t\r\n";
    std::string value = line.substr(eq + 1);
    const size_t first = value.find_first_not_of(ws);
    value = first == std::string::npos ? std::string() : value.substr(first, value.find_last_not_of(ws) - first + 1);
    if (key == "rom_path")
      assets.rom = value;
    else if (key == "bios_path")
      assets.bios = value;
  }
  return !assets.rom.empty() && !assets.bios.empty() && path_exists(assets.rom) && path_exists(assets.bios);
}

bool ready_to_play(const Paths& paths, const Assets& assets) {
  if (!path_exists(paths.game_binary())) return false;
  return stamp_ok(paths, assets);
}

void fill_from_stamp(const Paths& paths, Assets& assets) {
  if (!assets.rom.empty() && !assets.bios.empty()) return;
  Assets recorded;
  if (!stamp_read_assets(paths, recorded)) return;
  if (assets.rom.empty()) assets.rom = recorded.rom;
  if (assets.bios.empty()) assets.bios = recorded.bios;
}

}  // namespace thv::builder
