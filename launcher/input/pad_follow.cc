// Which polled pad feeds which player, and the pad buttons captured for a
// player on the controller page. The rules are documented on the C entry
// points in tesselui/launcher_binds.h.
#include <cstring>
#include <string>
#include <string_view>

#include "common/text_copy.h"
#include "input/bindings.h"
#include "tesselui/keybinds.h"
#include "tesselui/pad_binds.h"

namespace tesselui {
namespace {

enum class Family { kNone, kPsx, kSnes, kGba };

Family family_of(const char* code) {
  if (!code) return Family::kNone;
  if (std::strcmp(code, "psx") == 0) return Family::kPsx;
  if (std::strcmp(code, "snes") == 0) return Family::kSnes;
  if (std::strcmp(code, "gba") == 0) return Family::kGba;
  return Family::kNone;
}

// The pad file's key of a controller page input, or -1. PSX pages list the
// PSX keyboard inputs, which are already in the pad file's key order; SNES
// and GBA pages list the shared keyboard buttons: a b x y l r start select
// up down left right l2 r2 l3 r3.
int pad_key(Family f, int input) {
  static const int kSnes[TESSELUI_KEYBINDS_BUTTONS] = {6, 7, 8, 9, 10, 11, 5, 4, 0, 1, 2, 3, -1, -1, -1, -1};
  static const int kGba[TESSELUI_KEYBINDS_BUTTONS] = {4, 5, -1, -1, 6, 7, 8, 9, 0, 1, 2, 3, -1, -1, -1, -1};
  if (input < 0) return -1;
  switch (f) {
    case Family::kPsx:
      return input < 24 ? input : -1;
    case Family::kSnes:
      return input < TESSELUI_KEYBINDS_BUTTONS ? kSnes[input] : -1;
    case Family::kGba:
      return input < TESSELUI_KEYBINDS_BUTTONS ? kGba[input] : -1;
    case Family::kNone:
      break;
  }
  return -1;
}

void stored_name(Family f, const char* guid, char* out, int size) {
  out[0] = '\0';
  const std::string path = bindings_pad_path();
  if (f == Family::kPsx) tui_psx_pad_binds_name(path.c_str(), guid, out, size);
  if (f == Family::kSnes) tui_snes_pad_binds_name(path.c_str(), guid, out, size);
  if (f == Family::kGba) tui_gba_pad_binds_name(path.c_str(), guid, out, size);
}

bool usable_name(const char* name) { return name && name[0] && std::strcmp(name, "Gamepad") != 0; }

std::string fallback_name(std::string_view guid) {
  if (guid.size() < 8) return "Controller " + std::string(guid);
  return "Controller \xE2\x80\xA6" + std::string(guid.substr(guid.size() - 8));
}

int clamp_count(const LauncherPolledPad* pads, int count) {
  if (!pads || count < 0) return 0;
  return count > LAUNCHER_MODEL_PLAYERS ? LAUNCHER_MODEL_PLAYERS : count;
}

// The first polled pad with this GUID that no player holds yet: two pads of
// one model share a GUID, and each still feeds its own player.
int find_free_pad(const LauncherPolledPad* pads, int count, const bool* held, const char* guid) {
  if (!guid || !guid[0]) return -1;
  for (int k = 0; k < count; ++k)
    if (!held[k] && std::strcmp(pads[k].guid, guid) == 0) return k;
  return -1;
}

int next_free_pad(const LauncherPolledPad* pads, int count, const bool* held) {
  for (int k = 0; k < count; ++k)
    if (!held[k] && pads[k].guid[0]) return k;
  return -1;
}

char* settings_guid(RecompLauncherCSettings* s, int p) { return p == 0 ? s->gamepad_guid_p1 : s->gamepad_guid_p2; }
const char* settings_guid(const RecompLauncherCSettings* s, int p) {
  return p == 0 ? s->gamepad_guid_p1 : s->gamepad_guid_p2;
}

// Gives player p a pad and its name. Without refresh the name is looked up
// only when the pad changes, and a name given later (the PSX fallback) stays.
void give_pad(LauncherBindings* b, Family f, int p, const char* guid, const char* device_name, bool refresh = false) {
  if (!refresh && std::strcmp(b->player_guid[p], guid) == 0 && b->player_pad_name[p][0]) return;
  copy_cut(b->player_guid[p], sizeof b->player_guid[p], guid);
  char name[64];
  stored_name(f, guid, name, sizeof name);
  if (!usable_name(name)) copy_cut(name, sizeof name, device_name ? device_name : "");
  copy_cut(b->player_pad_name[p], sizeof b->player_pad_name[p], name);
}

}  // namespace

void bindings_sync_psx_ports(LauncherBindings* b, RecompLauncherCSettings* s, const char* code,
                             const LauncherPolledPad* pads, int count) {
  if (!b || !s || family_of(code) != Family::kPsx) return;
  count = clamp_count(pads, count);
  b->player_source[0] = s->input_source_p1;
  b->player_source[1] = s->input_source_p2;
  // Ports 1 and 2 start from the pads the settings remember.
  for (int p = 0; p < 2; ++p)
    if (!b->player_guid[p][0]) copy_cut(b->player_guid[p], sizeof b->player_guid[p], settings_guid(s, p));
  bool held[LAUNCHER_MODEL_PLAYERS] = {};
  bool fed[LAUNCHER_MODEL_PLAYERS] = {};
  // Ports keep their own pads first, so a pad never moves because another
  // was plugged in before it.
  for (int p = 0; p < LAUNCHER_MODEL_PLAYERS; ++p) {
    if (b->player_source[p] == RECOMP_LAUNCHER_INPUT_KEYBOARD) continue;
    const int k = find_free_pad(pads, count, held, b->player_guid[p]);
    if (k < 0) continue;
    held[k] = fed[p] = true;
    give_pad(b, Family::kPsx, p, pads[k].guid, pads[k].name);
  }
  for (int p = 0; p < LAUNCHER_MODEL_PLAYERS; ++p) {
    if (fed[p] || b->player_source[p] != RECOMP_LAUNCHER_INPUT_GAMEPAD) continue;
    const int k = next_free_pad(pads, count, held);
    if (k < 0) break;
    held[k] = fed[p] = true;
    give_pad(b, Family::kPsx, p, pads[k].guid, pads[k].name);
  }
  // Ports 1 and 2 have a source choice on the page; a pad must not undo it.
  for (int p = 2; p < LAUNCHER_MODEL_PLAYERS; ++p) {
    if (fed[p] || b->player_source[p] != RECOMP_LAUNCHER_INPUT_NONE) continue;
    const int k = next_free_pad(pads, count, held);
    if (k < 0) break;
    held[k] = fed[p] = true;
    b->player_source[p] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
    give_pad(b, Family::kPsx, p, pads[k].guid, pads[k].name);
  }
  for (int p = 0; p < 2; ++p) copy_cut(settings_guid(s, p), sizeof s->gamepad_guid_p1, b->player_guid[p]);
}

void bindings_follow_snes_pads(LauncherBindings* b, const RecompLauncherCSettings* s, const char* code,
                               const LauncherPolledPad* pads, int count) {
  const Family f = family_of(code);
  if (!b || !s || (f != Family::kSnes && f != Family::kGba)) return;
  count = clamp_count(pads, count);
  bool held[LAUNCHER_MODEL_PLAYERS] = {};
  int feeds[2] = {-1, -1};
  for (int p = 0; p < 2; ++p) {
    feeds[p] = find_free_pad(pads, count, held, settings_guid(s, p));
    if (feeds[p] >= 0) held[feeds[p]] = true;
  }
  for (int p = 0; p < 2; ++p) {
    if (feeds[p] < 0 && !settings_guid(s, p)[0]) feeds[p] = next_free_pad(pads, count, held);
    if (feeds[p] >= 0) held[feeds[p]] = true;
  }
  for (int p = 0; p < 2; ++p) {
    if (feeds[p] >= 0) {
      give_pad(b, f, p, pads[feeds[p]].guid, pads[feeds[p]].name, true);
    } else if (settings_guid(s, p)[0]) {
      give_pad(b, f, p, settings_guid(s, p), "", true);
    } else {
      b->player_guid[p][0] = b->player_pad_name[p][0] = '\0';
    }
    if (b->player_guid[p][0] && !usable_name(b->player_pad_name[p]))
      copy_cut(b->player_pad_name[p], sizeof b->player_pad_name[p], fallback_name(b->player_guid[p]));
  }
}

void bindings_prepare_psx_launch(LauncherBindings* b, RecompLauncherCSettings* s, const char* code,
                                 const LauncherPolledPad* pads, int count) {
  if (!b || !s || family_of(code) != Family::kPsx) return;
  bindings_sync_psx_ports(b, s, code, pads, count);
  count = clamp_count(pads, count);
  const std::string path = bindings_pad_path();
  bool held[LAUNCHER_MODEL_PLAYERS] = {};
  for (int p = 0; p < LAUNCHER_MODEL_PLAYERS; ++p) {
    if (b->player_source[p] != RECOMP_LAUNCHER_INPUT_GAMEPAD) continue;
    const int k = find_free_pad(pads, count, held, b->player_guid[p]);
    if (k < 0) continue;  // unplugged: the game finds no pad to open
    held[k] = true;
    const int deadzone = p == 0 ? s->deadzone_p1 : p == 1 ? s->deadzone_p2 : -1;
    tui_psx_pad_binds_remember(path.c_str(), pads[k].guid, pads[k].name, deadzone);
  }
}

int bindings_capture_pad(LauncherBindings* b, RecompLauncherCSettings* s, const char* code, int player, int input,
                         const LauncherPolledPad* pad, int sdl_button) {
  const Family f = family_of(code);
  const int key = pad_key(f, input);
  if (!b || !s || key < 0 || !pad || !pad->guid[0] || player < 0 || player >= LAUNCHER_MODEL_PLAYERS) return 0;
  const std::string path = bindings_pad_path();
  const char* p = path.c_str();
  // Remembered first, so that [gamepads] names the pad the binding is for.
  if (f == Family::kPsx) {
    tui_psx_pad_binds_remember(p, pad->guid, pad->name, -1);
    tui_psx_pad_binds_set(p, pad->guid, key, TUI_PAD_SOURCE_BUTTON, sdl_button, 0);
  } else if (f == Family::kSnes) {
    tui_snes_pad_binds_remember(p, pad->guid, pad->name, -1);
    tui_snes_pad_binds_set(p, pad->guid, key, TUI_PAD_SOURCE_BUTTON, sdl_button, 0);
  } else {
    tui_gba_pad_binds_remember(p, pad->guid, pad->name, -1);
    tui_gba_pad_binds_set(p, pad->guid, key, TUI_PAD_SOURCE_BUTTON, sdl_button, 0);
  }
  // The pad pressed is now this player's; a player who had it lets it go.
  for (int q = 0; q < LAUNCHER_MODEL_PLAYERS; ++q)
    if (q != player && std::strcmp(b->player_guid[q], pad->guid) == 0) {
      b->player_guid[q][0] = b->player_pad_name[q][0] = '\0';
      if (q < 2) settings_guid(s, q)[0] = '\0';
    }
  b->player_pad_name[player][0] = '\0';
  give_pad(b, f, player, pad->guid, pad->name);
  if (player < 2) copy_cut(settings_guid(s, player), sizeof s->gamepad_guid_p1, pad->guid);
  return 1;
}

void bindings_pad_text(const LauncherBindings* b, const char* code, int player, int input, char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = '\0';
  const Family f = family_of(code);
  const int key = pad_key(f, input);
  if (!b || key < 0 || player < 0 || player >= LAUNCHER_MODEL_PLAYERS || !b->player_guid[player][0]) return;
  const std::string path = bindings_pad_path();
  const char* guid = b->player_guid[player];
  if (f == Family::kPsx) tui_psx_pad_binds_label(path.c_str(), guid, key, out, size);
  if (f == Family::kSnes) tui_snes_pad_binds_label(path.c_str(), guid, key, out, size);
  if (f == Family::kGba) tui_gba_pad_binds_label(path.c_str(), guid, key, out, size);
}

}  // namespace tesselui
