// SDL key names and the extra spellings the binding files accept.
#pragma once

#include <string>
#include <string_view>

namespace tesselui {

// Which extra names a file accepts besides SDL's own.
enum class KeyAliases {
  kShared,  // keybinds.ini and the NES file
  kPsx,     // also lalt/ralt, none and the mouse buttons
};

inline constexpr int kMouseCodeFirst = 513;  // "Mouse1" .. "Mouse5" = 513..517

// SDL scancode for a key name; 0 when nothing matches.
int key_code_from_name(std::string_view name, KeyAliases aliases);

// SDL's name for a scancode; "None" for 0 or a code SDL cannot name. With
// mouse set, 513..517 are "Mouse1".."Mouse5".
std::string key_name_of(int code, bool mouse);

}  // namespace tesselui
