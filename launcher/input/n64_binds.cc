/*
 * Keeps the N64 input bindings in a table indexed by device (kb or pad), input and slot, and
 * stores them in a text file of "<dev>.<input>.<slot>=<field>" lines. Every public call first uses
 * s_table.ensure, so the file is loaded the first time it is needed. load_file starts from the
 * built-in defaults and applies each well-formed line over them. Each setter changes the table and
 * then rewrites the whole file through save_file. Binding slot 0 through a file line clears slot
 * 1, which is why save_file writes slot 0 even when unbound but skips an unbound slot 1.
 */
#include <SDL.h>

#include <cstdio>
#include <string>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "input/bind_store.h"
#include "input/console_binds_internal.h"
#include "tesselui/n64_binds.h"

namespace tesselui {
namespace {

constexpr int kDevices = TUI_N64_DEVICES;
constexpr int kInputs = TUI_N64_INPUTS;
constexpr int kSlots = TUI_N64_SLOTS;

struct Source {
  int32_t type;
  int32_t value;
};

// Device names by index: 0 is the keyboard and 1 is the pad, matching the order of the default
// tables.
const char* const kDeviceName[kDevices] = {"kb", "pad"};
const char* const kN64InputKey[kInputs] = {"A",        "B",         "Z",         "START",      "DPAD_UP",
                                           "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT", "L",          "R",
                                           "C_UP",     "C_DOWN",    "C_LEFT",    "C_RIGHT",    "STICK_UP",
                                           "STICK_DOWN", "STICK_LEFT", "STICK_RIGHT"};
// Field names by type; index 0 is "none".
const char* const kTypeName[8] = {"none", "key", "button", "axis+", "axis-", "joybtn", "joyaxis+", "joyaxis-"};

// The unbound source: type 0 and value -1.
constexpr Source kNone = {0, -1};
constexpr Source key(int sc) { return {1, sc}; }
constexpr Source btn(int b) { return {2, b}; }
constexpr Source axp(int a) { return {3, a}; }
constexpr Source axn(int a) { return {4, a}; }

// Keyboard defaults as scancodes, two slots per input in kN64InputKey order. Z and START also have
// a second key.
constexpr Source kN64DefaultsKb[kInputs][kSlots] = {
    {key(SDL_SCANCODE_X), kNone},      {key(SDL_SCANCODE_Z), kNone},
    {key(SDL_SCANCODE_LSHIFT), key(SDL_SCANCODE_SPACE)}, {key(SDL_SCANCODE_RETURN), key(SDL_SCANCODE_KP_ENTER)},
    {key(SDL_SCANCODE_UP), kNone},     {key(SDL_SCANCODE_DOWN), kNone},
    {key(SDL_SCANCODE_LEFT), kNone},   {key(SDL_SCANCODE_RIGHT), kNone},
    {key(SDL_SCANCODE_Q), kNone},      {key(SDL_SCANCODE_E), kNone},
    {key(SDL_SCANCODE_I), kNone},      {key(SDL_SCANCODE_K), kNone},
    {key(SDL_SCANCODE_J), kNone},      {key(SDL_SCANCODE_L), kNone},
    {key(SDL_SCANCODE_W), kNone},      {key(SDL_SCANCODE_S), kNone},
    {key(SDL_SCANCODE_A), kNone},      {key(SDL_SCANCODE_D), kNone},
};
constexpr Source kN64DefaultsPad[kInputs][kSlots] = {
    {btn(0), kNone},  {btn(1), kNone},  {axp(4), axp(5)}, {btn(6), kNone},  {btn(11), kNone}, {btn(12), kNone},
    {btn(13), kNone}, {btn(14), kNone}, {btn(9), kNone},  {btn(10), kNone}, {axn(3), kNone},  {axp(3), kNone},
    {axn(2), kNone},  {axp(2), kNone},  {axn(1), kNone},  {axp(1), kNone},  {axn(0), kNone},  {axp(0), kNone},
};

// The devices stand as the table's players.
constinit BindTable<Source, kDevices, kInputs, kSlots> s_table([](int s, int d, int i) {
  return d == 0 ? kN64DefaultsKb[i][s] : kN64DefaultsPad[i][s];
});

// Written at the top of every saved file. The loader skips it as "#" comment lines.
const char kHeader[] =
    "# ArenaPort input bindings - managed by the launcher's\n"
    "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
    "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
    "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";

const char* path_or_default(const char* path) { return path_or(path, "input.cfg"); }

// Parses "none" or "<type>:<number>". For example "axis-:3" gives {4, 3}. A type index below 1 is
// refused, so "none:5" is not accepted as a bound source. The number must parse fully and fit in
// int32.
bool parse_field(std::string_view field, Source* out) {
  if (field == "none") {
    *out = kNone;
    return true;
  }
  size_t colon = field.find(':');
  if (colon == std::string_view::npos) return false;
  int type = name_index(kTypeName, 8, field.substr(0, colon));
  long n = 0;
  if (type < 1 || !ini::parse_long_strict(field.substr(colon + 1), &n) || n < INT32_MIN || n > INT32_MAX) return false;
  // strtol accepts leading blanks; the format does not.
  if (ini::is_space(field[colon + 1])) return false;
  *out = {type, static_cast<int32_t>(n)};
  return true;
}

// Applies one line to the table. The key needs at least two dots: the part before the first dot is
// the device, the part after the last dot is the slot, and the middle is the input name. For
// example "pad.C_UP.0=axis-:3" sets device 1, input 10, slot 0. Keys that do not match are
// ignored, and so is any slot other than exactly "0" or "1".
void parse_line(std::string_view key, std::string_view value) {
  size_t first = key.find('.');
  size_t last = key.rfind('.');
  if (first == std::string_view::npos || first == last) return;
  int dev = name_index(kDeviceName, kDevices, key.substr(0, first));
  int input = name_index(kN64InputKey, kInputs, key.substr(first + 1, last - first - 1));
  std::string_view slot_text = key.substr(last + 1);
  if (dev < 0 || input < 0 || (slot_text != "0" && slot_text != "1")) return;
  int slot = slot_text[0] - '0';
  Source src;
  if (!parse_field(value, &src)) return;
  s_table.at(dev, input, slot) = src;
  // Slot 0 from the file also unbinds slot 1. A file line for slot 0 alone then means one source,
  // and save_file can skip unbound second slots.
  if (slot == 0) s_table.at(dev, input, 1) = kNone;
}

// Results as a close result gives them: 0 for success, -1 for a failure.
constexpr int kOk = 0;
constexpr int kFailed = -1;

// 0 when the file was read or does not exist (the defaults stand); -1 when
// it exists but cannot be read.
int load_file(const char* path) {
  // Defaults are restored first, so a missing file, or one that leaves some inputs out, leaves
  // those inputs at their defaults.
  s_table.reset();
  std::string content;
  switch (read_whole_file(path, &content)) {
    case ReadStatus::kMissing: return kOk;
    case ReadStatus::kUnreadable: return kFailed;
    case ReadStatus::kOk: break;
  }
  // Keys and values as they stand: only the line end is dropped.
  ini::Scanner scan(content, {.piece_size = 256,
                              .line = {"", ini::kBreaks},
                              .comments = "#",
                              .headers = false,
                              .key = {"", ""},
                              .value = {"", ""}});
  for (ini::Entry e; scan.next(&e);) parse_line(e.key, e.value);
  return kOk;
}

// Rewrites the whole table, device by device, input by input and slot by slot. It returns -1 when
// file_replaceable refuses the path or the atomic write fails.
int save_file(const char* path) {
  if (!file_replaceable(path)) return kFailed;
  std::string out = kHeader;
  for (int d = 0; d < kDevices; ++d)
    for (int i = 0; i < kInputs; ++i)
      for (int s = 0; s < kSlots; ++s) {
        const Source& src = s_table.at(d, i, s);
        // An unbound first slot is written "none": without a line it would
        // read back as its default. A second slot needs no line, since the
        // first slot's line clears it.
        if (src.type == 0 && s != 0) continue;
        char line[96];
        // Types outside 1 to 7, which tui_n64_binds_set can store, are written as "none".
        if (src.type >= 1 && src.type <= 7)
          std::snprintf(line, sizeof line, "%s.%s.%d=%s:%d\n", kDeviceName[d], kN64InputKey[i], s,
                        kTypeName[src.type], static_cast<int>(src.value));
        else
          std::snprintf(line, sizeof line, "%s.%s.%d=none\n", kDeviceName[d], kN64InputKey[i], s);
        out += line;
      }
  return write_file_atomic(path, out) ? kOk : kFailed;
}

}  // namespace
}  // namespace tesselui

using namespace tesselui;

extern "C" {

void tui_n64_binds_reset_for_testing(void) {
  s_table.reset();
  s_table.loaded = false;
}

// The table is marked loaded whatever load_file returns, and the result is passed on to the
// caller.
int tui_n64_binds_init(const char* path) {
  int r = load_file(path_or_default(path));
  s_table.loaded = true;
  return r;
}

void tui_n64_binds_get(const char* path, int device, int input, int slot, int* type, int* value) {
  s_table.ensure(path, tui_n64_binds_init);
  // kNone is given as get's fallback value for a device, input or slot outside the table.
  const Source src = s_table.get(device, input, slot, kNone);
  if (type) *type = src.type;
  if (value) *value = src.value;
}

int tui_n64_binds_set(const char* path, int device, int input, int slot, int type, int value) {
  s_table.ensure(path, tui_n64_binds_init);
  // An out-of-range index is refused before anything is changed or written. Any type and value are
  // stored as given.
  if (!s_table.has(device, input, slot)) return kFailed;
  s_table.at(device, input, slot) = {type, value};
  return save_file(path_or_default(path));
}

void tui_n64_binds_reset_device(const char* path, int device) {
  s_table.ensure(path, tui_n64_binds_init);
  if (device < 0 || device >= kDevices) return;
  // Only the given device returns to its defaults, and the whole file is saved again.
  s_table.reset_player(device);
  save_file(path_or_default(path));
}

// Turns a source into display text and cuts it to size. Types 1 to 4 use names where the value is
// in range: a scancode name, or a button or axis name such as type 4, value 1 giving "L-Stick Up".
// Types 5 to 7 show the raw number, so type 6, value 3 gives "Axis 3+".
void tui_n64_binds_label(int type, int value, char* out, int size) {
  if (!out || size <= 0) return;
  static const char* const kButton[15] = {"A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
                                          "R3", "LB", "RB", "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right"};
  static const char* const kAxisPos[6] = {"L-Stick Right", "L-Stick Down", "R-Stick Right", "R-Stick Down", "LT", "RT"};
  static const char* const kAxisNeg[6] = {"L-Stick Left", "L-Stick Up", "R-Stick Left", "R-Stick Up", "LT", "RT"};
  std::string text;
  switch (type) {
    case 1: {
      const char* n = (value >= 0 && value < SDL_NUM_SCANCODES) ? SDL_GetScancodeName(static_cast<SDL_Scancode>(value)) : "";
      // A scancode with no SDL name, or one out of range, shows as "Key " plus its number.
      text = (n && *n) ? n : "Key " + std::to_string(value);
      break;
    }
    case 2: text = (value >= 0 && value < 15) ? kButton[value] : "Button"; break;
    case 3: text = (value >= 0 && value < 6) ? kAxisPos[value] : "Axis+"; break;
    case 4: text = (value >= 0 && value < 6) ? kAxisNeg[value] : "Axis-"; break;
    case 5: text = "Btn " + std::to_string(value); break;
    case 6: text = "Axis " + std::to_string(value) + "+"; break;
    case 7: text = "Axis " + std::to_string(value) + "-"; break;
    // Type 0 (unbound) and any other unknown type show a fixed placeholder.
    default: text = "\xE2\x80\x94"; break;
  }
  ini::copy_cut(out, static_cast<size_t>(size), text);
}

}  // extern "C"
