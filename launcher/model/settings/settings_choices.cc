// The settings choices of the launcher's video, audio and system panels:
// toggles, fixed cycles with their labels, setters, the game's lists
// (texture filters, internal resolutions, renderers, languages, layouts),
// quality presets, restore-defaults, skip-on-boot and the start-up repairs.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <optional>
#include <span>

#include "model/record.h"
#include "model/parts_internal.h"

namespace tesselui {
namespace {

// Yields null for a null model, so callers can reach the game without first checking the model.
const RecompLauncherCGame* game_of(const LauncherModel* m) { return m ? m->game : nullptr; }

// A gate: the game record offers the choice.
template <typename Member>
bool offered(const LauncherModel* m, Member member) {
  // A missing game or a zero gate field both count as not offered.
  const RecompLauncherCGame* g = game_of(m);
  return g && g->*member != 0;
}

// Linear membership test used by the repairs; for example, one_of(1280, {960, 1280, 1600, 1920})
// is true.
bool one_of(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (v == x) return true;
  return false;
}

// The element after v in cycle, or fallback when v is not in it.
int next_in(int v, std::span<const int> cycle, int fallback) {
  // Wraps from the last element to the first, so next_in(32040, kFreqs, x) returns 32000. The
  // first match wins, and an empty cycle yields fallback.
  for (size_t i = 0; i < cycle.size(); ++i)
    if (cycle[i] == v) return cycle[(i + 1) % cycle.size()];
  return fallback;
}

// Expects lo <= hi. A value equal to a bound is kept as it is.
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// v + delta held within lo..hi, without overflowing on a huge delta.
int clamp_add(int v, int delta, int lo, int hi) {
  // The add is done in long long, so v 90 with delta INT_MAX exceeds hi and clamps to hi instead
  // of wrapping negative.
  const long long sum = static_cast<long long>(v) + delta;
  return sum < lo ? lo : (sum > hi ? hi : static_cast<int>(sum));
}
// A NaN passes through unchanged, because both comparisons are false for it.
float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Any nonzero value counts as on and becomes 0, and zero becomes exactly 1. The new value is
// returned so callers can act only when the flag was switched on.
int flip(int32_t* field) {
  *field = *field ? 0 : 1;
  return *field;
}

// Labels built from numbers live in one buffer per label operation.
template <size_t N>
const char* format(char (&buf)[N], const char* fmt, int a, int b = 0) {
  // snprintf truncates to N - 1 characters and always terminates. The second argument is ignored
  // by one-conversion formats. The result points into the caller's buffer, so it stays valid only
  // until that buffer is formatted again.
  std::snprintf(buf, N, fmt, a, b);
  return buf;
}

// Null and empty strings are treated alike, so a gap in a list shows the fallback.
const char* text_or(const char* s, const char* fallback) { return (s && *s) ? s : fallback; }

// ---- the game's lists ----

int texture_filter_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  // Counts only when both the value array and a positive count exist. A 0 here sends every
  // texture-filter caller to the two-value Nearest/Bilinear mode.
  return (g && g->texture_filter_values && g->texture_filter_count > 0) ? g->texture_filter_count : 0;
}
int texture_filter_index(const LauncherModel* m, int value) {
  // Returns the first index holding value, or -1. With a null model the count is 0, so m->game is
  // never read.
  for (int i = 0; i < texture_filter_count(m); ++i)
    if (m->game->texture_filter_values[i] == value) return i;
  return -1;
}

int resolution_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  return (g && g->internal_resolution_values && g->internal_resolution_count > 0) ? g->internal_resolution_count
                                                                                   : 0;
}

int language_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  // Languages need only the name array; the stored setting is an index into it.
  return (g && g->language_names && g->language_count > 0) ? g->language_count : 0;
}
int layout_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  return (g && g->display_layout_names && g->display_layout_count > 0) ? g->display_layout_count : 0;
}
int aspect_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  return (g && g->display_aspect_names && g->display_aspect_count > 0) ? g->display_aspect_count : 0;
}

int screen_kind_count(const LauncherModel* m) {
  const LauncherConsole* c = m ? m->console : nullptr;
  // The fallback of four matches kKinds in screen_kind_at. Both functions use the same test, so
  // any index below this count is valid there.
  return (c && c->screen_kinds && c->screen_kind_count > 0) ? c->screen_kind_count : 4;
}

// Without the console's ws_cells, the cells repair does nothing and the cells delta returns 0.
bool has_ws_cells(const LauncherModel* m) { return m && m->console && m->console->ws_cells; }

// Renderer list: the game's identifiers and labels (either may be missing).
int game_renderer_count(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  // Labels alone still give a list to choose from by index. In that case has_renderer_ids is false
  // and the stored renderer text is left alone.
  return (g && (g->renderer_ids || g->renderer_labels) && g->renderer_count > 0) ? g->renderer_count : 0;
}
bool has_renderer_ids(const LauncherModel* m) { return game_renderer_count(m) > 0 && m->game->renderer_ids; }
const char* renderer_id_at(const LauncherModel* m, int i) {
  // The caller must keep i below game_renderer_count. A null id reads as empty.
  return has_renderer_ids(m) ? text_or(m->game->renderer_ids[i], "") : "";
}

void select_renderer(LauncherModel* m, int index) {
  // The index is always stored. The id text is copied only when ids exist, bounded by the field's
  // full size.
  m->settings.renderer_index = index;
  if (has_renderer_ids(m)) copy_text(m->settings.renderer, sizeof m->settings.renderer, renderer_id_at(m, index));
}

// ---- quality presets ----

bool presets_offered(const LauncherModel* m) {
  const RecompLauncherCGame* g = game_of(m);
  // Presets need both a nonzero mask and the apply callback. quality_detect is optional and is
  // checked only by redetect.
  return g && g->quality_presets != 0 && g->quality_apply;
}

// The video settings a preset sets; a change in any of them makes the
// current preset "Custom".
bool tracked_differ(const RecompLauncherCSettings& a, const RecompLauncherCSettings& b) {
  // Only these video fields, plus preset_extra compared byte by byte over its whole size, can turn
  // a preset into Custom. Audio, window and input edits never do.
  return a.internal_resolution != b.internal_resolution || a.supersampling != b.supersampling ||
         a.anti_aliasing != b.anti_aliasing || a.texture_filter != b.texture_filter ||
         a.frame_interp != b.frame_interp || a.interp_fps != b.interp_fps || a.fmv_filter != b.fmv_filter ||
         a.geometry_correction != b.geometry_correction || a.perspective_texturing != b.perspective_texturing ||
         std::memcmp(a.preset_extra, b.preset_extra, sizeof a.preset_extra) != 0;
}

// Clamps into the game's named aspect list when there is one. Without a list, display_aspect_bits
// is a mask where bit s allows value s for 0..2, and it defaults to 0x7, which allows all three.
// This branch reads m->game, so it needs a game; repair_settings calls it only after checking g.
// For example, bits 0x3 with v 5 gives s 2, bit 2 is clear, bit 1 is set, so v becomes 1. Bits 0x1
// with v 1 gives 0.
void repair_display_aspect(LauncherModel* m) {
  int32_t& v = m->settings.display_aspect;
  if (int n = aspect_count(m)) {
    v = clamp(v, 0, n - 1);
    return;
  }
  const int bits = m->game->display_aspect_bits ? m->game->display_aspect_bits : 0x7;
  if (v <= 0) {
    v = 0;
    return;
  }
  // Values above 2 are tried as 2, the same way the window label treats every aspect of 2 and
  // above alike.
  const int s = v < 2 ? v : 2;
  if (bits & (1 << s))
    v = s;
  else if ((bits & 2) && v != 1)
    v = 1;
  else
    v = 0;
}


// ---- the table of choices ----

using Settings = RecompLauncherCSettings;
using Game = RecompLauncherCGame;

// A value of a choice and the text its label shows for it.
struct Named {
  int value;
  const char* text;
};

// A choice that steps through a fixed cycle of values. A value the cycle
// does not list (from the host or an older settings file) steps to `under`
// when it is below the smallest listed value, else to `over`; `step`, when
// set, replaces the cycle. The label names the shown value (the value held
// within show_lo..show_hi; unlisted ones show as `unlisted` when that is
// set), else reads `other` when set, else `format` of the shown value.
struct Choice {
  int32_t Settings::*field = nullptr;
  int32_t Game::*offer = nullptr;  // the game record's gate; null: always offered
  std::span<const int> cycle = {};
  int under = 0, over = 0;
  int (*step)(int value) = nullptr;
  std::span<const Named> names = {};
  const char* other = nullptr;
  const char* format = nullptr;
  // The defaults make the clamp a no-op, so only choices that set a range change the shown value.
  int show_lo = INT_MIN, show_hi = INT_MAX;
  // Applied before the range clamp. An unlisted stored value is replaced first and then held
  // within the range.
  std::optional<int> unlisted = {};
};

// Indexes kChoices and the per-choice label buffers. kChoiceCount must stay last, and kChoices
// entries must follow this order.
enum ChoiceId {
  kScale,
  kWindowSize,
  kFreq,
  kSupersampling,
  kAntiAliasing,
  kFmvFilter,
  kInterpFps,
  kRewindDepth,
  kRewindInterval,
  kVsync,
  kFullscreen,
  kDeadzone,
  kChoiceCount
};

constexpr int kScales[] = {1, 2, 3, 4, 5, 6};
constexpr int kWidths[] = {960, 1280, 1600, 1920};
// Cycling follows this order, so 48000 steps to 32040 and then back to 32000. The smallest
// element, not the first, decides between under and over.
constexpr int kFreqs[] = {32000, 44100, 48000, 32040};
constexpr int kSupersamples[] = {1, 2, 3, 4};
constexpr int kAaLevels[] = {0, 2, 4, 8};
constexpr int kFmvFilters[] = {1, 2, 3, 4};
// 0 is the smallest rate, so a negative stored value steps to under (90), and an unlisted positive
// one such as 100 steps to over, also 90.
constexpr int kInterpRates[] = {0, 90, 120, 144, 165, 240};
constexpr int kRewindDepths[] = {50, 100, 150, 200};
constexpr int kRewindIntervals[] = {1, 4, 8, 12, 15, 30};
constexpr int kVsyncModes[] = {1, 2, 3};
constexpr int kFullscreenModes[] = {0, 1, 2};

// Every anti-aliasing level has a name, so "On" shows only for an unlisted level such as 6.
constexpr Named kAaNames[] = {{0, "Off"}, {2, "2x"}, {4, "4x"}, {8, "8x"}};
// Value 4 has no name, so it falls to the choice's other text, "Bicubic".
constexpr Named kFmvNames[] = {{1, "Nearest"}, {2, "Bilinear"}, {3, "Sharp"}};
constexpr Named kInterpNames[] = {{0, "Display refresh"}};
// Mode 1 is unnamed and shows the choice's other text, "On".
constexpr Named kVsyncNames[] = {{2, "Off"}, {3, "Adaptive"}};
constexpr Named kFullscreenNames[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};

// Any scale up to the largest steps up by one, so a value below the cycle
// climbs into it.
int step_scale(int v) { return v <= 5 ? v + 1 : 1; }
// Deadzones move in steps of 5 % up to 50 %, then start over at 0.
int step_deadzone(int v) {
  // Clamps, truncates to a multiple of 5, then adds 5. So 23 becomes 25, 50 gives 55 and wraps to
  // 0, and -7 is clamped to 0 and gives 5.
  const int next = clamp(v, 0, 50) / 5 * 5 + 5;
  return next > 50 ? 0 : next;
}

// Entries must sit at their ChoiceId positions. With step set, under and over go unused; kDeadzone
// has no cycle and depends on step. kSupersampling sends 0 (below its minimum of 1) to 2 and 9 to
// 1, and its label shows 9 as "4x". The fullscreen range 0..2 keeps every shown value named.
// kWindowSize has no format or names, and its label is built by launcher_model_window_size_label
// instead.
const Choice kChoices[kChoiceCount] = {
    /* kScale */
    {.field = &Settings::window_scale, .cycle = kScales, .step = step_scale, .format = "%dx", .show_lo = 1},
    /* kWindowSize */ {.field = &Settings::window_width, .cycle = kWidths, .under = 1280, .over = 1280},
    /* kFreq */
    {.field = &Settings::audio_frequency, .cycle = kFreqs, .under = 32000, .over = 32000, .format = "%d Hz"},
    /* kSupersampling */
    {.field = &Settings::supersampling, .cycle = kSupersamples, .under = 2, .over = 1, .format = "%dx",
     .show_lo = 1, .show_hi = 4},
    /* kAntiAliasing */ {.field = &Settings::anti_aliasing, .cycle = kAaLevels, .names = kAaNames, .other = "On"},
    /* kFmvFilter */
    {.field = &Settings::fmv_filter, .offer = &Game::offer_fmv_filter, .cycle = kFmvFilters, .under = 1, .over = 1,
     .names = kFmvNames, .other = "Bicubic"},
    /* kInterpFps */
    {.field = &Settings::interp_fps, .cycle = kInterpRates, .under = 90, .over = 90, .names = kInterpNames,
     .format = "%d fps"},
    /* kRewindDepth */
    {.field = &Settings::rewind_depth, .offer = &Game::offer_rewind, .cycle = kRewindDepths, .under = 100,
     .over = 100, .format = "%d", .unlisted = 50},
    /* kRewindInterval */
    {.field = &Settings::rewind_interval, .offer = &Game::offer_rewind, .cycle = kRewindIntervals, .under = 30,
     .over = 30, .format = "%d", .unlisted = 15},
    /* kVsync */
    {.field = &Settings::vsync_mode, .offer = &Game::offer_vsync, .cycle = kVsyncModes, .under = 2, .over = 2,
     .names = kVsyncNames, .other = "On"},
    /* kFullscreen */
    {.field = &Settings::fullscreen, .cycle = kFullscreenModes, .under = 1, .over = 0, .names = kFullscreenNames,
     .show_lo = 0, .show_hi = 2},
    /* kDeadzone */
    {.field = &Settings::deadzone_p1, .step = step_deadzone, .format = "%d%%", .show_lo = 0, .show_hi = 50},
};

bool listed(std::span<const int> cycle, int v) { return std::find(cycle.begin(), cycle.end(), v) != cycle.end(); }

void cycle_choice(LauncherModel* m, ChoiceId id) {
  const Choice& c = kChoices[id];
  // A choice the game does not offer keeps its value untouched.
  if (!m || (c.offer && !offered(m, c.offer))) return;
  int32_t& v = m->settings.*c.field;
  if (c.step) {
    v = c.step(v);
    return;
  }
  // Dereferencing min_element needs a non-empty cycle, which every entry without step has.
  const int fallback = v < *std::min_element(c.cycle.begin(), c.cycle.end()) ? c.under : c.over;
  v = next_in(v, c.cycle, fallback);
}

const char* choice_label(const LauncherModel* m, ChoiceId id) {
  // One buffer per choice, so labels of different choices can be held at the same time. Each label
  // lasts until the same choice is labelled again.
  static char bufs[kChoiceCount][24];
  const Choice& c = kChoices[id];
  // A null model shows as value 0 before the range and names apply, so kScale reads "1x".
  int v = m ? m->settings.*c.field : 0;
  if (c.unlisted && !listed(c.cycle, v)) v = *c.unlisted;
  v = clamp(v, c.show_lo, c.show_hi);
  for (const Named& n : c.names)
    if (n.value == v) return n.text;
  if (c.other) return c.other;
  // Reached only when no name matched and there is no other text.
  return format(bufs[id], c.format, v);
}

// A choice among names the game or its console lists; a value outside the
// list steps to the first name.
struct ListedChoice {
  int32_t Settings::*field;
  int (*count)(const LauncherModel* m);  // 0: nothing to choose
  // Called only with an index in 0..count-1.
  const char* (*name_at)(const LauncherModel* m, int i);
  const char* none;  // the label without a list
  // A stored value past the end steps on by remainder (the screen kind's
  // rule, (v + 1) % n) instead of starting over at 0.
  bool by_remainder = false;
};

// The order must match the kListed entries.
enum ListedId { kScreenKind, kLanguage, kDisplayLayout, kListedCount };

// Consoles without their own screen kinds get the usual four.
const char* screen_kind_at(const LauncherModel* m, int i) {
  static const char* const kKinds[4] = {"Raw", "CRT", "Composite", "Trinitron"};
  const LauncherConsole* c = m->console;
  // Uses the same test as screen_kind_count, so i stays below 4 when the built-in kinds are used.
  return (c && c->screen_kinds && c->screen_kind_count > 0) ? c->screen_kinds[i] : kKinds[i];
}
// Safe to index only because language_count was nonzero, which proves the game and the name array
// exist.
const char* language_at(const LauncherModel* m, int i) { return m->game->language_names[i]; }
const char* layout_at(const LauncherModel* m, int i) { return m->game->display_layout_names[i]; }

const ListedChoice kListed[kListedCount] = {
    /* kScreenKind */ {&Settings::screen_kind, screen_kind_count, screen_kind_at, "Raw", true},
    /* kLanguage */ {&Settings::language, language_count, language_at, ""},
    /* kDisplayLayout */ {&Settings::display_layout, layout_count, layout_at, "Default"},
};

// Examples with n 4: by remainder, 3 becomes 0, -5 becomes 0 and 9 becomes 2. Otherwise 9 becomes
// 0, 2 becomes 3 and 3 becomes 0. With n 1 the result is always 0.
void cycle_listed(LauncherModel* m, ListedId id) {
  const ListedChoice& c = kListed[id];
  const int n = m ? c.count(m) : 0;
  if (!n) return;
  int32_t& v = m->settings.*c.field;
  if (c.by_remainder) v = ((v < 0 ? -1 : v) + 1) % n;
  else v = (v < 0 || v >= n - 1) ? 0 : v + 1;
}

const char* listed_label(const LauncherModel* m, ListedId id) {
  const ListedChoice& c = kListed[id];
  const int n = m ? c.count(m) : 0;
  if (!n) return c.none;
  // The stored value is clamped only for display and is never written back. A null name shows as
  // empty.
  return text_or(c.name_at(m, clamp(m->settings.*c.field, 0, n - 1)), "");
}

}  // namespace

// Pulls each loaded setting into the range its choice or the game's lists accept. The model must
// be non-null, but the game may be null; then the gated repairs, list clamps and aspect repair are
// skipped.
void repair_settings(LauncherModel* m) {
  RecompLauncherCSettings& s = m->settings;
  const RecompLauncherCGame* g = m->game;
  // An unlisted width is repaired to 960 here, whereas cycling from an unlisted width goes to
  // 1280.
  if (!one_of(s.window_width, {960, 1280, 1600, 1920})) s.window_width = 960;
  s.supersampling = clamp(s.supersampling, 1, 4);
  launcher_model_apply_internal_resolution_settings(m);
  // screen_kind_count is always at least 1, so the range is never empty.
  s.screen_kind = clamp(s.screen_kind, 0, screen_kind_count(m) - 1);
  s.texture_filter = launcher_model_normalize_texture_filter(m, s.texture_filter);
  // An out-of-range filter becomes 4, which its label shows as "Bicubic".
  if (offered(m, &RecompLauncherCGame::offer_fmv_filter) && (s.fmv_filter < 1 || s.fmv_filter > 4)) s.fmv_filter = 4;
  if (!one_of(s.interp_fps, {0, 90, 120, 144, 165, 240})) s.interp_fps = 0;
  if (offered(m, &RecompLauncherCGame::offer_vsync) && (s.vsync_mode < 1 || s.vsync_mode > 3)) s.vsync_mode = 1;
  if (int n = language_count(m)) s.language = clamp(s.language, 0, n - 1);
  if (int n = layout_count(m)) s.display_layout = clamp(s.display_layout, 0, n - 1);
  if (g && g->offer_display_aspect) repair_display_aspect(m);
  // 37 becomes 35, 80 becomes 50, and -3 becomes 0 because integer division truncates toward zero.
  // Player 2's deadzone always mirrors player 1's.
  s.deadzone_p1 = clamp(s.deadzone_p1 / 5 * 5, 0, 50);
  s.deadzone_p2 = s.deadzone_p1;
  // A zero or negative sensitivity counts as unset. It gets 0.06, and Y inversion is reset with
  // it.
  if (s.mouse_sensitivity <= 0.0f) {
    s.mouse_sensitivity = 0.06f;
    s.mouse_invert_y = 0;
  } else {
    s.mouse_sensitivity = clampf(s.mouse_sensitivity, 0.01f, 0.5f);
  }
  s.gyro_sensitivity = s.gyro_sensitivity <= 0.0f ? 1.0f : clampf(s.gyro_sensitivity, 0.25f, 4.0f);
  // 0 means unset and becomes 8 before clamping, the same default the delta and label functions
  // use.
  if (has_ws_cells(m)) s.ws_cells = clamp(s.ws_cells == 0 ? 8 : s.ws_cells, 1, 16);
  launcher_model_apply_renderer_settings(m);
}

}  // namespace tesselui

using namespace tesselui;
using G = RecompLauncherCGame;

extern "C" {

// ---- toggles ----

int launcher_model_toggle_filter(LauncherModel* model) {
  if (!model) return 0;
  // Switching linear filtering on clears sharp scaling where that filter is offered, so the two
  // never show as on together. Switching it off leaves sharp_scaling as it was.
  if (flip(&model->settings.linear_filtering) && offered(model, &G::offer_scaling_filter))
    model->settings.sharp_scaling = 0;
  return model->settings.linear_filtering;
}

// When the game does not offer the choice, returns the current value unchanged, or 0 for a null
// model.
#define GATED_TOGGLE(name, field, gate)                                  \
  int launcher_model_toggle_##name(LauncherModel* model) {               \
    if (!model || !offered(model, &G::gate)) return model ? model->settings.field : 0; \
    return flip(&model->settings.field);                                 \
  }
#define TOGGLE(name, field)                                \
  int launcher_model_toggle_##name(LauncherModel* model) { \
    return model ? flip(&model->settings.field) : 0;       \
  }
GATED_TOGGLE(affine_filter, affine_filter, offer_affine_filter)
GATED_TOGGLE(frame_blend, frame_blend, offer_frame_blend)
GATED_TOGGLE(widescreen, widescreen, offer_widescreen)
GATED_TOGGLE(adaptive_view, adaptive_view, offer_adaptive_view)
GATED_TOGGLE(rewind_enabled, rewind_enabled, offer_rewind)
TOGGLE(frame_interp, frame_interp)
TOGGLE(spu_hq, spu_hq)
TOGGLE(skip_fmv, skip_fmv)
TOGGLE(turbo_loads, turbo_loads)
TOGGLE(geometry_correction, geometry_correction)
TOGGLE(perspective_texturing, perspective_texturing)
#undef GATED_TOGGLE
#undef TOGGLE

int launcher_model_toggle_fullscreen(LauncherModel* model) {
  if (!model) return 0;
  // Only switches between 0 and 1 (Borderless); a stored 2 (Exclusive) turns off.
  model->settings.fullscreen = model->settings.fullscreen ? 0 : 1;
  return model->settings.fullscreen;
}

int launcher_model_toggle_vsync(LauncherModel* model) {
  if (!model) return 0;
  // 2 ("Off") swaps with 1. Any other value, including 3, becomes 2. Without the gate, the current
  // mode is returned unchanged.
  if (offered(model, &G::offer_vsync)) model->settings.vsync_mode = model->settings.vsync_mode == 2 ? 1 : 2;
  return model->settings.vsync_mode;
}

int launcher_model_toggle_scanlines(LauncherModel* model) {
  if (!model) return 0;
  if (!offered(model, &G::offer_scanlines)) return model->settings.scanlines;
  // Switching on with strength 0 gives 50, the same fallback launcher_model_scanline_strength_pct
  // reports.
  if (flip(&model->settings.scanlines) && model->settings.scanline_strength == 0)
    model->settings.scanline_strength = 50;
  return model->settings.scanlines;
}

// ---- cycles and labels ----

void launcher_model_cycle_scale(LauncherModel* model) { cycle_choice(model, kScale); }
const char* launcher_model_scale_label(const LauncherModel* model) { return choice_label(model, kScale); }

// Steps Nearest, then Linear, then Sharp fractional when offered, then back to Nearest; without
// sharp it alternates Nearest and Linear. A stale sharp flag with the gate closed is cleared on
// the next step.
void launcher_model_cycle_scaling_filter(LauncherModel* model) {
  if (!model) return;
  RecompLauncherCSettings& s = model->settings;
  const bool sharp_offered = offered(model, &G::offer_scaling_filter);
  if (sharp_offered && s.sharp_scaling) {
    s.sharp_scaling = 0;
    s.linear_filtering = 0;
  } else if (s.linear_filtering) {
    s.linear_filtering = 0;
    s.sharp_scaling = sharp_offered ? 1 : 0;
  } else {
    s.linear_filtering = 1;
    s.sharp_scaling = 0;
  }
}
const char* launcher_model_scaling_filter_label(const LauncherModel* model) {
  if (!model) return "Nearest";
  // The gate is checked again so a stale sharp flag never shows.
  if (model->settings.sharp_scaling && offered(model, &G::offer_scaling_filter)) return "Sharp fractional";
  return model->settings.linear_filtering ? "Linear" : "Nearest";
}

void launcher_model_cycle_window_size(LauncherModel* model) { cycle_choice(model, kWindowSize); }
const char* launcher_model_window_size_label(const LauncherModel* model) {
  static char buf[32];
  int w = model ? model->settings.window_width : 960;
  if (w <= 0) w = 960;
  const int aspect = model ? model->settings.display_aspect : 0;
  // Height follows the aspect: 1 gives 16:9, 2 or more gives 21:9, and anything else gives 4:3.
  // Width 1920 yields 1080, 822 or 1440 respectively, because of integer division.
  const int h = aspect == 1 ? w * 9 / 16 : (aspect >= 2 ? w * 9 / 21 : w * 3 / 4);
  return format(buf, "%d \xC3\x97 %d", w, h);
}

void launcher_model_cycle_freq(LauncherModel* model) { cycle_choice(model, kFreq); }
const char* launcher_model_freq_label(const LauncherModel* model) { return choice_label(model, kFreq); }

void launcher_model_cycle_supersampling(LauncherModel* model) { cycle_choice(model, kSupersampling); }
const char* launcher_model_supersampling_label(const LauncherModel* model) {
  return choice_label(model, kSupersampling);
}

void launcher_model_cycle_aa(LauncherModel* model) { cycle_choice(model, kAntiAliasing); }
const char* launcher_model_aa_label(const LauncherModel* model) { return choice_label(model, kAntiAliasing); }

void launcher_model_cycle_fmv_filter(LauncherModel* model) { cycle_choice(model, kFmvFilter); }
const char* launcher_model_fmv_filter_label(const LauncherModel* model) { return choice_label(model, kFmvFilter); }

void launcher_model_cycle_screen_kind(LauncherModel* model) { cycle_listed(model, kScreenKind); }
const char* launcher_model_screen_kind_label(const LauncherModel* model) { return listed_label(model, kScreenKind); }

void launcher_model_cycle_interp_fps(LauncherModel* model) { cycle_choice(model, kInterpFps); }
const char* launcher_model_interp_fps_label(const LauncherModel* model) { return choice_label(model, kInterpFps); }

void launcher_model_cycle_rewind_depth(LauncherModel* model) { cycle_choice(model, kRewindDepth); }
const char* launcher_model_rewind_depth_label(const LauncherModel* model) {
  return choice_label(model, kRewindDepth);
}

void launcher_model_cycle_rewind_interval(LauncherModel* model) { cycle_choice(model, kRewindInterval); }
const char* launcher_model_rewind_interval_label(const LauncherModel* model) {
  return choice_label(model, kRewindInterval);
}

void launcher_model_cycle_vsync(LauncherModel* model) { cycle_choice(model, kVsync); }
const char* launcher_model_vsync_label(const LauncherModel* model) { return choice_label(model, kVsync); }

void launcher_model_cycle_fullscreen(LauncherModel* model) { cycle_choice(model, kFullscreen); }
const char* launcher_model_fullscreen_label(const LauncherModel* model) { return choice_label(model, kFullscreen); }

void launcher_model_cycle_language(LauncherModel* model) { cycle_listed(model, kLanguage); }
const char* launcher_model_language_label(const LauncherModel* model) { return listed_label(model, kLanguage); }

void launcher_model_cycle_deadzone_pct(LauncherModel* model) {
  cycle_choice(model, kDeadzone);
  // Copies player 1's deadzone to player 2 after every cycle, so both players keep the same
  // deadzone.
  if (model) model->settings.deadzone_p2 = model->settings.deadzone_p1;
}
const char* launcher_model_deadzone_pct_label(const LauncherModel* model) { return choice_label(model, kDeadzone); }

void launcher_model_cycle_display_layout(LauncherModel* model) { cycle_listed(model, kDisplayLayout); }
const char* launcher_model_display_layout_label(const LauncherModel* model) {
  return listed_label(model, kDisplayLayout);
}

// ---- setters ----

void launcher_model_set_scale(LauncherModel* model, int scale) {
  // Same 1..6 range as kScales.
  if (model) model->settings.window_scale = clamp(scale, 1, 6);
}
void launcher_model_set_fullscreen(LauncherModel* model, int mode) {
  if (model) model->settings.fullscreen = clamp(mode, 0, 2);
}
void launcher_model_set_run_ahead(LauncherModel* model, int frames) {
  // Run-ahead is held to 0..4 frames and ignored when the game does not offer it.
  if (model && offered(model, &G::offer_run_ahead)) model->settings.run_ahead = clamp(frames, 0, 4);
}
void launcher_model_set_vsync(LauncherModel* model, int mode) {
  // Out-of-range modes are ignored, not clamped.
  if (model && offered(model, &G::offer_vsync) && mode >= 1 && mode <= 3) model->settings.vsync_mode = mode;
}
void launcher_model_set_scanline_strength_pct(LauncherModel* model, int pct) {
  // The lower bound of 1 keeps the strength away from 0, which the scanlines toggle treats as
  // unset.
  if (model && offered(model, &G::offer_scanlines)) model->settings.scanline_strength = clamp(pct, 1, 100);
}
int launcher_model_scanline_strength_pct(const LauncherModel* model) {
  const int v = model ? model->settings.scanline_strength : 0;
  // Anything outside 1..100, including a null model, reads as 50.
  return (v >= 1 && v <= 100) ? v : 50;
}
void launcher_model_volume_delta(LauncherModel* model, int delta) {
  if (model) model->settings.volume = clamp_add(model->settings.volume, delta, 0, 100);
}
int launcher_model_ws_cells_delta(LauncherModel* model, int delta) {
  if (!has_ws_cells(model)) return 0;
  const int v = model->settings.ws_cells == 0 ? 8 : model->settings.ws_cells;
  // For example, unset (0) is taken as 8, and a delta of -3 then gives 5. Huge deltas saturate at
  // 1 or 16.
  model->settings.ws_cells = clamp_add(v, delta, 1, 16);
  return model->settings.ws_cells;
}
const char* launcher_model_ws_cells_label(const LauncherModel* model) {
  static char buf[16];
  const int v = model ? model->settings.ws_cells : 0;
  // Shows 8 for the unset value 0 and for a null model.
  return format(buf, "%d cells", v == 0 ? 8 : v);
}

// ---- texture filter ----

void launcher_model_toggle_texture_filter(LauncherModel* model) {
  if (!model) return;
  int32_t& v = model->settings.texture_filter;
  // With a game list, steps to the next listed value, wrapping. An unlisted value goes to the
  // first listed one: with values {0, 1, 3}, 3 becomes 0 and 7 becomes 0. Without a list, it flips
  // between 0 and 1.
  if (int n = texture_filter_count(model)) {
    const int i = texture_filter_index(model, v);
    v = model->game->texture_filter_values[i < 0 ? 0 : (i + 1) % n];
  } else {
    v = v ? 0 : 1;
  }
}
const char* launcher_model_texture_filter_label(const LauncherModel* model) {
  if (!model) return "Nearest";
  if (texture_filter_count(model)) {
    const int i = texture_filter_index(model, model->settings.texture_filter);
    const char* const* labels = model->game->texture_filter_labels;
    // An unlisted value shows the first label, and a missing label array shows empty.
    return labels ? text_or(labels[i < 0 ? 0 : i], "") : "";
  }
  return model->settings.texture_filter == 0 ? "Nearest" : "Bilinear";
}
int launcher_model_normalize_texture_filter(const LauncherModel* model, int value) {
  // Without a list, any nonzero value becomes 1.
  if (texture_filter_count(model))
    return texture_filter_index(model, value) >= 0 ? value : model->game->texture_filter_values[0];
  return value ? 1 : 0;
}

// ---- internal resolution ----

int launcher_model_internal_resolution_offered(const LauncherModel* model) { return resolution_count(model) > 0; }
int launcher_model_internal_resolution_count(const LauncherModel* model) { return resolution_count(model); }
const char* launcher_model_internal_resolution_label_at(const LauncherModel* model, int index) {
  // Also rejects the -1 from an unlisted current resolution, which therefore labels as "".
  if (index < 0 || index >= resolution_count(model) || !model->game->internal_resolution_labels) return "";
  return text_or(model->game->internal_resolution_labels[index], "");
}
int launcher_model_internal_resolution_index(const LauncherModel* model) {
  for (int i = 0; i < resolution_count(model); ++i)
    if (model->game->internal_resolution_values[i] == model->settings.internal_resolution) return i;
  return -1;
}
const char* launcher_model_internal_resolution_label(const LauncherModel* model) {
  return launcher_model_internal_resolution_label_at(model, launcher_model_internal_resolution_index(model));
}
void launcher_model_set_internal_resolution(LauncherModel* model, int index) {
  // Out-of-range indexes are ignored.
  if (index >= 0 && index < resolution_count(model))
    model->settings.internal_resolution = model->game->internal_resolution_values[index];
}
void launcher_model_apply_internal_resolution_settings(LauncherModel* model) {
  // Only an unlisted value is replaced, by the first listed one; with no list the value is kept as
  // it is.
  if (resolution_count(model) && launcher_model_internal_resolution_index(model) < 0)
    model->settings.internal_resolution = model->game->internal_resolution_values[0];
}
const char* launcher_model_internal_resolution_note(const LauncherModel* model) {
  const RecompLauncherCGame* g = game_of(model);
  return g ? text_or(g->internal_resolution_note, "") : "";
}

// ---- renderer ----

int launcher_model_renderer_count(const LauncherModel* model) {
  const int n = game_renderer_count(model);
  // Without a game list, two built-in renderers exist, at indexes 0 and 1.
  return n ? n : 2;
}
void launcher_model_toggle_renderer(LauncherModel* model) {
  if (!model) return;
  const int n = launcher_model_renderer_count(model);
  const int i = model->settings.renderer_index;
  // Wraps back to 0 after the last renderer; an out-of-range stored index also restarts at 0.
  select_renderer(model, (i < 0 || i >= n - 1) ? 0 : i + 1);
}
void launcher_model_set_renderer(LauncherModel* model, int index) {
  if (model) select_renderer(model, clamp(index, 0, launcher_model_renderer_count(model) - 1));
}
void launcher_model_set_renderer_id(LauncherModel* model, const char* id) {
  // Does nothing without ids or without a match, and the first matching id wins.
  if (!id || !has_renderer_ids(model)) return;
  for (int i = 0; i < game_renderer_count(model); ++i)
    if (std::strcmp(renderer_id_at(model, i), id) == 0) {
      select_renderer(model, i);
      return;
    }
}
const char* launcher_model_renderer_label_at(const LauncherModel* model, int index) {
  // Game list first: a non-empty label, else the renderer's id, else empty.
  if (const int n = game_renderer_count(model)) {
    if (index < 0 || index >= n) return "";
    const RecompLauncherCGame* g = model->game;
    if (g->renderer_labels && g->renderer_labels[index] && *g->renderer_labels[index]) return g->renderer_labels[index];
    return renderer_id_at(model, index);
  }
  if (index < 0 || index > 1) return "";
  const LauncherConsole* c = model ? model->console : nullptr;
  // Without a game list, the console's label is used when non-null, else the built-in name.
  if (c && c->renderer_labels[index]) return c->renderer_labels[index];
  return index == 0 ? "Software" : "OpenGL";
}
const char* launcher_model_renderer_label(const LauncherModel* model) {
  return launcher_model_renderer_label_at(model, model ? model->settings.renderer_index : 0);
}
void launcher_model_apply_renderer_settings(LauncherModel* model) {
  if (!model) return;
  const int n = launcher_model_renderer_count(model);
  // With ids, the stored id text decides which renderer is selected. An unknown id selects index 0
  // and rewrites the text to the first id.
  if (has_renderer_ids(model)) {
    int pick = 0;
    for (int i = 0; i < n; ++i)
      if (std::strcmp(renderer_id_at(model, i), model->settings.renderer) == 0) {
        pick = i;
        break;
      }
    select_renderer(model, pick);
    return;
  }
  const int i = model->settings.renderer_index;
  // Without ids, an in-range index is kept. Otherwise the first renderer whose label contains
  // "OpenGL" is picked, else index 0; with no game or console lists, a stored 5 becomes 1.
  if (i >= 0 && i < n) return;
  int pick = 0;
  for (int k = 0; k < n; ++k)
    if (std::strstr(launcher_model_renderer_label_at(model, k), "OpenGL")) {
      pick = k;
      break;
    }
  model->settings.renderer_index = pick;
}

// ---- quality presets ----

int launcher_model_quality_offered(const LauncherModel* model, int preset) {
  // Preset p needs bit p of the mask, so 0x1E offers all four presets and bit 0 is never read.
  return presets_offered(model) && preset >= 1 && preset <= 4 && (model->game->quality_presets & (1 << preset));
}
void launcher_model_quality_select(LauncherModel* model, int preset) {
  if (!launcher_model_quality_offered(model, preset)) return;
  // The callback writes straight into the settings. The snapshot taken after it lets tracking
  // compare later edits against what the preset produced.
  model->game->quality_apply(model->game->callback_user_data, preset, &model->settings);
  model->choices.quality_current = model->choices.quality_last = preset;
  model->choices.quality_snapshot = model->settings;
  model->choices.quality_has_snapshot = 1;
  model->choices.settings_changed = 1;
}
void launcher_model_quality_redetect(LauncherModel* model) {
  if (!presets_offered(model) || !model->game->quality_detect) return;
  // The detected preset passes through select's offer check, so an unoffered or out-of-range
  // result changes nothing.
  launcher_model_quality_select(model, model->game->quality_detect(model->game->callback_user_data));
}
void launcher_model_quality_track(LauncherModel* model) {
  if (!presets_offered(model)) return;
  // The first call only takes the snapshot. After that, any difference in the tracked fields marks
  // Custom (5), and it stays 5 until a preset is selected again, even if the settings return to
  // the snapshot.
  if (!model->choices.quality_has_snapshot) {
    model->choices.quality_snapshot = model->settings;
    model->choices.quality_has_snapshot = 1;
    return;
  }
  if (model->choices.quality_current != 5 && tracked_differ(model->settings, model->choices.quality_snapshot))
    model->choices.quality_current = 5;
}
int launcher_model_quality_current(const LauncherModel* model) { return model ? model->choices.quality_current : 0; }
const char* launcher_model_quality_label(int preset) {
  static const char* const kNames[6] = {"", "Low", "Medium", "High", "Ultra", "Custom"};
  // 0 (nothing chosen) has an empty label; 5 is Custom.
  return (preset >= 0 && preset <= 5) ? kNames[preset] : "";
}

// ---- restore defaults, skip on boot ----

int launcher_model_defaults_offered(const LauncherModel* model) {
  const RecompLauncherCGame* g = game_of(model);
  return g && g->default_settings;
}
void launcher_model_request_restore_defaults(LauncherModel* model) {
  // Raises a flag for confirmation; cancel or restore clears it.
  if (launcher_model_defaults_offered(model)) model->choices.restore_defaults_request = 1;
}
void launcher_model_cancel_restore_defaults(LauncherModel* model) {
  if (model) model->choices.restore_defaults_request = 0;
}
int launcher_model_restore_defaults_requested(const LauncherModel* model) {
  return model ? model->choices.restore_defaults_request : 0;
}
void launcher_model_restore_defaults(LauncherModel* model) {
  if (!launcher_model_defaults_offered(model)) return;
  RecompLauncherCSettings& s = model->settings;
  // The whole settings record is replaced by a copy of the game's defaults; then only the rewind
  // and run-ahead fields are held to their ranges.
  s = *model->game->default_settings;
  // Unlisted values take 50 and 15, the same values the rewind labels show for unlisted ones.
  if (!one_of(s.rewind_depth, {50, 100, 150, 200})) s.rewind_depth = 50;
  if (!one_of(s.rewind_interval, {1, 4, 8, 12, 15})) s.rewind_interval = 15;
  s.run_ahead = clamp(s.run_ahead, 0, 4);
  model->choices.restore_defaults_request = 0;
}

void launcher_model_request_skip_toggle(LauncherModel* model) {
  if (!model) return;
  // Switching off takes effect at once. Switching on only raises a request that
  // launcher_model_skip_confirm completes or launcher_model_skip_cancel drops.
  if (model->settings.skip_launcher)
    model->settings.skip_launcher = 0;
  else
    model->choices.skip_launcher_request = 1;
}
void launcher_model_skip_cancel(LauncherModel* model) {
  if (model) model->choices.skip_launcher_request = 0;
}
void launcher_model_skip_confirm(LauncherModel* model) {
  if (!model) return;
  // Sets the flag and clears the request; it does not check whether a request was pending.
  model->settings.skip_launcher = 1;
  model->choices.skip_launcher_request = 0;
}
int launcher_model_skip_requested(const LauncherModel* model) { return model ? model->choices.skip_launcher_request : 0; }

}  // extern "C"
