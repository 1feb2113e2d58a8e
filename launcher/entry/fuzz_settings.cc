// libFuzzer target of the settings file reader and the INI key writer.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ini_text.h"
#include "entry/settings_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesselui;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RecompLauncherCGame game{};
  game.system_name = "SUPER NINTENDO";
  game.offer_msu1 = game.offer_renderer = game.offer_rewind = game.offer_vsync = 1;
  game.offer_shader = game.offer_frame_blend = game.offer_run_ahead = game.offer_display_aspect = 1;
  RecompLauncherCSettings s{};
  settings_parse(&s, &game, text);
  // Every text field stays terminated.
  for (const SettingDesc& d : kSettings)
    if (d.kind == SettingKind::kText && !std::memchr(reinterpret_cast<const char*>(&s) + d.offset, 0, d.size))
      __builtin_trap();
  // The writer on the same text: the key line must be present afterwards.
  std::string out = ini_kv_apply(text, "Sound", "Volume", "50");
  if (out.find("Volume = 50\n") == std::string::npos) __builtin_trap();
  return 0;
}
