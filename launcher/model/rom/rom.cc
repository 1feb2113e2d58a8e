// The user's ROM: selection, identity by CRC-32, SHA-256 and SHA-1, the
// remembered-ROM file, the patched copy in the cache and the MSU-1 copy.
// The user's own ROM and patch files are only ever read.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "common/digest_stream.h"
#include "common/file_io.h"
#include "common/ini_text.h"
#include "model/record.h"
#include "model/parts_internal.h"
#include "model/rom/program_folder.h"
#include "tesselui/digest.h"
#include "tesselui/patch.h"

namespace tesselui {
namespace {

// Remembered-ROM file name used when the game gives none; select_initial_rom also tries it as a
// fallback for games that name their own.
constexpr char kDefaultCacheName[] = "rom.cfg";

bool is_sep(char c) { return c == '/' || c == '\\'; }

// Text after the last slash or backslash, or the whole input when neither occurs;
// "roms/gba\\a.gba" gives "a.gba".
std::string_view file_name_part(std::string_view p) {
  size_t i = p.find_last_of("/\\");
  return i == std::string_view::npos ? p : p.substr(i + 1);
}

// A file that opens for reading; a folder does not count, although POSIX
// systems open folders for reading too.
bool readable(const char* path) {
  // Null or empty paths are refused before touching the file system.
  if (!path || !*path) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(tesselui::u8_path(path), ec)) return false;
  FILE* f = tesselui::open_file_utf8(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The file's size, or -1 when it cannot be opened or measured.
long file_size(const char* path) {
  // Stays -1 when the file does not open or the seek fails; a failing ftell also returns -1.
  long size = -1;
  if (FILE* f = tesselui::open_file_utf8(path, "rb")) {
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
  }
  return size;
}

// Forty hex digits plus the terminator fill hex.
std::string sha1_text(const uint8_t* data, size_t size) {
  uint8_t d[20];
  tesselui_sha1_compute(data, size, d);
  char hex[41];
  tesselui_sha1_hex(d, hex);
  return hex;
}

// An empty rom_cache_name counts as none and falls back to the default name.
const char* cache_name(const RecompLauncherCGame* g) {
  return (g && g->rom_cache_name && *g->rom_cache_name) ? g->rom_cache_name : kDefaultCacheName;
}

// A null game gives no identity; a hash list counts only with a positive count.
bool gives_crc(const RecompLauncherCGame* g) { return g && g->has_rom_crc32; }
bool gives_sha256(const RecompLauncherCGame* g) { return g && g->rom_sha256 && g->rom_sha256_count > 0; }
bool gives_sha1(const RecompLauncherCGame* g) { return g && g->rom_sha1 && g->rom_sha1_count > 0; }

// Every identity the game gives matched (vacuously true when it gives none).
bool identities_matched(const LauncherModel* m) {
  // The model's match flags are only meaningful after launcher_model_set_rom has reset them and
  // identify_file has run.
  const RecompLauncherCGame* g = m->game;
  return (!gives_crc(g) || m->rom.crc_match) && (!gives_sha256(g) || m->rom.sha256_match) &&
         (!gives_sha1(g) || m->rom.sha1_match);
}

// The program folder without its trailing separator.
std::string program_dir() {
  // Trailing separators are dropped but a lone "/" is kept: "/opt/app/" becomes "/opt/app".
  std::string f = program_folder();
  while (f.size() > 1 && is_sep(f.back())) f.pop_back();
  return f;
}

// Bytes of a copier's header in front of the ROM image.
size_t header_skip(const uint8_t* d, size_t size) {
  // size is the whole file's size. A file whose size is 512 past a multiple of 1024, such as
  // 1049088 bytes, skips a 512-byte header; a file starting with the NES\x1a signature skips 16
  // bytes whatever its size.
  if (size <= 16) return 0;
  const bool ines = std::memcmp(d, "NES\x1a", 4) == 0;
  if (size % 1024 == 512) return ines ? 16 : 512;
  return ines ? 16 : 0;
}

// The digests the game gives identities for. A digest the game lists nothing
// for could never match, so it is not computed: a game that names its ROM by
// SHA-1 alone starts without hashing the ROM three times.
struct Identity {
  // Each digest is wanted only when the game lists a value for it.
  explicit Identity(const RecompLauncherCGame* g)
      : want_crc(gives_crc(g)), want_sha256(gives_sha256(g)), want_sha1(gives_sha1(g)) {}
  bool wanted() const { return want_crc || want_sha256 || want_sha1; }
  void update(const uint8_t* data, size_t n) {
    if (want_crc) crc = crc32_update(crc, data, n);
    if (want_sha256) sha256.update(data, n);
    if (want_sha1) sha1.update(data, n);
  }
  void finish(LauncherModel* m) {
    const RecompLauncherCGame* g = m->game;
    // Left 0 when no CRC is wanted, even if the running value happens to equal rom_crc32.
    m->rom.crc_match = want_crc && crc == g->rom_crc32;
    if (want_sha256) {
      uint8_t d256[32];
      sha256.finish(d256);
      // Expected SHA-256 values are packed 32 bytes apiece, entry i at offset 32 * i; the loop
      // stops at the first match.
      for (int32_t i = 0; i < g->rom_sha256_count && !m->rom.sha256_match; ++i)
        m->rom.sha256_match = std::memcmp(g->rom_sha256 + 32 * static_cast<size_t>(i), d256, 32) == 0;
    }
    if (!want_sha1) return;
    uint8_t d1[20];
    sha1.finish(d1);
    // The hex text stays in the model even without a match; launcher_model_prepare_rom_patch names
    // its cache file with it.
    tesselui_sha1_hex(d1, m->rom.rom_sha1);
    for (int32_t i = 0; i < g->rom_sha1_count && !m->rom.sha1_match; ++i) {
      const char* e = g->rom_sha1[i];
      // A null entry or one not exactly 40 characters long never matches; the entry is lowered
      // before comparing.
      m->rom.sha1_match = e && std::strlen(e) == 40 && ini::to_lower(e) == m->rom.rom_sha1;
    }
  }
  const bool want_crc, want_sha256, want_sha1;
  // Running CRC, seeded with 0 and fed one piece at a time through crc32_update.
  uint32_t crc = 0;
  Sha256 sha256;
  Sha1 sha1;
};

// Streams the cartridge through one small buffer that stays in the cache:
// reading a large ROM whole into fresh memory cost more in page faults than
// the hashing itself. Returns the file's size, or -1 when it cannot be read
// to the end (the identities then stay unmatched).
long identify_file(LauncherModel* m, const char* path) {
  // Reads through a 256 KiB buffer; the size measured first must equal the bytes read before the
  // digests are accepted.
  FILE* f = tesselui::open_file_utf8(path, "rb");
  if (!f) return -1;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return -1;
  }
  Identity id(m->game);
  // Nothing to compare: the size is returned without reading, and the match flags stay as
  // launcher_model_set_rom cleared them.
  if (!id.wanted()) {
    std::fclose(f);
    return size;
  }
  constexpr size_t kPiece = 256 * 1024;
  // A failed allocation skips the loop, so whole is false and -1 is returned.
  std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[kPiece]);
  size_t total = 0, skip = 0;
  bool first = true;
  while (buf) {
    const size_t n = std::fread(buf.get(), 1, kPiece, f);
    if (n == 0) break;
    // The header is judged once, from the first piece and the whole file's size, and only when
    // that piece holds more than 16 bytes.
    if (first) skip = n > 16 ? header_skip(buf.get(), static_cast<size_t>(size)) : 0;
    // The skip is clamped to the piece so n - from cannot wrap around.
    const size_t from = first ? (skip < n ? skip : n) : 0;
    id.update(buf.get() + from, n - from);
    total += n;
    first = false;
  }
  // A read error, a failed allocation, or a file that changed size since it was measured leaves
  // finish uncalled and every match at 0.
  const bool whole = buf && !std::ferror(f) && total == static_cast<size_t>(size);
  std::fclose(f);
  if (!whole) return -1;
  id.finish(m);
  return size;
}

}  // namespace

// Takes the host's path when it names a readable file; otherwise tries the game's remembered name,
// then rom.cfg, then disc.cfg, skipping any whose file name equals one already tried. When none
// names a readable file, the host's path goes to launcher_model_set_rom as is, which marks it
// unopenable or none.
void select_initial_rom(LauncherModel* m, const char* host_rom) {
  char found[1024] = "";
  const char* pick = host_rom ? host_rom : "";
  if (!readable(pick)) {
    const char* name = cache_name(m->game);
    if (lm_try_cached_rom_name(name, found) ||
        (!lm_same_cache_name(name, kDefaultCacheName) && lm_try_cached_rom_name(kDefaultCacheName, found)) ||
        (!lm_same_cache_name(name, "disc.cfg") && lm_try_cached_rom_name("disc.cfg", found)))
      pick = found;
  }
  launcher_model_set_rom(m, pick);
}

void remember_rom(const LauncherModel* m) {
  // Nothing is remembered in the setup wizard, for a set of several discs, or on a console whose
  // media are discs.
  if (m->setup_wizard || m->disc_count > 1 || (m->console && m->console->media_discs)) return;
  // Only a selected, readable ROM whose listed identities all matched is remembered; a game
  // listing none passes vacuously.
  if (!m->rom.rom_path[0] || m->rom.rom_unopenable || !readable(m->rom.rom_path) || !identities_matched(m)) return;
  // Stored absolute so the line still names the file from either folder it is written to.
  const std::string path = absolute_file_path(m->rom.rom_path);
  // A line that would not fit the model's ROM path would come back cut.
  if (path.size() >= sizeof m->rom.rom_path) return;
  const std::string line = path + "\n";
  const char* name = cache_name(m->game);
  char target[1024];
  // Written under the name itself, relative to the working folder unless the name carries a
  // folder, then under the program folder; a failure at either is ignored.
  if (lm_cache_candidate_path(nullptr, name, target, sizeof target)) write_file_atomic(target, line);
  const std::string dir = program_dir();
  if (lm_cache_candidate_path(dir.c_str(), name, target, sizeof target)) write_file_atomic(target, line);
}

}  // namespace tesselui

using namespace tesselui;

// A name with a separator or a drive letter, or no folder, is taken as is; otherwise it becomes
// folder + "/" + name. Returns 0 when the result and its terminator need more than size bytes;
// folder "/opt/app" and "rom.cfg" give "/opt/app/rom.cfg".
int lm_cache_candidate_path(const char* folder, const char* name, char* out, size_t size) {
  if (!name || !*name || !out || size == 0) return 0;
  const size_t len = std::strlen(name);
  std::string r;
  if (std::strpbrk(name, "/\\") || (len > 2 && name[1] == ':') || !folder || !*folder)
    r = name;
  else
    r = std::string(folder) + "/" + name;
  if (r.empty() || r.size() + 1 > size) return 0;
  std::memcpy(out, r.c_str(), r.size() + 1);
  return 1;
}

// Only file-name parts are compared, ignoring case: "cfg/ROM.CFG" equals "rom.cfg". A null or
// empty side never equals anything.
bool lm_same_cache_name(const char* a, const char* b) {
  if (!a || !b || !*a || !*b) return false;
  return ini::iequals(file_name_part(a), file_name_part(b));
}

// Tries the name as given, then in the program folder. Only the first line is read, stripped of CR
// and LF, and it must name a readable file. out must hold 1024 bytes, the size of the longest line
// fgets can return here.
int lm_try_cached_rom_name(const char* name, char* out) {
  const std::string dir = program_dir();
  const char* folders[2] = {nullptr, dir.c_str()};
  // A null folder makes lm_cache_candidate_path use the name as is.
  for (const char* folder : folders) {
    char candidate[1024];
    if (!lm_cache_candidate_path(folder, name, candidate, sizeof candidate)) continue;
    FILE* f = tesselui::open_file_utf8(candidate, "rb");
    if (!f) continue;
    char line[1024];
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!got) continue;
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n')) line[--n] = '\0';
    // Empty or unreadable entries fall through to the next folder.
    if (n == 0 || !readable(line)) continue;
    std::memcpy(out, line, n + 1);
    return 1;
  }
  return 0;
}

// Fills out only on success. An empty file still gets a one-byte buffer with size 0, so data is
// never null after a true return.
bool lm_read_whole_file(const char* path, LmFile* out) {
  if (!path || !*path) return false;
  FILE* f = tesselui::open_file_utf8(path, "rb");
  if (!f) return false;
  bool ok = false;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
      const size_t n = static_cast<size_t>(size);
      // Not value-initialised: the read fills every byte.
      std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[n ? n : 1]);
      // A short read fails the call instead of returning a partial file.
      if (data && (n == 0 || std::fread(data.get(), 1, n, f) == n)) {
        out->data = std::move(data);
        out->size = n;
        ok = true;
      }
    }
  }
  std::fclose(f);
  return ok;
}

extern "C" {

// An .sbi path is never taken as the ROM. It is handed to the game's sbi_convert with the current
// ROM. Success selects the converted file through a recursive call; a failure, or no ROM or
// converter, leaves the ROM unchanged and only sets sbi_message.
void launcher_model_set_rom(LauncherModel* model, const char* path) {
  if (!model) return;
  LauncherModel* m = model;
  const std::string_view p = path ? path : "";
  // Case-insensitive suffix test; p.size() > 3 keeps substr within the string.
  if (p.size() > 3 && ini::iequals(p.substr(p.size() - 4), ".sbi")) {
    m->rom.sbi_message[0] = '\0';
    const RecompLauncherCGame* g = m->game;
    if (m->rom.rom_selected && g && g->sbi_convert) {
      char out[512] = "";
      char message[256] = "";
      const std::string sbi(p);
      const std::string rom = m->rom.rom_path;
      if (g->sbi_convert(g->callback_user_data, rom.c_str(), sbi.c_str(), out, sizeof out, message, sizeof message)) {
        // Both callback buffers are terminated here, however the converter filled them.
        out[sizeof out - 1] = '\0';
        launcher_model_set_rom(m, out);
      } else {
        message[sizeof message - 1] = '\0';
        copy_text(m->rom.sbi_message, sizeof m->rom.sbi_message, message);
      }
    } else {
      copy_text(m->rom.sbi_message, sizeof m->rom.sbi_message,
                "Select a supported disc first, then select its matching SBI file.");
    }
    return;
  }

  m->rom.sbi_message[0] = '\0';
  // copy_cut truncates. A path as long as the buffer or longer is marked unopenable, because the
  // cut text would name another file.
  ini::copy_cut(m->rom.rom_path, sizeof m->rom.rom_path, p);
  m->rom.rom_selected = m->rom.rom_path[0] != '\0';
  // A path cut to fit would name another file.
  m->rom.rom_unopenable = m->rom.rom_selected && (p.size() >= sizeof m->rom.rom_path || !readable(m->rom.rom_path));
  // Every derived value of the previous ROM is cleared before the new one is measured.
  m->rom.rom_sha1[0] = m->rom.patched_rom_path[0] = m->rom.patched_sha1[0] = '\0';
  m->rom.crc_match = m->rom.sha256_match = m->rom.sha1_match = 0;
  m->rom.rom_size_label[0] = '\0';
  if (m->rom.rom_selected)
    ini::copy_cut(m->rom.rom_name, sizeof m->rom.rom_name, file_name_part(m->rom.rom_path));
  else
    copy_text(m->rom.rom_name, sizeof m->rom.rom_name, "(none)");

  const bool discs = m->console && m->console->media_discs;
  if (m->rom.rom_selected && !m->rom.rom_unopenable) {
    // Discs are identified by the disc setup; cartridges are read whole.
    const long read = discs ? -1 : identify_file(m, m->rom.rom_path);
    // Discs skip identify_file, as does a failed read; file_size still gives the label, and a size
    // of 0 or less leaves it empty.
    const long size = read >= 0 ? read : file_size(m->rom.rom_path);
    // A 4194304-byte file gives "4.00 MB (32 Mbit)": 4194304 / 1048576 and 4194304 / 131072.
    if (size > 0)
      std::snprintf(m->rom.rom_size_label, sizeof m->rom.rom_size_label, "%.2f MB (%ld Mbit)", size / 1048576.0,
                    size / 131072);
  }
  if (m->rom.rom_selected && discs) {
    // On a disc console the selected file becomes the only disc.
    m->disc_count = 1;
    copy_text(m->disc_paths[0], sizeof m->disc_paths[0], m->rom.rom_path);
  }
  // "--" stands in for any ROM whose size could not be measured.
  if (!m->rom.rom_size_label[0]) copy_text(m->rom.rom_size_label, sizeof m->rom.rom_size_label, "--");

  const RecompLauncherCGame* g = m->game;
  // The MSU-1 offer needs a CRC match, so it never appears for games without a CRC; once
  // msu1_applied is set nothing here clears it, so the offer does not return.
  m->rom.msu1_pending = g && g->offer_msu1_patch && g->msu1_patch_path && *g->msu1_patch_path && m->rom.rom_selected &&
                    m->rom.crc_match && !m->rom.msu1_applied;
}

const char* launcher_model_rom_path(const LauncherModel* model) { return model ? model->rom.rom_path : ""; }

const char* launcher_model_effective_rom_path(const LauncherModel* model) {
  if (!model) return "";
  // The patched copy, once prepared, takes the place of the user's ROM.
  return model->rom.patched_rom_path[0] ? model->rom.patched_rom_path : model->rom.rom_path;
}

int launcher_model_rom_verified(const LauncherModel* model) {
  if (!model || !model->rom.rom_selected) return 0;
  const RecompLauncherCGame* g = model->game;
  // A game that lists no identity gives 0 here, although remember_rom treats it as matched.
  if (!gives_crc(g) && !gives_sha256(g) && !gives_sha1(g)) return 0;
  return identities_matched(model) ? 1 : 0;
}

const char* launcher_model_rom_verdict(const LauncherModel* model) {
  // Static buffer: each call overwrites the text returned by the one before.
  static char text[160];
  const RecompLauncherCGame* g = model ? model->game : nullptr;
  const char* noun = (g && g->media_noun && *g->media_noun) ? g->media_noun : "ROM";
  if (!model || !model->rom.rom_selected)
    std::snprintf(text, sizeof text, "No %s loaded", noun);
  else if (model->rom.rom_unopenable)
    std::snprintf(text, sizeof text, "%s cannot be opened", noun);
  else
    std::snprintf(text, sizeof text, launcher_model_rom_verified(model) ? "%s verified" : "%s not recognized", noun);
  return text;
}

void launcher_model_set_rom_patch(LauncherModel* model, const char* patch_path) {
  if (!model || !model->game || !model->game->offer_rom_patch) return;
  // A non-empty path enables the patch; the prepared copy is dropped so
  // launcher_model_prepare_rom_patch must run again.
  copy_text(model->settings.rom_patch_path, sizeof model->settings.rom_patch_path, patch_path);
  model->settings.rom_patch_enabled = model->settings.rom_patch_path[0] != '\0';
  model->rom.patched_rom_path[0] = model->rom.patched_sha1[0] = model->rom.patch_status[0] = '\0';
}

void launcher_model_clear_rom_patch(LauncherModel* model) {
  if (!model) return;
  RecompLauncherCSettings& s = model->settings;
  s.rom_patch_enabled = 0;
  // Clears the remembered source and patched digests as well, not just the path.
  s.rom_patch_path[0] = s.rom_patch_source[0] = s.patched_rom_sha1[0] = s.patched_rom_crc32[0] = '\0';
  model->rom.patched_rom_path[0] = model->rom.patched_sha1[0] = model->rom.patch_status[0] = '\0';
}

void launcher_model_toggle_rom_patch(LauncherModel* model) {
  if (!model || !model->game || !model->game->offer_rom_patch) return;
  // Without a patch file the toggle only reports and forces the patch off.
  if (!model->settings.rom_patch_path[0]) {
    copy_text(model->rom.patch_status, sizeof model->rom.patch_status, "Select a patch file first.");
    model->settings.rom_patch_enabled = 0;
    return;
  }
  // Any earlier prepared copy is dropped whichever way the toggle goes.
  model->rom.patched_rom_path[0] = model->rom.patched_sha1[0] = '\0';
  model->settings.rom_patch_enabled = !model->settings.rom_patch_enabled;
}

int launcher_model_prepare_rom_patch(LauncherModel* model) {
  if (!model) return 0;
  LauncherModel* m = model;
  RecompLauncherCSettings& s = m->settings;
  const RecompLauncherCGame* g = m->game;
  auto fail = [m](const char* why) {
    copy_text(m->rom.patch_status, sizeof m->rom.patch_status, why);
    return 0;
  };
  // With patching off or not offered, success is 1 and the plain ROM is recorded as the source
  // with the patched digests cleared.
  if (!g || !g->offer_rom_patch || !s.rom_patch_enabled) {
    m->rom.patched_rom_path[0] = m->rom.patched_sha1[0] = '\0';
    copy_text(s.rom_patch_source, sizeof s.rom_patch_source, m->rom.rom_path);
    s.patched_rom_sha1[0] = s.patched_rom_crc32[0] = '\0';
    return 1;
  }
  // rom_sha1 is filled only when the game lists SHA-1 identities, so a ROM verified by CRC or
  // SHA-256 alone is refused here.
  if (!launcher_model_rom_verified(m) || !m->rom.rom_sha1[0])
    return fail("The source ROM must verify before applying a patch.");
  // This check also ensures patch_cache_dir is non-empty, which the folder.back() call below
  // relies on.
  if (!s.rom_patch_path[0] || !g->patch_cache_dir || !*g->patch_cache_dir)
    return fail("Patch file or cache directory is unavailable.");
  LmFile rom, patch;
  if (!lm_read_whole_file(m->rom.rom_path, &rom) || !lm_read_whole_file(s.rom_patch_path, &patch))
    return fail("Could not read the source ROM or patch file.");
  uint8_t* image = nullptr;
  uint64_t image_size = 0;
  // Any failure reported by rom_patch_apply gets this one message.
  if (!rom_patch_apply(rom.data.get(), rom.size, patch.data.get(), patch.size, &image, &image_size))
    return fail("Patch rejected: wrong source, invalid data, or checksum failure.");
  // owned releases the image with std::free on every return below.
  std::unique_ptr<uint8_t, decltype(&std::free)> owned(image, &std::free);
  const size_t n = static_cast<size_t>(image_size);
  const std::string patch_sha1 = sha1_text(patch.data.get(), patch.size);
  const std::string image_sha1 = sha1_text(image, n);
  // Checked only when the game names an expected result.
  if (g->patched_rom_sha1 && *g->patched_rom_sha1 && image_sha1 != g->patched_rom_sha1)
    return fail("This executable was built for a different patch release.");
  char crc[9];
  // Eight hex digits and the terminator fill crc.
  std::snprintf(crc, sizeof crc, "%08x", tesselui_crc32_compute(image, n));

  const std::string_view folder = g->patch_cache_dir;
  const std::string_view name = file_name_part(m->rom.rom_path);
  const size_t dot = name.rfind('.');
  std::string ext = ".rom";
  // The ROM's extension is kept when it is shorter than 13 characters with its dot, so "game.sfc"
  // keeps ".sfc"; no dot or a longer one gives ".rom".
  if (dot != std::string_view::npos && name.size() - dot < 13) ext = std::string(name.substr(dot));
  std::string cache(folder);
  // folder is non-empty here, ensured by the check on patch_cache_dir above.
  if (!is_sep(folder.back())) cache += '/';
  // The name "<rom sha1>-<patch sha1>.sfc" ties the cached copy to this exact ROM and patch pair.
  cache += std::string(m->rom.rom_sha1) + "-" + patch_sha1 + ext;
  // Paths of 512 characters or more are refused rather than cut.
  if (cache.size() >= 512) return fail("The patched-ROM cache path is too long.");
  // Crash-safe: a temporary file renamed over the old copy, which stays
  // as it was when anything fails.
  if (!write_file_atomic(cache.c_str(), std::string_view(reinterpret_cast<const char*>(image), n)))
    return fail("Could not write the patched-ROM cache.");

  // The results are recorded only after the cache file is written.
  copy_text(m->rom.patched_rom_path, sizeof m->rom.patched_rom_path, cache.c_str());
  copy_text(m->rom.patched_sha1, sizeof m->rom.patched_sha1, image_sha1.c_str());
  copy_text(s.rom_patch_source, sizeof s.rom_patch_source, m->rom.rom_path);
  copy_text(s.patched_rom_sha1, sizeof s.patched_rom_sha1, image_sha1.c_str());
  copy_text(s.patched_rom_crc32, sizeof s.patched_rom_crc32, crc);
  copy_text(m->rom.patch_status, sizeof m->rom.patch_status, "Patch prepared and checksum-verified.");
  return 1;
}

const char* launcher_model_patch_status(const LauncherModel* model) { return model ? model->rom.patch_status : ""; }

// The game's own prompt wins when non-empty.
const char* launcher_model_msu1_prompt(const LauncherModel* model) {
  const RecompLauncherCGame* g = model ? model->game : nullptr;
  if (g && g->msu1_patch_prompt && *g->msu1_patch_prompt) return g->msu1_patch_prompt;
  return "An MSU-1 patch exists for this game. Patch a copy beside your ROM (the original is never modified)?";
}

// Patches the ROM with the game's IPS file and writes the copy beside it with ".msu1" before the
// extension: "/r/game.sfc" gives "/r/game.msu1.sfc", "/r/game" gives "/r/game.msu1". On success
// the copy becomes the selected ROM; any failure leaves the model unchanged.
void launcher_model_apply_msu1_patch(LauncherModel* model) {
  if (!model || !model->rom.msu1_pending || !model->rom.rom_selected) return;
  const RecompLauncherCGame* g = model->game;
  if (!g || !g->msu1_patch_path || !*g->msu1_patch_path) return;
  LmFile rom, patch;
  if (!lm_read_whole_file(model->rom.rom_path, &rom) || !lm_read_whole_file(g->msu1_patch_path, &patch)) return;
  uint8_t* image = nullptr;
  uint64_t image_size = 0;
  if (!ips_apply(rom.data.get(), rom.size, patch.data.get(), patch.size, &image, &image_size)) {
    std::fprintf(stderr, "launcher: IPS patch failed (%s)\n", g->msu1_patch_path);
    return;
  }
  std::unique_ptr<uint8_t, decltype(&std::free)> owned(image, &std::free);
  const std::string_view rom_path = model->rom.rom_path;
  const size_t sep = rom_path.find_last_of("/\\");
  const size_t name_at = sep == std::string_view::npos ? 0 : sep + 1;
  const std::string_view name = rom_path.substr(name_at);
  const size_t dot = name.rfind('.');
  std::string out(rom_path.substr(0, name_at));
  out += name.substr(0, dot == std::string_view::npos ? name.size() : dot);
  out += ".msu1";
  if (dot != std::string_view::npos) out += name.substr(dot);
  // The output path is cut to 599 characters.
  if (out.size() > 599) out.resize(599);
  if (!write_file_atomic(out.c_str(),
                         std::string_view(reinterpret_cast<const char*>(image), static_cast<size_t>(image_size)))) {
    std::fprintf(stderr, "launcher: cannot write %s\n", out.c_str());
    return;
  }
  std::fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", out.c_str());
  // Set before the copy is selected, so launcher_model_set_rom does not raise the MSU-1 offer
  // again.
  model->rom.msu1_applied = 1;
  launcher_model_set_rom(model, out.c_str());
}

// Declining counts as applied, so no later ROM choice raises the offer again.
void launcher_model_skip_msu1_patch(LauncherModel* model) {
  if (!model || !model->rom.msu1_pending) return;
  model->rom.msu1_pending = 0;
  model->rom.msu1_applied = 1;
}

}  // extern "C"
