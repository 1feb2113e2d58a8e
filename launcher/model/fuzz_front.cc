// libFuzzer targets for what the launcher model reads from files: the ROM a
// user picks (header skipping and identity), the remembered-ROM file, and
// the shader preset folder's file names, and the network settings file. One source, one target per FUZZ_*
// definition.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/parts_internal.h"
#include "model/netplay/netplay_lobby.h"
#include "model/rom/program_folder.h"
#include "model/settings/shader_presets.h"
#include "tesselui/launcher_model.h"
#include "testing/fuzz_file.h"

using namespace tesselui;
namespace fs = std::filesystem;

namespace {
std::string ini_trim(const char* s) {
  std::string t = s;
  const size_t a = t.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return t.substr(a, t.find_last_not_of(" \t\r") - a + 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The program folder and the current folder are both the private folder:
  // remembered-ROM files and shader presets are looked up there.
  const std::string dir = fuzz::temp_dir() + "/";
  set_program_folder_for_testing(dir.c_str());
  if (chdir(fuzz::temp_dir().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_ROM_IDENTITY)
  // The first byte picks the console and which identities the game lists.
  if (size < 1) return 0;
  static const char* const kCodes[] = {"NES", "GBA", "SNES", "GB"};
  static const char* const kSha1[] = {"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
                                      "da39a3ee5e6b4b0d3255bfef95601890afd8070", "not hex at all, but forty chars long!!!",
                                      "da39a3ee5e6b4b0d3255bfef95601890afd807090"};
  static const uint8_t kSha256[32] = {0xe3, 0xb0, 0xc4, 0x42};
  RecompLauncherCGame game = {};
  game.platform_code = kCodes[data[0] & 3];
  game.has_rom_crc32 = (data[0] >> 2) & 1;
  game.rom_crc32 = 0;
  if (data[0] & 8) {
    game.rom_sha256 = kSha256;
    game.rom_sha256_count = 1;
  }
  game.rom_sha1 = kSha1;
  game.rom_sha1_count = (data[0] >> 4) & 3;
  game.rom_cache_name = "fuzz-rom.cfg";
  const std::string rom = fuzz::write_input("rom.bin", data + 1, size - 1);
  RecompLauncherCSettings settings = {};
  LauncherModel* m = launcher_model_create();
  if (!m) return 0;
  launcher_model_init(m, &settings, &game, rom.c_str());
  const char* verdict = launcher_model_rom_verdict(m);
  const int verified = launcher_model_rom_verified(m);
  if (!verdict || (verified != 0 && verified != 1)) std::abort();
  launcher_model_destroy(m);
#elif defined(FUZZ_REMEMBERED_ROM)
  // The file names a ROM on its first line; the named file may exist.
  fuzz::write_input("named.gba", reinterpret_cast<const uint8_t*>("rom"), 3);
  fuzz::write_input("rom.cfg", data, size);
  char out[1024];
  std::memset(out, 0x55, sizeof out);
  if (lm_try_cached_rom_name("rom.cfg", out) && !memchr(out, 0, sizeof out)) std::abort();
#elif defined(FUZZ_SHADER_PRESETS)
  // Each line of the input names one file under assets/shaders (a '/'
  // makes a sub-folder); the list is built and every entry matched back.
  const fs::path root = fs::path(fuzz::temp_dir()) / "assets" / "shaders";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int files = 0; start < text.size() && files < 16; ++files) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    start = end + 1;
    for (char& c : name)
      if (c == '\0') c = '_';
    if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos || name[0] == '/') continue;
    const fs::path file = root / name;
    fs::create_directories(file.parent_path(), ec);
    if (FILE* f = std::fopen(file.c_str(), "wb")) std::fclose(f);
  }
  reset_shader_presets_for_testing();
  refresh_shader_presets();
  for (const ShaderPresetEntry& e : g_shader_presets) {
    if (e.label.empty() && e.path.empty()) std::abort();
    if (!shader_path_matches(e.path, e.path)) std::abort();
  }
#elif defined(FUZZ_NETWORK_SETTINGS)
  // What the file gives survives a save and a second read unchanged (as
  // the model holds it: trimmed and cut to its fields).
  const NetworkSettings first = parse_network_settings(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string* v : {&first.lobby_url, &first.preferred_ip, &first.preferred_port})
    if (v->find('\n') != std::string::npos) std::abort();
  LauncherModel* m = launcher_model_create();
  if (!m) return 0;
  copy_text(m->np.lobby_url, sizeof m->np.lobby_url, first.lobby_url.c_str());
  copy_text(m->np.preferred_ip, sizeof m->np.preferred_ip, first.preferred_ip.c_str());
  copy_text(m->np.host_port, sizeof m->np.host_port, first.preferred_port.c_str());
  const NetworkSettings again = parse_network_settings(format_network_settings(m));
  const bool kept = again.lobby_url == ini_trim(m->np.lobby_url) && again.preferred_ip == ini_trim(m->np.preferred_ip) &&
                    again.preferred_port == ini_trim(m->np.host_port);
  launcher_model_destroy(m);
  if (!kept) std::abort();
#endif
  return 0;
}
