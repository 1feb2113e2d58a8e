// libFuzzer targets for the binding file readers (and the writers that run
// on the files they read). One source, one target per FUZZ_* definition.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "input/console_binds_internal.h"
#include "input/keybinds_internal.h"
#include "input/launcher_binds_internal.h"
#include "input/pad_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"
#include "testing/fuzz_file.h"

using namespace tesselui;

// Runs once before any input. It sends standard output to /dev/null; if that reopen fails, the
// fuzzer still starts with output as it was.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The keyboard module reports each load on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

// Compiled once per FUZZ_* define. Each branch writes the input bytes to a file, resets the module
// so no earlier input carries over, and loads that file. It then calls getters and a setter so the
// writer also runs on what was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_PAD_BINDS)
  if (size < 1) return 0;
  // The first byte picks one of three pad layouts via data[0] % 3, and the remaining size - 1
  // bytes become the file.
  const PadSpec* specs[3] = {&kPsxPadSpec, &kSnesPadSpec, &kN64PadSpec};
  const PadSpec* spec = specs[data[0] % 3];
  std::string path = fuzz::write_input("input.ini", data + 1, size - 1);
  tui_pad_binds_reset_for_testing();
  tui_pad_binds_init(spec, path.c_str());
  int n = tui_pad_binds_known_count(spec, path.c_str());
  char guid[40], name[64], label[48];
  for (int i = 0; i < n; ++i) {
    tui_pad_binds_known_at(spec, path.c_str(), i, guid, sizeof guid, name, sizeof name);
    // Every button label and the deadzone of each pad found in the file are looked up.
    for (int b = 0; b < spec->button_count; ++b) tui_pad_binds_label(spec, path.c_str(), guid, b, label, sizeof label);
    tui_pad_binds_deadzone(spec, path.c_str(), guid);
  }
  tui_pad_binds_remember(spec, path.c_str(), "fuzzguid", "Fuzz Pad", 20);
#elif defined(FUZZ_KEYBINDS)
  std::string path = fuzz::write_input("keybinds.ini", data, size);
  tesselui_keybinds_reset_for_testing();
  // init reads keybinds.ini from the folder of the path it is given, here the fuzz temp folder.
  tesselui_keybinds_init((fuzz::temp_dir() + "/game").c_str());
  static uint8_t state[SDL_NUM_SCANCODES];
  // Odd scancodes read as pressed and even ones as released, so the mask code sees both cases for
  // both players.
  for (int i = 0; i < SDL_NUM_SCANCODES; ++i) state[i] = static_cast<uint8_t>(i & 1);
  tesselui_keybinds_read_player(state, 1);
  tesselui_keybinds_read_player(state, 2);
#elif defined(FUZZ_PSX_BINDS)
  std::string path = fuzz::write_input("psx.ini", data, size);
  tui_psx_binds_reset_for_testing();
  tui_psx_binds_init(path.c_str());
  // 513 is kMouseCodeFirst from key_names.h, so the setter stores a mouse code.
  tui_psx_binds_set_slot(path.c_str(), 0, 6, 1, 513);
#elif defined(FUZZ_NES_BINDS)
  std::string path = fuzz::write_input("nes.ini", data, size);
  tui_nes_binds_reset_for_testing();
  tui_nes_binds_init(path.c_str());
  tui_nes_binds_set(path.c_str(), 3, 7, SDL_SCANCODE_F1);
#elif defined(FUZZ_N64_BINDS)
  std::string path = fuzz::write_input("input.cfg", data, size);
  tui_n64_binds_reset_for_testing();
  tui_n64_binds_init(path.c_str());
  char label[32];
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < TUI_N64_INPUTS; ++i)
      for (int s = 0; s < 2; ++s) {
        int type, value;
        tui_n64_binds_get(path.c_str(), d, i, s, &type, &value);
        tui_n64_binds_label(type, value, label, sizeof label);
      }
#elif defined(FUZZ_GENESIS_BINDS)
  std::string path = fuzz::write_input("settings.ini", data, size);
  tui_genesis_binds_reset_for_testing();
  tui_genesis_binds_init(path.c_str());
  tui_genesis_binds_set_key(path.c_str(), 0, 0, 5);
  tui_genesis_binds_set_pad(path.c_str(), 3, 11, 2, 1, -1);
#elif defined(FUZZ_GB_BINDS)
  std::string path = fuzz::write_input("runtime_prefs.ini", data, size);
  tui_gb_binds_reset_for_testing();
  tui_gb_binds_init(path.c_str());
  // W is up's second default key, so setting it on button 7 first clears it from every other place
  // before the file is rewritten.
  tui_gb_binds_set_slot(path.c_str(), 7, 1, SDL_SCANCODE_W);
#elif defined(FUZZ_KEYMAP)
  char texts[LAUNCHER_HOTKEY_COUNT][LAUNCHER_HOTKEY_TEXT] = {};
  // The bytes go in as a string view of exactly size bytes, with no terminator.
  keymap_apply(texts, std::string_view(reinterpret_cast<const char*>(data), size));
#else
#error "define one FUZZ_* target"
#endif
  return 0;
}
