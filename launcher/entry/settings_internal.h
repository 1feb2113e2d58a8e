// The table that drives loading and saving the launcher settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tesselui/launcher_settings.h"

namespace tesselui {

enum class SettingKind { kInteger, kBoolean, kText, kOutputMethod, kVsyncMode, kDisplayAspect };

// Which offer flag of the game record gates a setting.
enum class SettingGate { kNone, kMsu1, kRenderer, kRewind, kVsync, kShader, kFrameBlend, kRunAhead, kDisplayAspect };

struct SettingDesc {
  const char* section;
  const char* key;
  size_t offset;  // within RecompLauncherCSettings
  size_t size;    // bytes of the field (text fields)
  SettingGate gate;
  SettingKind kind;
  int32_t min;
  int32_t max;
};

inline constexpr size_t kSettingCount = 26;
extern const SettingDesc kSettings[kSettingCount];

// Applies the text of a settings file to *settings (the load algorithm
// without the file access).
void settings_parse(RecompLauncherCSettings* settings, const RecompLauncherCGame* game, std::string_view content);

// The settings path of a game record ("config.ini" when it names none).
const char* settings_path_of(const RecompLauncherCGame* game);


}  // namespace tesselui
