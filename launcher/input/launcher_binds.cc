/*
 * Loads the launcher's input bindings for one console and keeps the hotkey and key-binding texts
 * in the launcher's model. bindings_load first stores the settings and input paths in two globals.
 * Later writers read those globals through config_path and input_or. It then opens the console's
 * own binding store, fills the controller-page texts, and applies the settings file's [KeyMap]
 * section over the default hotkey texts. bindings_set_hotkey writes one hotkey back to that
 * section in the same "Ctrl+Alt+Shift+Key" form that strip_comment and is_hotkey_text accept when
 * reading. So every hotkey the launcher writes reads back unchanged.
 */
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "common/text_copy.h"
#include "input/hotkeys.h"
#include "input/key_names.h"
#include "input/launcher_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"

// Settings file path stored by bindings_load. An empty string means nothing has been loaded yet.
char g_launcher_config_path[1024];
// Input configuration path stored by bindings_load. It may be empty, in which case each console
// falls back to its own file name.
char g_launcher_keybinds_path[1024];

namespace tesselui {
namespace {

// The settings file that hotkey writes go to. It falls back to "config.ini" while the global is
// still empty, for example after the reset used by tests.
const char* config_path() { return g_launcher_config_path[0] ? g_launcher_config_path : "config.ini"; }

// The input configuration path, or the console's own default file name.
std::string input_or(const char* fallback) {
  return g_launcher_keybinds_path[0] ? std::string(g_launcher_keybinds_path) : std::string(fallback);
}

// Builds the path of file in base's folder, using tui_pad_binds_sibling_path with a fixed
// 1024-byte buffer.
std::string sibling(const std::string& base, const char* file) {
  char out[1024];
  tui_pad_binds_sibling_path(base.c_str(), file, out, sizeof out);
  return out;
}

// Joins the names of two slots, dropping an empty second one. A primary key with second 0 gives
// just its own name, and two bound slots give "I, W".
std::string pair_text(int primary, int second, bool mouse) {
  std::string t = key_name_of(primary, mouse);
  if (second) t += ", " + key_name_of(second, mouse);
  return t;
}

// Texts of the console's keyboard bindings for the controller pages.
void refresh_texts(LauncherBindings* m, const std::string& code) {
  // Clears everything first, so texts and counts from a console loaded earlier cannot remain when
  // the new one has fewer players, inputs or no camera keys.
  std::memset(m->bind_text, 0, sizeof m->bind_text);
  std::memset(m->camera_text, 0, sizeof m->camera_text);
  m->bind_text_count = m->bind_player_count = m->camera_text_count = 0;
  // Each text is cut by copy_cut to fit LAUNCHER_BIND_TEXT bytes.
  auto put = [m](int p, int i, const std::string& t) { copy_cut(m->bind_text[p][i], LAUNCHER_BIND_TEXT, t); };
  // PSX shows both slots of each input, with names in mouse mode, because its bindings can also be
  // mouse inputs.
  if (code == "psx") {
    const std::string path = input_or("keybinds.ini");
    m->bind_player_count = TUI_PSX_PLAYERS;
    m->bind_text_count = TUI_PSX_INPUTS;
    for (int p = 0; p < TUI_PSX_PLAYERS; ++p)
      for (int i = 0; i < TUI_PSX_INPUTS; ++i)
        put(p, i, pair_text(tui_psx_binds_get_slot(path.c_str(), p, i, 0), tui_psx_binds_get_slot(path.c_str(), p, i, 1), true));
  } else if (code == "nes") {
    const std::string path = input_or("keybinds.ini");
    m->bind_player_count = TUI_NES_PLAYERS;
    m->bind_text_count = TUI_NES_INPUTS;
    for (int p = 0; p < TUI_NES_PLAYERS; ++p)
      for (int i = 0; i < TUI_NES_INPUTS; ++i) put(p, i, key_name_of(tui_nes_binds_get(path.c_str(), p, i), false));
    // Only NES fills the camera texts. Every other branch leaves camera_text_count at 0.
    m->camera_text_count = TUI_NES_CAMERA_KEYS;
    for (int i = 0; i < TUI_NES_CAMERA_KEYS; ++i)
      copy_cut(m->camera_text[i], LAUNCHER_BIND_TEXT, key_name_of(tui_nes_camera_bind_get(path.c_str(), i), false));
  } else if (code == "n64") {
    const std::string path = input_or("input.cfg");
    // N64 shows one row, keyboard device 0 and slot 0 only, labelled by tui_n64_binds_label
    // instead of key_name_of.
    m->bind_player_count = 1;
    m->bind_text_count = TUI_N64_INPUTS;
    for (int i = 0; i < TUI_N64_INPUTS; ++i) {
      // These starting values are the store's own "none" source (type 0, value -1), which labels
      // as the placeholder text.
      int type = 0, value = -1;
      tui_n64_binds_get(path.c_str(), 0, i, 0, &type, &value);
      char label[LAUNCHER_BIND_TEXT];
      tui_n64_binds_label(type, value, label, sizeof label);
      put(0, i, label);
    }
  } else if (code == "genesis") {
    const std::string path = input_or("settings.ini");
    m->bind_player_count = TUI_GENESIS_PLAYERS;
    m->bind_text_count = TUI_GENESIS_BUTTONS;
    for (int p = 0; p < TUI_GENESIS_PLAYERS; ++p)
      for (int i = 0; i < TUI_GENESIS_BUTTONS; ++i)
        put(p, i, key_name_of(tui_genesis_binds_get_key(path.c_str(), p, i), false));
  } else if (code == "gb" || code == "gbc") {
    // GB and GBC share one store and one default file name.
    const std::string path = input_or("runtime_prefs.ini");
    m->bind_player_count = 1;
    m->bind_text_count = TUI_GB_BUTTONS;
    for (int i = 0; i < TUI_GB_BUTTONS; ++i)
      put(0, i, pair_text(tui_gb_binds_get_slot(path.c_str(), i, 0), tui_gb_binds_get_slot(path.c_str(), i, 1), false));
  } else {
    // Every other console uses the shared keyboard store with two players. That store numbers
    // players from 1, hence p + 1.
    m->bind_player_count = 2;
    m->bind_text_count = TESSELUI_KEYBINDS_BUTTONS;
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < TESSELUI_KEYBINDS_BUTTONS; ++i)
        put(p, i, key_name_of(tesselui_keybinds_get_button(p + 1, i), false));
  }
}

// A hotkey text as the launcher writes it: modifiers, then a key SDL knows.
bool is_hotkey_text(std::string_view text) {
  // Strips modifier prefixes until a pass removes none, so any order or repeat is accepted. The
  // size check never strips the whole text, so a bare "Ctrl+" is looked up as a key name.
  for (bool more = true; more;) {
    more = false;
    for (std::string_view mod : {"Ctrl+", "Alt+", "Shift+"})
      if (text.size() > mod.size() && ini::iequals(text.substr(0, mod.size()), mod)) {
        text.remove_prefix(mod.size());
        more = true;
      }
  }
  // An embedded NUL would cut the C string passed to SDL short, so such text is never a hotkey.
  if (text.empty() || text.find('\0') != std::string_view::npos) return false;
  return SDL_GetKeyFromName(std::string(text).c_str()) != SDLK_UNKNOWN;
}

// The value without its comment. "#" is a key of its own ("#", "Keypad #",
// "Ctrl+#"), so the longest text before some "#" (or the whole value) that
// is a hotkey wins; failing that the value ends at the first "#", as it
// always did.
std::string_view strip_comment(std::string_view value) {
  // Tries the whole value, then each cut just before a "#", from the right. For "Keypad #   # the
  // keypad hash" the whole text fails. The cut at the second "#" leaves "Keypad #" after trimming,
  // which SDL knows, so it is returned.
  for (size_t end = value.size();; --end) {
    const std::string_view head = ini::trim_blanks_right(value.substr(0, end));
    if ((end == value.size() || value[end] == '#') && is_hotkey_text(head)) return head;
    if (end == 0) break;
  }
  // No cut was a known key. For "# nothing yet" this gives "", which keymap_apply then shows as
  // unbound.
  return ini::trim_blanks_right(value.substr(0, value.find('#')));
}

}  // namespace

// Reads the settings text line by line and sets texts[i] for each [KeyMap] key that matches
// kHotkeys[i].key, ignoring case. Keys that match nothing are skipped. When a key appears twice,
// the later line wins.
void keymap_apply(char (*texts)[LAUNCHER_HOTKEY_TEXT], std::string_view content) {
  bool in_keymap = false;
  // Only "#" starts a comment in this file.
  ini::Scanner scan(content, {.line = {ini::kBlanks, ini::kBlanksAndBreaks},
                              .comments = "#",
                              .key = {"", ini::kBlanks},
                              .value = {ini::kBlanks, ""}});
  for (ini::Entry e; scan.next(&e);) {
    if (e.header) {
      // Any header switches the state, so lines after a later section are ignored until another
      // [KeyMap].
      in_keymap = ini::iequals(e.section, "KeyMap");
      continue;
    }
    if (!in_keymap) continue;
    // Values are trimmed only on the left by the scanner. strip_comment trims the right.
    const std::string_view value = strip_comment(e.value);
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
      if (!ini::iequals(e.key, kHotkeys[i].key)) continue;
      // Empty, "None" and "(unbound)" in any case all show as "(unbound)", which is also what
      // bindings_set_hotkey displays after writing "None".
      bool unbound = value.empty() || ini::iequals(value, "None") || ini::iequals(value, "(unbound)");
      // Values longer than the text buffer are cut. A 40-character value keeps its first 31
      // characters.
      copy_cut(texts[i], LAUNCHER_HOTKEY_TEXT, unbound ? std::string_view("(unbound)") : value);
    }
  }
}

// The model b may be null. The stores are still initialised, but no texts are filled.
void bindings_load(LauncherBindings* b, const char* console_code, const ZapperInSettings& zapper,
                   const char* settings_path, const char* input_path) {
  // Both paths are stored before anything else because input_or and config_path read these globals
  // in every step below.
  copy_cut(g_launcher_config_path, sizeof g_launcher_config_path,
           (settings_path && *settings_path) ? settings_path : "config.ini");
  copy_cut(g_launcher_keybinds_path, sizeof g_launcher_keybinds_path, input_path ? input_path : "");

  // A null console code takes the shared-keyboard branch, like any unknown code.
  const std::string code = console_code ? console_code : "";
  if (code == "psx") {
    const std::string path = input_or("keybinds.ini");
    tui_psx_binds_init(path.c_str());
    // PSX pad layouts live in input.ini beside the keyboard file, the same path bindings_pad_path
    // returns.
    tui_psx_pad_binds_init(sibling(path, "input.ini").c_str());
    bindings_name_psx_pads(b, code.c_str());
  } else if (code == "n64") {
    const std::string path = input_or("input.cfg");
    tui_n64_binds_init(path.c_str());
    char pads[1024];
    tui_n64_pad_binds_path(path.c_str(), pads, sizeof pads);
    tui_n64_pad_binds_init(pads);
  } else if (code == "nes") {
    // When the game keeps the Zapper flags in its settings, a value of 0 or more counts as on. So
    // mouse 0 gives 1 and crosshair -1 gives 0, and the NES keyboard file is not read for them.
    if (zapper.in_settings) {
      if (b) {
        b->nes_zapper_mouse = zapper.mouse >= 0;
        b->nes_zapper_crosshair = zapper.crosshair >= 0;
      }
    } else {
      const std::string path = input_or("keybinds.ini");
      tui_nes_binds_init(path.c_str());
      // Both flags start at 1 before tui_nes_zapper_get reads the file.
      int mouse = 1, crosshair = 1;
      tui_nes_zapper_get(path.c_str(), &mouse, &crosshair);
      if (b) {
        b->nes_zapper_mouse = mouse;
        b->nes_zapper_crosshair = crosshair;
      }
    }
  } else if (code == "genesis") {
    tui_genesis_binds_init(input_or("settings.ini").c_str());
  } else if (code == "gb" || code == "gbc") {
    tui_gb_binds_init(input_or("runtime_prefs.ini").c_str());
  } else {
    // The shared keyboard store is given no path and picks its own file.
    tesselui_keybinds_init(nullptr);
    // The pads of a SNES or GBA host keep their layouts beside the keys.
    if (code == "snes") tui_snes_pad_binds_init(bindings_pad_path().c_str());
    if (code == "gba") tui_gba_pad_binds_init(bindings_pad_path().c_str());
  }
  // Everything below fills the model, so it is skipped when there is none.
  if (!b) return;

  refresh_texts(b, code);
  // Defaults are set first, so a missing or unreadable settings file, or a [KeyMap] without a
  // given key, leaves that key's fallback text.
  for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i)
    copy_cut(b->hotkey_text[i], LAUNCHER_HOTKEY_TEXT, kHotkeys[i].fallback);
  std::string content;
  if (read_whole_file(g_launcher_config_path, &content) != ReadStatus::kOk) return;
  keymap_apply(b->hotkey_text, content);
}

// The pad file beside the keyboard file: input.ini in the folder of the input path, or of
// keybinds.ini.
std::string bindings_pad_path() { return sibling(input_or("keybinds.ini"), "input.ini"); }

// Gives each PSX gamepad player a display name. It keeps a name the user already has and only
// replaces an empty name or the generic "Gamepad".
void bindings_name_psx_pads(LauncherBindings* b, const char* console_code) {
  if (!b || !console_code || std::strcmp(console_code, "psx") != 0) return;
  const std::string pads = bindings_pad_path();
  for (int p = 0; p < LAUNCHER_MODEL_PLAYERS; ++p) {
    const char* guid = b->player_guid[p];
    char* name = b->player_pad_name[p];
    if (b->player_source[p] != RECOMP_LAUNCHER_INPUT_GAMEPAD || !guid[0]) continue;
    // An existing name other than "Gamepad" is kept as is.
    if (name[0] && std::strcmp(name, "Gamepad") != 0) continue;
    char stored[64] = "";
    tui_psx_pad_binds_name(pads.c_str(), guid, stored, sizeof stored);
    // A name stored for this GUID in the pad file wins, unless it is itself "Gamepad".
    if (stored[0] && std::strcmp(stored, "Gamepad") != 0) {
      copy_cut(name, sizeof b->player_pad_name[p], stored);
      continue;
    }
    // Otherwise the name is built from the GUID. A GUID under 8 characters is shown whole ("abc"
    // gives "Controller abc"). A longer one shows a marker and its last 8 characters
    // ("0300aaaabbbbcccc" ends in "bbbbcccc").
    size_t len = std::strlen(guid);
    std::string shown = len < 8 ? std::string("Controller ") + guid
                                : std::string("Controller \xE2\x80\xA6") + (guid + len - 8);
    copy_cut(name, sizeof b->player_pad_name[p], shown);
  }
}

// Writes hotkey index to the [KeyMap] section of the settings file and updates the model's text. A
// null model or an index outside 0 to LAUNCHER_HOTKEY_COUNT - 1 does nothing.
void bindings_set_hotkey(LauncherBindings* b, int index, int key, int modifiers) {
  if (!b || index < 0 || index >= LAUNCHER_HOTKEY_COUNT) return;
  // Key 0, or a key SDL has no name for, is written as "None".
  std::string text = "None";
  if (key != 0) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
    if (name && *name) {
      text.clear();
      // The prefixes go in the fixed order Ctrl, Alt, Shift, which is the order is_hotkey_text
      // strips on reading. So F11 with left Shift and right Ctrl becomes "Ctrl+Shift+F11".
      if (modifiers & KMOD_CTRL) text += "Ctrl+";
      if (modifiers & KMOD_ALT) text += "Alt+";
      if (modifiers & KMOD_SHIFT) text += "Shift+";
      text += name;
      // The written text is capped at 63 characters. The model's copy is also cut to
      // LAUNCHER_HOTKEY_TEXT.
      if (text.size() > 63) text.resize(63);
    }
  }
  launcher_ini_kv_write(config_path(), "KeyMap", kHotkeys[index].key, text.c_str());
  copy_cut(b->hotkey_text[index], LAUNCHER_HOTKEY_TEXT, text == "None" ? std::string("(unbound)") : text);
}

}  // namespace tesselui

// Empties both stored paths, so config_path and input_or fall back to default names until the next
// bindings_load.
extern "C" void launcher_binds_reset_for_testing(void) {
  g_launcher_config_path[0] = '\0';
  g_launcher_keybinds_path[0] = '\0';
}
