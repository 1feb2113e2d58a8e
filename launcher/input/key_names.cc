/*
 * Converts between key names in binding files and SDL scancodes. It tries SDL's own names first
 * and then a short alias list, some of whose entries only PSX files accept. Going the other way,
 * it names mouse codes as Mouse1 to Mouse5 when asked and uses SDL's name otherwise.
 */
#include "input/key_names.h"

#include <SDL.h>

#include "common/ini_text.h"

namespace tesselui {

int key_code_from_name(std::string_view name, KeyAliases aliases) {
  if (name.empty()) return 0;
  std::string text(name);
  // SDL reads the name as a C string, so a name with an embedded NUL skips SDL's lookup instead of
  // matching the part before the NUL.
  if (text.find('\0') == std::string::npos) {
    SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
  }
  struct Alias {
    const char* name;
    int code;
    bool psx_only;
  };
  static const Alias kAliases[] = {
      {"enter", SDL_SCANCODE_RETURN, false},   {"return", SDL_SCANCODE_RETURN, false},
      {"tab", SDL_SCANCODE_TAB, false},        {"space", SDL_SCANCODE_SPACE, false},
      {"lshift", SDL_SCANCODE_LSHIFT, false},  {"rshift", SDL_SCANCODE_RSHIFT, false},
      {"lctrl", SDL_SCANCODE_LCTRL, false},    {"rctrl", SDL_SCANCODE_RCTRL, false},
      {"lalt", SDL_SCANCODE_LALT, true},       {"ralt", SDL_SCANCODE_RALT, true},
      {"backslash", SDL_SCANCODE_BACKSLASH, false}, {"escape", SDL_SCANCODE_ESCAPE, false},
      {"esc", SDL_SCANCODE_ESCAPE, false},     {"backspace", SDL_SCANCODE_BACKSPACE, false},
      {"mouse1", kMouseCodeFirst, true},       {"mouse2", kMouseCodeFirst + 1, true},
      {"mouse3", kMouseCodeFirst + 2, true},   {"mouse4", kMouseCodeFirst + 3, true},
      {"mouse5", kMouseCodeFirst + 4, true},   {"lmb", kMouseCodeFirst, true},
      {"mmb", kMouseCodeFirst + 1, true},      {"rmb", kMouseCodeFirst + 2, true},
  };
  // Aliases are compared in lowercase, so "ESC" and "Esc" both give Escape.
  std::string lower = ini::to_lower(ini::cut(name, 31));
  for (const Alias& a : kAliases)
    if ((!a.psx_only || aliases == KeyAliases::kPsx) && lower == a.name) return a.code;
  return 0;  // includes "none"
}

std::string key_name_of(int code, bool mouse) {
  if (code == 0) return "None";
  // Codes 513 to 517 are named Mouse1 to Mouse5 only when mouse is set; otherwise they are past
  // SDL's range and come back as None.
  if (mouse && code >= kMouseCodeFirst && code < kMouseCodeFirst + 5)
    return "Mouse" + std::to_string(code - kMouseCodeFirst + 1);
  if (code < 0 || code >= SDL_NUM_SCANCODES) return "None";
  const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
  return (n && *n) ? n : "None";
}

}  // namespace tesselui
