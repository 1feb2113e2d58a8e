// Runs one of the project's file writers on a file, once or over and over,
// so a test can kill it with SIGKILL at any moment of a write.
//   crash_writer WRITER PATH once VARIANT   one write of content VARIANT (0 or 1); its last line
//                                           is "MICROSECONDS FILE": how long the write took (the
//                                           program's start left out) and the file written (PATH
//                                           unless the writer names it)
//   crash_writer WRITER PATH loop           prints "ready", then writes 1, 0, 1, ... until killed
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/ini_text.h"
#include "core/stamp.h"
#include "entry/window_size.h"
#include "model/record.h"
#include "model/netplay/netplay_lobby.h"
#include "tesselui/digest.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/memcard.h"
#include "tesselui/moderation.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"

namespace {

namespace fs = std::filesystem;
// Returns the file it wrote: path, unless the writer's code names the file.
using Writer = std::function<std::string(const std::string& path, int variant)>;

// Wraps a writer of exactly the file at path.
Writer at_path(std::function<void(const std::string&, int)> write) {
  return [write](const std::string& path, int variant) {
    write(path, variant);
    return path;
  };
}

// Two scancodes the binding writers accept (A and B).
int key(int variant) { return variant ? 5 : 4; }

void write_stamp(const std::string& path, int variant) {
  thv::builder::Paths paths;
  paths.data = fs::path(path).parent_path().string();
  // Two small stand-in files; the stamp's path lines tell the variants apart.
  const std::string inputs = paths.data + "/inputs";
  fs::create_directories(inputs);
  for (const char* name : {"rom0.gba", "rom1.gba", "bios.bin"}) {
    const std::string p = inputs + "/" + name;
    if (!fs::exists(p)) {
      std::FILE* f = std::fopen(p.c_str(), "wb");
      std::fputs(name, f);
      std::fclose(f);
    }
  }
  thv::builder::stamp_write(paths, {inputs + (variant ? "/rom1.gba" : "/rom0.gba"), inputs + "/bios.bin"});
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A cartridge of a few MiB, so that kills land while the copy is written,
// and the SHA-1 text the game accepts for it.
struct SyntheticRom {
  std::string bytes;
  char sha1[41];
};

const SyntheticRom& synthetic_rom() {
  static const SyntheticRom rom = [] {
    SyntheticRom r;
    r.bytes.resize(4u << 20);
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (size_t i = 0; i < r.bytes.size(); i += 8) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      std::memcpy(&r.bytes[i], &x, 8);
    }
    uint8_t digest[20];
    tesselui_sha1_compute(r.bytes.data(), r.bytes.size(), digest);
    tesselui_sha1_hex(digest, r.sha1);
    return r;
  }();
  return rom;
}

// The model's PLAY with a ROM patch enabled: the patched copy goes into the
// cache folder, the folder of path. The cache file is named by the ROM's
// and the patch's digests, so one name only ever gets one content: both
// variants write the same copy.
std::string write_rom_cache(const std::string& path, int) {
  const fs::path cache = fs::path(path).parent_path();
  const fs::path inputs = cache.parent_path() / "inputs";
  fs::create_directories(cache);
  fs::create_directories(inputs);
  const SyntheticRom& rom = synthetic_rom();
  const std::string rom_path = (inputs / "Game.gba").string();
  const std::string patch_path = (inputs / "fix.ips").string();
  std::error_code ec;
  if (fs::file_size(rom_path, ec) != rom.bytes.size()) write_bytes(rom_path, rom.bytes);
  // An IPS patch of one record: three bytes at 0x100.
  if (!fs::exists(patch_path)) write_bytes(patch_path, std::string("PATCH\0\1\0\0\3ips", 13) + "EOF");

  const char* accepted[] = {rom.sha1};
  RecompLauncherCGame game{};
  game.system_name = "GAME BOY ADVANCE";
  game.platform_code = "gba";
  game.rom_sha1 = accepted;
  game.rom_sha1_count = 1;
  game.offer_rom_patch = 1;
  const std::string cache_dir = cache.string();
  game.patch_cache_dir = cache_dir.c_str();
  RecompLauncherCSettings settings{};
  static LauncherModel model;
  launcher_model_init(&model, &settings, &game, rom_path.c_str());
  launcher_model_set_rom_patch(&model, patch_path.c_str());
  if (!launcher_model_prepare_rom_patch(&model)) {
    std::fprintf(stderr, "%s\n", model.rom.patch_status);
    std::exit(1);
  }
  return launcher_model_effective_rom_path(&model);
}

// What the netplay dialogs write: "saves/netplay/network settings" under
// the current folder, which path ends in.
void write_network_settings(const std::string& path, int variant) {
  const fs::path base = fs::path(path).parent_path().parent_path().parent_path();
  if (::chdir(base.c_str()) != 0) std::exit(1);
  static LauncherModel model;
  launcher_model_init(&model, nullptr, nullptr, nullptr);
  tesselui::ini::copy_cut(model.np.lobby_url, sizeof model.np.lobby_url, variant ? "https://lobby.example.net/v2" : "");
  tesselui::ini::copy_cut(model.np.host_ip, sizeof model.np.host_ip, "192.168.1.20");
  tesselui::ini::copy_cut(model.np.preferred_ip, sizeof model.np.preferred_ip, variant ? "10.0.0.7" : "");
  tesselui::ini::copy_cut(model.np.host_port, sizeof model.np.host_port, variant ? "7790" : "7777");
  launcher_model_np_write_network_settings(&model);
}

const std::map<std::string, Writer>& writers() {
  static const std::map<std::string, Writer> table = {
      {"settings", at_path([](const std::string& p, int v) {
         launcher_ini_kv_write(p.c_str(), "Video", "WindowScale", v ? "3" : "2");
       })},
      {"keybinds", at_path([](const std::string& p, int v) {
         tesselui_keybinds_init(p.c_str());
         tesselui_keybinds_set_button(0, 0, key(v));
         tesselui_keybinds_save();
       })},
      {"psx", at_path([](const std::string& p, int v) { tui_psx_binds_set(p.c_str(), 0, 0, key(v)); })},
      {"nes", at_path([](const std::string& p, int v) { tui_nes_binds_set(p.c_str(), 0, 0, key(v)); })},
      {"n64", at_path([](const std::string& p, int v) {
         tui_n64_binds_set(p.c_str(), 0, 0, 0, TUI_N64_SRC_KEY, key(v));
       })},
      {"genesis", at_path([](const std::string& p, int v) { tui_genesis_binds_set_key(p.c_str(), 0, 0, key(v)); })},
      {"gb", at_path([](const std::string& p, int v) { tui_gb_binds_set(p.c_str(), 0, key(v)); })},
      {"pad", at_path([](const std::string& p, int v) {
         tui_psx_pad_binds_set(p.c_str(), "030000005e0400008e02000014010000", 0, TUI_PAD_SOURCE_BUTTON, v ? 1 : 2, 0);
       })},
      {"moderation", at_path([](const std::string& p, int v) {
         recomp_moderation_load(fs::path(p).parent_path().c_str());
         recomp_moderation_set("76561198000000001", "Player", v ? RECOMP_MODERATION_BLOCKED : RECOMP_MODERATION_IGNORED);
       })},
      // Always the same image: the file goes from whatever it held to a blank card.
      {"memcard", at_path([](const std::string& p, int) { tesselui_memcard_format_file(p.c_str()); })},
      {"stamp", at_path(write_stamp)},
      {"window_size", at_path([](const std::string& p, int v) {
         tesselui::write_window_size(p, v ? 1280 : 1100, v ? 720 : 880);
       })},
      {"rom_cache", write_rom_cache},
      {"network", at_path(write_network_settings)},
  };
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: crash_writer WRITER PATH once VARIANT | loop\n");
    return 2;
  }
  auto it = writers().find(argv[1]);
  if (it == writers().end()) {
    if (std::strcmp(argv[1], "list") == 0) return 0;
    std::fprintf(stderr, "unknown writer %s\n", argv[1]);
    return 2;
  }
  const std::string path = argv[2];
  if (std::strcmp(argv[3], "once") == 0 && argc > 4) {
    const auto start = std::chrono::steady_clock::now();
    const std::string file = it->second(path, std::atoi(argv[4]));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%lld %s\n", static_cast<long long>(took.count()), file.c_str());
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  // The test stops reading after "ready": a writer's own diagnostics
  // (the keyboard bindings print a line per load and write) would end the
  // loop by SIGPIPE before its first write.
  const int null_fd = ::open("/dev/null", O_WRONLY);
  if (null_fd < 0 || ::dup2(null_fd, 1) < 0) return 1;
  ::close(null_fd);
  for (unsigned i = 1;; ++i) it->second(path, static_cast<int>(i & 1));
}
