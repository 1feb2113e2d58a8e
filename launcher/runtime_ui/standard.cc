// The ready-made overlay menu: the host picks standard settings by bits, may
// append its own items, and gets an ordinary menu object that owns the
// arrays built here.
#include <bit>
#include <cstdlib>

#include "runtime_ui/runtime_ui_internal.h"

namespace tesselui::runtime_ui {
namespace {

// Builds a ready-made overlay menu from a fixed table of standard rows.
// recomp_runtime_ui_create_standard first counts the rows the host's bits choose plus its extra
// items. allocate then reserves the item, prompt and view-mode arrays, and fill_items writes the
// chosen rows in table order, followed by copies of the host's items. The filled arrays go into a
// copy of the host's base config, and on success the menu object's owned fields take them over; on
// any failure everything allocated here is freed and null comes back. Plain choice rows point at
// the static label arrays here, while the view mode row points at the owned arrays.
constexpr const char* kFullscreenChoices[] = {"Windowed", "Borderless", "Exclusive"};
constexpr const char* kTextureFilterChoices[] = {"Nearest", "Linear"};
constexpr const char* kFmvFilterChoices[] = {"Nearest", "Bilinear", "Sharp", "Bicubic"};
constexpr const char* kDefaultViewModeLabels[] = {"Native", "16:9 fixed", "Adaptive"};
// The view_modes bit of each mode; native is always offered.
constexpr uint32_t kViewModeBits[] = {0, RECOMP_RUNTIME_UI_VIEW_WIDESCREEN, RECOMP_RUNTIME_UI_VIEW_ADAPTIVE};

// kViewMode becomes a choice item whose labels and values are built for each config instead of
// read from a static array.
enum Shape { kToggle, kRange, kChoice, kAction, kViewMode };

// One row of the standard table; max < 0 marks a host-chosen upper bound.
struct Standard {
  // Bit index into standard_items; the dimming and opacity rows share the backdrop bit, so one bit
  // can yield two rows.
  int bit;
  const char* key;
  const char* path;
  Shape shape;
  // Toggles use 0..1 step 1 and actions use all zeros; a negative max is one of the sentinels
  // below.
  int32_t min, max, step;
  // Static choice labels and their count, read only by kChoice rows.
  const char* const* choices;
  size_t choice_count;
  const char* label;
  const char* help;
  const char* prompt;  // two-press confirmation, or null
};

// Distinct negative sentinels let standard_item tell which host bound replaces each one; every
// real max in the table is zero or more, so none is mistaken for a sentinel.
constexpr int32_t kWindowScaleMax = -1;
constexpr int32_t kResolutionScaleMax = -2;
constexpr int32_t kStateSlotsMax = -3;

// In array order, which decides the order of sections and rows.
constexpr Standard kStandard[] = {
    {RECOMP_RUNTIME_UI_STD_FULLSCREEN, "display.fullscreen", "Display", kChoice, 0, 2, 1, kFullscreenChoices, 3,
     "Fullscreen", "Choose windowed or fullscreen output.", nullptr},
    {RECOMP_RUNTIME_UI_STD_WINDOW_SCALE, "display.window_scale", "Display", kRange, 1, kWindowScaleMax, 1, nullptr, 0,
     "Window scale", "Resize the window in native-size steps.", nullptr},
    {RECOMP_RUNTIME_UI_STD_VIEW_MODE, "display.view_mode", "Display", kViewMode, 0, 2, 1, nullptr, 0, "View mode",
     "Native, fixed widescreen, or live window aspect.", nullptr},
    {RECOMP_RUNTIME_UI_STD_WIDESCREEN_HUD, "display.widescreen_hud", "Display", kToggle, 0, 1, 1, nullptr, 0,
     "Edge HUD", "Anchor status groups to widescreen edges.", nullptr},
    {RECOMP_RUNTIME_UI_STD_MENU_BACKDROP, "display.menu_dim", "Display", kRange, 0, 100, 10, nullptr, 0, "Game dimming",
     "How dark the game gets behind a menu.", nullptr},
    {RECOMP_RUNTIME_UI_STD_MENU_BACKDROP, "display.menu_opacity", "Display", kRange, 0, 100, 10, nullptr, 0,
     "Menu opacity", "How solid the menus' backgrounds are.", nullptr},
    {RECOMP_RUNTIME_UI_STD_INTEGER_SCALE, "graphics.integer_scale", "Graphics", kToggle, 0, 1, 1, nullptr, 0,
     "Integer scaling", "Snap output to whole native-pixel multiples.", nullptr},
    {RECOMP_RUNTIME_UI_STD_LINEAR_FILTER, "graphics.linear_filter", "Graphics", kToggle, 0, 1, 1, nullptr, 0,
     "Linear filter", "Smooth the final game image.", nullptr},
    {RECOMP_RUNTIME_UI_STD_TEXTURE_FILTER, "graphics.texture_filter", "Graphics", kChoice, 0, 1, 1,
     kTextureFilterChoices, 2, "Texture filtering", "Choose nearest or linear sampling.", nullptr},
    {RECOMP_RUNTIME_UI_STD_FMV_FILTER, "graphics.fmv_filter", "Graphics", kChoice, 0, 3, 1, kFmvFilterChoices, 4,
     "FMV filtering", "Choose how full-motion video is scaled up.", nullptr},
    {RECOMP_RUNTIME_UI_STD_RESOLUTION_SCALE, "graphics.resolution_scale", "Graphics", kRange, 1, kResolutionScaleMax, 1,
     nullptr, 0, "Resolution scale", "Set the internal rendering resolution.", nullptr},
    {RECOMP_RUNTIME_UI_STD_COLOR_CORRECTION, "graphics.color_correction", "Graphics", kToggle, 0, 1, 1, nullptr, 0,
     "Color correction", "Use display-aware handheld color correction.", nullptr},
    {RECOMP_RUNTIME_UI_STD_LCD_GHOSTING, "graphics.lcd_ghosting", "Graphics", kToggle, 0, 1, 1, nullptr, 0,
     "LCD ghosting", "Simulate the original LCD response.", nullptr},
    {RECOMP_RUNTIME_UI_STD_AUDIO_ENABLED, "audio.enabled", "Audio", kToggle, 0, 1, 1, nullptr, 0, "Audio",
     "Enable or mute game audio output.", nullptr},
    {RECOMP_RUNTIME_UI_STD_VOLUME, "audio.volume", "Audio", kRange, 0, 100, 5, nullptr, 0, "Volume",
     "Set the in-game mixer volume.", nullptr},
    {RECOMP_RUNTIME_UI_STD_RESUME, "system.resume", "System", kAction, 0, 0, 0, nullptr, 0, "Resume game",
     "Close settings and return to the game.", nullptr},
    {RECOMP_RUNTIME_UI_STD_STATE_SLOT, "system.state_slot", "System", kRange, 1, kStateSlotsMax, 1, nullptr, 0,
     "State slot", "The slot Save state and Load state use.", nullptr},
    {RECOMP_RUNTIME_UI_STD_SAVE_STATE, "system.save_state", "System", kAction, 0, 0, 0, nullptr, 0, "Save state",
     "Save the current state.", nullptr},
    {RECOMP_RUNTIME_UI_STD_LOAD_STATE, "system.load_state", "System", kAction, 0, 0, 0, nullptr, 0, "Load state",
     "Load the current state slot.", nullptr},
    {RECOMP_RUNTIME_UI_STD_PAUSE_IN_MENU, "system.pause_in_menu", "System", kToggle, 0, 1, 1, nullptr, 0,
     "Pause in menu", "Hold the game while a menu is open.", nullptr},
    {RECOMP_RUNTIME_UI_STD_RESET, "system.reset", "System", kAction, 0, 0, 0, nullptr, 0, "Reset game",
     "Reset the emulated machine.", nullptr},
    {RECOMP_RUNTIME_UI_STD_RETURN_TO_LAUNCHER, "system.return_to_launcher", "System", kAction, 0, 0, 0, nullptr, 0,
     "Return to launcher", "Close the game, open the launcher. Press twice.", "Press again for the launcher"},
    {RECOMP_RUNTIME_UI_STD_QUIT, "system.quit", "System", kAction, 0, 0, 0, nullptr, 0, "Quit game",
     "Close the game. Press twice.", "Press again to quit"},
};

// Shifts a 64-bit one, so bit indices up to 63 stay defined.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// Any non-positive host value falls back, whether it is zero from a zeroed config or negative; for
// example -3 gives window scale its fallback of 8.
int32_t or_default(int32_t v, int32_t fallback) { return v > 0 ? v : fallback; }

// The host's items and the rows its bits choose; the backdrop bit gives two.
size_t item_count(const RecompRuntimeUiStandardConfig& config) {
  const uint64_t bits = config.standard_items;
  // Extra items count only when the pointer is non-null, so a count with a null array adds
  // nothing; fill_items applies the same rule.
  const size_t extra = config.extra_items ? config.extra_item_count : 0;
  // popcount counts every set bit, including bits no row uses, so this is an upper bound and
  // fill_items returns the real count. Example: the backdrop bit alone gives 1 + 1 = 2.
  return static_cast<size_t>(std::popcount(bits)) + ((bits & bit(RECOMP_RUNTIME_UI_STD_MENU_BACKDROP)) ? 1 : 0) +
         extra;
}

// The arrays the menu object comes to own; all null until allocated.
struct Owned {
  RecompRuntimeUiItem* items = nullptr;
  const char** prompts = nullptr;  // per item, for the two-press ones
  const char** labels = nullptr;   // the view mode's choices
  // The stored value of each view mode choice, parallel to labels.
  int32_t* values = nullptr;

  // Frees each array and resets to nulls, so a second call is harmless; std::free of null does
  // nothing.
  void free_all() {
    std::free(items);
    std::free(prompts);
    std::free(labels);
    std::free(values);
    *this = Owned{};
  }
};

// The view mode offers native plus each mode the host's bits add.
size_t view_mode_count(const RecompRuntimeUiStandardConfig& config) {
  // Returns 1 when the view mode row isn't chosen, though allocate only asks when it is.
  if (!(config.standard_items & bit(RECOMP_RUNTIME_UI_STD_VIEW_MODE))) return 1;
  // Only the widescreen and adaptive bits count, exactly as fill_view_modes tests them, so that
  // loop writes at most this many labels and values (3 at most).
  return 1 + ((config.view_modes & RECOMP_RUNTIME_UI_VIEW_WIDESCREEN) ? 1 : 0) +
         ((config.view_modes & RECOMP_RUNTIME_UI_VIEW_ADAPTIVE) ? 1 : 0);
}

// Prompts only when a two-press row is chosen, labels and values only for a
// view mode row. False, with nothing held, when memory runs out.
bool allocate(const RecompRuntimeUiStandardConfig& config, size_t n, Owned& out) {
  const uint64_t bits = config.standard_items;
  // calloc zeroes every item, so any slots left past the real count stay zeroed.
  out.items = static_cast<RecompRuntimeUiItem*>(std::calloc(n, sizeof(RecompRuntimeUiItem)));
  bool ok = out.items != nullptr;
  // Prompts are indexed like items, so this array has n entries. It stays null when neither
  // two-press row is chosen, which fill_items relies on because only those two rows carry a
  // prompt.
  if (ok && (bits & (bit(RECOMP_RUNTIME_UI_STD_RETURN_TO_LAUNCHER) | bit(RECOMP_RUNTIME_UI_STD_QUIT)))) {
    out.prompts = static_cast<const char**>(std::calloc(n, sizeof(const char*)));
    ok = out.prompts != nullptr;
  }
  if (ok && (bits & bit(RECOMP_RUNTIME_UI_STD_VIEW_MODE))) {
    const size_t view_count = view_mode_count(config);
    out.labels = static_cast<const char**>(std::calloc(view_count, sizeof(const char*)));
    out.values = static_cast<int32_t*>(std::calloc(view_count, sizeof(int32_t)));
    // Both arrays must exist; if only one succeeded, free_all below releases it.
    ok = out.labels && out.values;
  }
  // Releases whatever did succeed, so a false return leaves nothing held.
  if (!ok) out.free_all();
  return ok;
}

// The view mode's choices, in mode order, with the host's labels where given.
void fill_view_modes(const RecompRuntimeUiStandardConfig& config, const Owned& owned, RecompRuntimeUiItem& item) {
  size_t k = 0;
  // Mode 0 (native) is never skipped; modes 1 and 2 each need their view_modes bit.
  for (int32_t mode = 0; mode < 3; ++mode) {
    if (mode > 0 && !(config.view_modes & kViewModeBits[mode])) continue;
    // A null host label falls back to the default for that mode, so the host may rename only some
    // modes.
    owned.labels[k] = config.view_mode_labels[mode] ? config.view_mode_labels[mode] : kDefaultViewModeLabels[mode];
    // Values keep the mode number while k compacts the list: with adaptive alone, the labels are
    // Native and Adaptive and the values are 0 and 2.
    owned.values[k] = mode;
    ++k;
  }
  // The item borrows the owned arrays; the menu object takes them over in
  // recomp_runtime_ui_create_standard.
  item.choices = owned.labels;
  item.choice_count = k;
  item.choice_values = owned.values;
}

// One row of the table as a menu item, with the host's upper bounds.
RecompRuntimeUiItem standard_item(const Standard& s, const RecompRuntimeUiStandardConfig& config,
                                  const Owned& owned) {
  // Zero-initialised, so fields this switch doesn't set, such as choices for toggles, stay null.
  RecompRuntimeUiItem item{};
  item.key = s.key;
  item.path = s.path;
  item.label = s.label;
  item.help = s.help;
  item.min = s.min;
  // This may still be a sentinel here; the checks after the switch replace it.
  item.max = s.max;
  item.step = s.step;
  switch (s.shape) {
    case kToggle: item.kind = RECOMP_RUNTIME_UI_TOGGLE; break;
    case kRange: item.kind = RECOMP_RUNTIME_UI_RANGE; break;
    case kAction: item.kind = RECOMP_RUNTIME_UI_ACTION; break;
    case kChoice:
      item.kind = RECOMP_RUNTIME_UI_CHOICE;
      item.choices = s.choices;
      item.choice_count = s.choice_count;
      break;
    case kViewMode:
      item.kind = RECOMP_RUNTIME_UI_CHOICE;
      fill_view_modes(config, owned, item);
      break;
  }
  // Each sentinel maps to one host field and one fallback: max_window_scale 0 gives 8,
  // max_resolution_scale 4 stays 4, and state_slots 0 gives 10.
  if (s.max == kWindowScaleMax) item.max = or_default(config.max_window_scale, 8);
  if (s.max == kResolutionScaleMax) item.max = or_default(config.max_resolution_scale, 8);
  if (s.max == kStateSlotsMax) item.max = or_default(config.state_slots, 10);
  return item;
}

// The chosen rows in table order, then the host's own items; the count.
size_t fill_items(const RecompRuntimeUiStandardConfig& config, const Owned& owned) {
  size_t count = 0;
  // Iterating kStandard keeps table order whatever order the bits are set in, and a row whose bit
  // is clear leaves no gap.
  for (const Standard& s : kStandard) {
    if (!(config.standard_items & bit(s.bit))) continue;
    owned.items[count] = standard_item(s, config, owned);
    // Uses the same index as the item, so prompts[i] belongs to items[i]; owned.prompts exists
    // whenever a row has a prompt, because allocate keys it to the only two such rows.
    if (s.prompt) owned.prompts[count] = s.prompt;
    ++count;
  }
  const size_t extra = config.extra_items ? config.extra_item_count : 0;
  // The copies are shallow: the host's strings and choice arrays are shared. count stays within n
  // because item_count added the same extra.
  for (size_t i = 0; i < extra; ++i) owned.items[count++] = config.extra_items[i];
  return count;
}

}  // namespace
}  // namespace tesselui::runtime_ui

using namespace tesselui::runtime_ui;

extern "C" RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardConfig* config) {
  if (!config) return nullptr;
  const size_t n = item_count(*config);
  Owned owned;
  // When n is 0, null returns before anything is allocated; a failed allocate has already freed
  // its own arrays.
  if (n == 0 || !allocate(*config, n, owned)) return nullptr;

  // Everything else in the host's base config is kept; only items and item_count are replaced.
  RecompRuntimeUiConfig base = config->base;
  base.items = owned.items;
  // The filled count, which is below n when unused bits were set.
  base.item_count = fill_items(*config, owned);
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&base);
  // No menu object was made, so the arrays are still held here and must be freed.
  if (!ui) {
    owned.free_all();
    return nullptr;
  }
  // From here the menu object holds all four arrays; confirm_prompts stays null when no two-press
  // row was chosen.
  ui->owned_items = owned.items;
  ui->owned_choice_labels = owned.labels;
  ui->owned_choice_values = owned.values;
  ui->confirm_prompts = owned.prompts;
  return ui;
}
