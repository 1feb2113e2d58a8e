// Runs one of the project's file writers on a file, once or over and over,
// so a test can kill it with SIGKILL at any moment of a write.
//   crash_writer WRITER PATH once VARIANT   one write of content VARIANT (0 or 1)
//   crash_writer WRITER PATH loop           prints "ready", then writes 1, 0, 1, ... until killed
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/stamp.h"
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
using Writer = std::function<void(const std::string& path, int variant)>;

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

const std::map<std::string, Writer>& writers() {
  static const std::map<std::string, Writer> table = {
      {"settings",
       [](const std::string& p, int v) { launcher_ini_kv_write(p.c_str(), "Video", "WindowScale", v ? "3" : "2"); }},
      {"keybinds",
       [](const std::string& p, int v) {
         tesselui_keybinds_init(p.c_str());
         tesselui_keybinds_set_button(0, 0, key(v));
         tesselui_keybinds_save();
       }},
      {"psx", [](const std::string& p, int v) { tui_psx_binds_set(p.c_str(), 0, 0, key(v)); }},
      {"nes", [](const std::string& p, int v) { tui_nes_binds_set(p.c_str(), 0, 0, key(v)); }},
      {"n64", [](const std::string& p, int v) { tui_n64_binds_set(p.c_str(), 0, 0, 0, TUI_N64_SRC_KEY, key(v)); }},
      {"genesis", [](const std::string& p, int v) { tui_genesis_binds_set_key(p.c_str(), 0, 0, key(v)); }},
      {"gb", [](const std::string& p, int v) { tui_gb_binds_set(p.c_str(), 0, key(v)); }},
      {"pad",
       [](const std::string& p, int v) {
         tui_psx_pad_binds_set(p.c_str(), "030000005e0400008e02000014010000", 0, TUI_PAD_SOURCE_BUTTON, v ? 1 : 2, 0);
       }},
      {"moderation",
       [](const std::string& p, int v) {
         recomp_moderation_load(fs::path(p).parent_path().c_str());
         recomp_moderation_set("76561198000000001", "Player", v ? RECOMP_MODERATION_BLOCKED : RECOMP_MODERATION_IGNORED);
       }},
      // Always the same image: the file goes from whatever it held to a blank card.
      {"memcard", [](const std::string& p, int) { tesselui_memcard_format_file(p.c_str()); }},
      {"stamp", write_stamp},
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
    it->second(path, std::atoi(argv[4]));
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (unsigned i = 1;; ++i) it->second(path, static_cast<int>(i & 1));
}
