/*
 * Tests the launcher model's settings choices: cycling and labelling of each setting, toggles and
 * the game offers that gate them, range-holding setters, game-supplied lists (texture filters,
 * resolutions, languages, layouts, renderers), quality presets, restoring defaults, the
 * skip-on-boot request and the repairs launcher_model_init makes at start-up. Most tests build a
 * zeroed model with raw() so a value goes into the setting exactly as written. The StartUp and
 * DisplayAspect tests go through init() so the start-up repairs run. Every model points at the
 * fixture's game_, so a change to game_ is seen by a model built earlier.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/record.h"
#include "model/rom/program_folder.h"
#include "tesselui/launcher_model.h"
#include "testing/test_util.h"

namespace {

using Field = int32_t RecompLauncherCSettings::*;

// Every offer switched on; lists left to each test.
RecompLauncherCGame all_offers() {
  // Value-initialised, so every list pointer and count starts null or zero and each model falls
  // back to its built-in choices until a test fills one in.
  RecompLauncherCGame g{};
  g.system_name = "SUPER NINTENDO";
  g.offer_renderer = g.offer_rewind = g.offer_vsync = g.offer_shader = 1;
  g.offer_frame_blend = g.offer_run_ahead = g.offer_display_aspect = 1;
  g.offer_scaling_filter = g.offer_affine_filter = g.offer_widescreen = 1;
  g.offer_adaptive_view = g.offer_fmv_filter = g.offer_scanlines = 1;
  return g;
}

// Fixture that owns one game and one model. Each test reuses that model object, rebuilt by raw()
// or init().
class Choices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the program folder at an empty temporary folder for the test, so anything resolved
    // under the program folder finds nothing left by another test.
    tesselui::set_program_folder_for_testing(exe_dir_.path().c_str());
    game_ = all_offers();
  }
  // Restores the program folder so later tests in the binary do not see this fixture's temporary
  // folder.
  void TearDown() override { tesselui::set_program_folder_for_testing(nullptr); }
  // A model built from settings as they stand, without start-up repairs.
  LauncherModel& raw() {
    // Zeroes the whole model, including settings, choices and the console pointer. Every call
    // hands back the same m_, so a reference taken earlier now sees the wiped state too.
    std::memset(&m_, 0, sizeof m_);
    m_.game = &game_;
    return m_;
  }
  // Runs the real initialiser on a copy source of the given settings and this fixture's game,
  // applying the start-up repairs the StartUp tests check.
  LauncherModel& init(const RecompLauncherCSettings& s) {
    launcher_model_init(&m_, &s, &game_, nullptr);
    return m_;
  }
  thv::testing::TempDir exe_dir_;
  // Kept in the fixture because the model keeps only a pointer to it; a test may change offers or
  // lists on it after building a model.
  RecompLauncherCGame game_{};
  LauncherModel m_{};
};

// One table row: the setting's field, its cycle function, and an optional label function, with
// parallel from, to and labels vectors of equal length.
struct CycleCase {
  const char* name;
  Field field;
  void (*cycle)(LauncherModel*);
  // Null when the label depends on more than this one field, as the window size label does; labels
  // is then left empty and never indexed.
  const char* (*label)(const LauncherModel*);
  std::vector<int> from;   // value before each step
  std::vector<int> to;     // value after it
  std::vector<const char*> labels;  // label of each "from" value
};

TEST_F(Choices, CyclesAndLabels) {
  using S = RecompLauncherCSettings;
  // Values off the list show where each cycle lands. The width cycle sends 1024 to 1280.
  // Supersampling 5 and 9 restart at 1 but label as "4x". Interpolation 60 goes to 90 but labels
  // as "60 fps". Deadzone 23 steps to 25, 80 to 0 and -3 to 5.
  const CycleCase cases[] = {
      {"scale", &S::window_scale, launcher_model_cycle_scale, launcher_model_scale_label,
       {1, 5, 6, 9, 0, -2}, {2, 6, 1, 1, 1, -1}, {"1x", "5x", "6x", "9x", "1x", "1x"}},
      {"window width", &S::window_width, launcher_model_cycle_window_size, nullptr,
       {960, 1280, 1600, 1920, 1024, 0}, {1280, 1600, 1920, 960, 1280, 1280}, {}},
      {"frequency", &S::audio_frequency, launcher_model_cycle_freq, launcher_model_freq_label,
       {32000, 44100, 48000, 32040, 22050}, {44100, 48000, 32040, 32000, 32000},
       {"32000 Hz", "44100 Hz", "48000 Hz", "32040 Hz", "22050 Hz"}},
      {"supersampling", &S::supersampling, launcher_model_cycle_supersampling, launcher_model_supersampling_label,
       {1, 2, 3, 4, 0, -1, 5, 9}, {2, 3, 4, 1, 2, 2, 1, 1}, {"1x", "2x", "3x", "4x", "1x", "1x", "4x", "4x"}},
      {"anti-aliasing", &S::anti_aliasing, launcher_model_cycle_aa, launcher_model_aa_label,
       {0, 2, 4, 8, 3}, {2, 4, 8, 0, 0}, {"Off", "2x", "4x", "8x", "On"}},
      {"fmv filter", &S::fmv_filter, launcher_model_cycle_fmv_filter, launcher_model_fmv_filter_label,
       {1, 2, 3, 4, 0, 7}, {2, 3, 4, 1, 1, 1}, {"Nearest", "Bilinear", "Sharp", "Bicubic", "Bicubic", "Bicubic"}},
      {"screen kind", &S::screen_kind, launcher_model_cycle_screen_kind, launcher_model_screen_kind_label,
       {0, 1, 2, 3, -5, 7, 5}, {1, 2, 3, 0, 0, 0, 2},
       {"Raw", "CRT", "Composite", "Trinitron", "Raw", "Trinitron", "Trinitron"}},
      {"interpolation rate", &S::interp_fps, launcher_model_cycle_interp_fps, launcher_model_interp_fps_label,
       {0, 90, 120, 144, 165, 240, 60}, {90, 120, 144, 165, 240, 0, 90},
       {"Display refresh", "90 fps", "120 fps", "144 fps", "165 fps", "240 fps", "60 fps"}},
      {"rewind depth", &S::rewind_depth, launcher_model_cycle_rewind_depth, launcher_model_rewind_depth_label,
       {50, 100, 150, 200, 75}, {100, 150, 200, 50, 100}, {"50", "100", "150", "200", "50"}},
      {"rewind interval", &S::rewind_interval, launcher_model_cycle_rewind_interval,
       launcher_model_rewind_interval_label, {1, 4, 8, 12, 15, 30, 2}, {4, 8, 12, 15, 30, 1, 30},
       {"1", "4", "8", "12", "15", "30", "15"}},
      {"vsync", &S::vsync_mode, launcher_model_cycle_vsync, launcher_model_vsync_label,
       {1, 2, 3, 0, 9}, {2, 3, 1, 2, 2}, {"On", "Off", "Adaptive", "On", "On"}},
      {"fullscreen", &S::fullscreen, launcher_model_cycle_fullscreen, launcher_model_fullscreen_label,
       {0, 1, 2, -1, 5}, {1, 2, 0, 1, 0}, {"Off", "Borderless", "Exclusive", "Off", "Exclusive"}},
      {"deadzone", &S::deadzone_p1, launcher_model_cycle_deadzone_pct, launcher_model_deadzone_pct_label,
       {0, 5, 23, 45, 50, 80, -3}, {5, 10, 25, 50, 0, 0, 5}, {"0%", "5%", "23%", "45%", "50%", "50%", "0%"}},
  };
  // Each from value is tested twice on freshly zeroed models: once for its label, once for the
  // value the cycle leaves. This way the label check cannot leak into the cycle check.
  for (const CycleCase& c : cases) {
    for (size_t i = 0; i < c.from.size(); ++i) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from[i]));
      if (c.label) {
        // raw() is called again below, so this reference and m name the same object; the second
        // call wipes what the label check set.
        LauncherModel& l = raw();
        l.settings.*c.field = c.from[i];
        EXPECT_STREQ(c.label(&l), c.labels[i]);
      }
      LauncherModel& m = raw();
      m.settings.*c.field = c.from[i];
      c.cycle(&m);
      EXPECT_EQ(m.settings.*c.field, c.to[i]);
    }
  }
}

// Starting from a zeroed model, the deadzone climbs in steps of 5 up to 50, then wraps to 0.
// Player two's deadzone is written to match player one at each step.
TEST_F(Choices, DeadzoneCycleWalksToFiftyAndBackForBothPlayers) {
  LauncherModel& m = raw();
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    launcher_model_cycle_deadzone_pct(&m);
    seen.push_back(m.settings.deadzone_p1);
    EXPECT_EQ(m.settings.deadzone_p2, m.settings.deadzone_p1);
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 0, 5}));
}

// The height comes from the width and the display aspect. Aspect 0 gives 1280 by 960 and aspect 1
// gives 1280 by 720. Aspect 5 is labelled as aspect 2. A width of 0 or below is labelled as 960.
TEST_F(Choices, WindowSizeLabelFollowsTheDisplayAspect) {
  const struct {
    int width, aspect;
    const char* label;
  } rows[] = {
      {1280, 0, "1280 \xC3\x97 960"}, {1280, 1, "1280 \xC3\x97 720"}, {1920, 2, "1920 \xC3\x97 822"},
      {1920, 5, "1920 \xC3\x97 822"}, {0, 0, "960 \xC3\x97 720"},   {-4, 1, "960 \xC3\x97 540"},
  };
  for (const auto& r : rows) {
    LauncherModel& m = raw();
    m.settings.window_width = r.width;
    m.settings.display_aspect = r.aspect;
    EXPECT_STREQ(launcher_model_window_size_label(&m), r.label) << r.width << " " << r.aspect;
  }
}

// With the offer on, the filter cycles through three states and returns to Nearest on the fourth
// label.
TEST_F(Choices, ScalingFilterCycleAndTheLinearToggle) {
  LauncherModel& m = raw();
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) {
    labels.push_back(launcher_model_scaling_filter_label(&m));
    launcher_model_cycle_scaling_filter(&m);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Nearest", "Linear", "Sharp fractional", "Nearest"}));
  // Sharp fractional on; switching linear filtering on ends it.
  m.settings.sharp_scaling = 1;
  m.settings.linear_filtering = 0;
  // toggle_filter returns the new linear_filtering value and switches sharp_scaling off, since the
  // two are shown as a single choice.
  EXPECT_EQ(launcher_model_toggle_filter(&m), 1);
  EXPECT_EQ(m.settings.sharp_scaling, 0);
  // Without the scaling filter offer the cycle has two steps.
  game_.offer_scaling_filter = 0;
  LauncherModel& n = raw();
  launcher_model_cycle_scaling_filter(&n);
  launcher_model_cycle_scaling_filter(&n);
  EXPECT_STREQ(launcher_model_scaling_filter_label(&n), "Nearest");
}

// Each toggle returns the field's new value. Starting from zero, the first call gives 1 and the
// second 0. A gated toggle with its offer off must leave the field at 0.
TEST_F(Choices, TogglesAndTheirGates) {
  using S = RecompLauncherCSettings;
  const struct {
    const char* name;
    int (*toggle)(LauncherModel*);
    Field field;
    int32_t RecompLauncherCGame::*gate;  // null: always offered
  } rows[] = {
      {"affine", launcher_model_toggle_affine_filter, &S::affine_filter, &RecompLauncherCGame::offer_affine_filter},
      {"blend", launcher_model_toggle_frame_blend, &S::frame_blend, &RecompLauncherCGame::offer_frame_blend},
      {"widescreen", launcher_model_toggle_widescreen, &S::widescreen, &RecompLauncherCGame::offer_widescreen},
      {"adaptive", launcher_model_toggle_adaptive_view, &S::adaptive_view, &RecompLauncherCGame::offer_adaptive_view},
      {"rewind", launcher_model_toggle_rewind_enabled, &S::rewind_enabled, &RecompLauncherCGame::offer_rewind},
      {"interp", launcher_model_toggle_frame_interp, &S::frame_interp, nullptr},
      {"spu", launcher_model_toggle_spu_hq, &S::spu_hq, nullptr},
      {"fmv", launcher_model_toggle_skip_fmv, &S::skip_fmv, nullptr},
      {"turbo", launcher_model_toggle_turbo_loads, &S::turbo_loads, nullptr},
      {"geometry", launcher_model_toggle_geometry_correction, &S::geometry_correction, nullptr},
      {"perspective", launcher_model_toggle_perspective_texturing, &S::perspective_texturing, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Offers are reset each row, because the row before switched its own gate off on the shared
    // game.
    game_ = all_offers();
    LauncherModel& m = raw();
    EXPECT_EQ(r.toggle(&m), 1);
    EXPECT_EQ(r.toggle(&m), 0);
    if (!r.gate) continue;
    game_.*r.gate = 0;
    r.toggle(&m);
    EXPECT_EQ(m.settings.*r.field, 0) << "not offered";
  }
  game_ = all_offers();
  LauncherModel& m = raw();
  m.settings.fullscreen = 2;
  EXPECT_EQ(launcher_model_toggle_fullscreen(&m), 0);
  EXPECT_EQ(launcher_model_toggle_fullscreen(&m), 1);
  // The vsync toggle flips 2 to 1 and sends every other mode, 1, 3 and 0 included, to 2.
  for (int from : {2, 1, 3, 0}) {
    m.settings.vsync_mode = from;
    EXPECT_EQ(launcher_model_toggle_vsync(&m), from == 2 ? 1 : 2);
  }
  // Switching scanlines on with strength 0 gives strength 50. A strength already set, such as 70,
  // is kept when they are switched on again.
  m.settings.scanline_strength = 0;
  launcher_model_toggle_scanlines(&m);
  EXPECT_EQ(m.settings.scanline_strength, 50);
  // This call switches scanlines off again, so the one after the strength change switches them
  // back on.
  launcher_model_toggle_scanlines(&m);
  m.settings.scanline_strength = 70;
  launcher_model_toggle_scanlines(&m);
  EXPECT_EQ(m.settings.scanlines, 1);
  EXPECT_EQ(m.settings.scanline_strength, 70);
}

// Rows share one model and run in order, so a row that sets no start value begins from what the
// last row left. For example, the -130 volume step starts from the 100 left by the row before it.
TEST_F(Choices, SettersHoldTheirRanges) {
  LauncherModel& m = raw();
  const struct {
    std::function<void()> set;
    Field field;
    int expect;
  } rows[] = {
      {[&] { launcher_model_set_scale(&m, 9); }, &RecompLauncherCSettings::window_scale, 6},
      {[&] { launcher_model_set_scale(&m, 0); }, &RecompLauncherCSettings::window_scale, 1},
      {[&] { launcher_model_set_fullscreen(&m, 3); }, &RecompLauncherCSettings::fullscreen, 2},
      {[&] { launcher_model_set_run_ahead(&m, 7); }, &RecompLauncherCSettings::run_ahead, 4},
      {[&] { launcher_model_set_run_ahead(&m, -1); }, &RecompLauncherCSettings::run_ahead, 0},
      {[&] { launcher_model_set_vsync(&m, 3); }, &RecompLauncherCSettings::vsync_mode, 3},
      {[&] { launcher_model_set_vsync(&m, 4); }, &RecompLauncherCSettings::vsync_mode, 3},
      {[&] { launcher_model_set_scanline_strength_pct(&m, 0); }, &RecompLauncherCSettings::scanline_strength, 1},
      {[&] { launcher_model_set_scanline_strength_pct(&m, 300); }, &RecompLauncherCSettings::scanline_strength, 100},
      {[&] { m.settings.volume = 95; launcher_model_volume_delta(&m, 10); }, &RecompLauncherCSettings::volume, 100},
      {[&] { launcher_model_volume_delta(&m, -130); }, &RecompLauncherCSettings::volume, 0},
      // Huge steps hold at the ends instead of wrapping around.
      {[&] { m.settings.volume = 50; launcher_model_volume_delta(&m, INT_MAX); }, &RecompLauncherCSettings::volume, 100},
      {[&] { m.settings.volume = 50; launcher_model_volume_delta(&m, INT_MIN); }, &RecompLauncherCSettings::volume, 0},
  };
  // The set closure and the check are kept apart so the same model holds every row's change in
  // sequence.
  for (size_t i = 0; i < std::size(rows); ++i) {
    rows[i].set();
    EXPECT_EQ(m.settings.*rows[i].field, rows[i].expect) << "row " << i;
  }
  // The strength getter reports 50 for any stored strength outside 1 to 100.
  m.settings.scanline_strength = 0;
  EXPECT_EQ(launcher_model_scanline_strength_pct(&m), 50);
  m.settings.scanline_strength = 101;
  EXPECT_EQ(launcher_model_scanline_strength_pct(&m), 50);
}

// With no console attached, the delta does nothing and returns 0. With a console whose ws_cells
// flag is set, a zero setting is shown as 8 cells and deltas are held within 1 to 16, INT_MAX and
// INT_MIN included.
TEST_F(Choices, WidescreenCellsOnlyForConsolesWithCells) {
  LauncherModel& m = raw();
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, 1), 0) << "no console";
  LauncherConsole snes{};
  snes.code = "snes";
  snes.ws_cells = 1;
  m.console = &snes;
  EXPECT_STREQ(launcher_model_ws_cells_label(&m), "8 cells");
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, 1), 9);
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, 20), 16);
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, -40), 1);
  EXPECT_STREQ(launcher_model_ws_cells_label(&m), "1 cells");
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, INT_MAX), 16);
  EXPECT_EQ(launcher_model_ws_cells_delta(&m, INT_MIN), 1);
}

// A game's list replaces the built-in choices. A value missing from the list is labelled as the
// first entry, normalised to its value (5 becomes 3), and a toggle goes from it to the first
// entry. After the last entry it wraps to the first.
TEST_F(Choices, GameListsTextureFilterResolutionLanguageLayout) {
  const int32_t filters[] = {3, 7, 9};
  const char* filter_labels[] = {"Point", "Bilinear", "xBR"};
  game_.texture_filter_values = filters;
  game_.texture_filter_labels = filter_labels;
  game_.texture_filter_count = 3;
  LauncherModel& m = raw();
  m.settings.texture_filter = 5;  // not listed
  EXPECT_STREQ(launcher_model_texture_filter_label(&m), "Point");
  EXPECT_EQ(launcher_model_normalize_texture_filter(&m, 5), 3);
  EXPECT_EQ(launcher_model_normalize_texture_filter(&m, 9), 9);
  launcher_model_toggle_texture_filter(&m);
  EXPECT_EQ(m.settings.texture_filter, 3);
  launcher_model_toggle_texture_filter(&m);
  launcher_model_toggle_texture_filter(&m);
  EXPECT_STREQ(launcher_model_texture_filter_label(&m), "xBR");
  launcher_model_toggle_texture_filter(&m);
  EXPECT_EQ(m.settings.texture_filter, 3) << "wraps";
  // With the list count at zero, the built-in two choices apply. Stored value 4 is labelled and
  // normalised as 1, Bilinear, and a toggle from it goes to 0, Nearest.
  game_.texture_filter_count = 0;
  m.settings.texture_filter = 4;
  EXPECT_STREQ(launcher_model_texture_filter_label(&m), "Bilinear");
  EXPECT_EQ(launcher_model_normalize_texture_filter(&m, 4), 1);
  launcher_model_toggle_texture_filter(&m);
  EXPECT_EQ(m.settings.texture_filter, 0);
  EXPECT_STREQ(launcher_model_texture_filter_label(&m), "Nearest");

  const int32_t res[] = {1, 2, 4};
  const char* res_labels[] = {"Native", "2x", "4x"};
  game_.internal_resolution_values = res;
  game_.internal_resolution_labels = res_labels;
  game_.internal_resolution_count = 3;
  game_.internal_resolution_note = "Higher needs a faster GPU.";
  // 3 is not in the value list, so index -1 and an empty label follow. The apply step then resets
  // it to the first value, 1.
  m.settings.internal_resolution = 3;
  EXPECT_EQ(launcher_model_internal_resolution_offered(&m), 1);
  EXPECT_EQ(launcher_model_internal_resolution_index(&m), -1);
  EXPECT_STREQ(launcher_model_internal_resolution_label(&m), "");
  launcher_model_apply_internal_resolution_settings(&m);
  EXPECT_EQ(m.settings.internal_resolution, 1);
  // set_internal_resolution takes a position in the list, not a value: position 2 stores 4, and
  // position 3 is past the end so 4 stays.
  launcher_model_set_internal_resolution(&m, 2);
  EXPECT_STREQ(launcher_model_internal_resolution_label(&m), "4x");
  launcher_model_set_internal_resolution(&m, 3);
  EXPECT_EQ(m.settings.internal_resolution, 4) << "positions outside the list are ignored";
  EXPECT_STREQ(launcher_model_internal_resolution_label_at(&m, 1), "2x");
  EXPECT_STREQ(launcher_model_internal_resolution_note(&m), "Higher needs a faster GPU.");

  const char* langs[] = {"English", "Deutsch", "Japanese"};
  EXPECT_STREQ(launcher_model_language_label(&m), "");
  game_.language_names = langs;
  game_.language_count = 3;
  // With three names, cycling from 2 wraps to 0. A stored 8 is labelled as the last name, not as
  // empty.
  m.settings.language = 2;
  launcher_model_cycle_language(&m);
  EXPECT_STREQ(launcher_model_language_label(&m), "English");
  m.settings.language = 8;
  EXPECT_STREQ(launcher_model_language_label(&m), "Japanese");

  // No layout list yet, so the label is "Default". Once two names are set, the cycle goes from 0
  // to 1 and then wraps to 0.
  EXPECT_STREQ(launcher_model_display_layout_label(&m), "Default");
  const char* layouts[] = {"Stacked", "Side by side"};
  game_.display_layout_names = layouts;
  game_.display_layout_count = 2;
  launcher_model_cycle_display_layout(&m);
  EXPECT_STREQ(launcher_model_display_layout_label(&m), "Side by side");
  launcher_model_cycle_display_layout(&m);
  EXPECT_STREQ(launcher_model_display_layout_label(&m), "Stacked");
}

TEST_F(Choices, RendererListAndFallbacks) {
  LauncherModel& m = raw();
  // With no renderer list on the game, two built-in entries are offered. An index past the end is
  // repaired to the entry whose label is OpenGL.
  EXPECT_EQ(launcher_model_renderer_count(&m), 2);
  EXPECT_STREQ(launcher_model_renderer_label_at(&m, 0), "Software");
  EXPECT_STREQ(launcher_model_renderer_label_at(&m, 1), "OpenGL");
  m.settings.renderer_index = 7;
  launcher_model_apply_renderer_settings(&m);
  EXPECT_EQ(m.settings.renderer_index, 1) << "the first label with OpenGL";

  const char* ids[] = {"soft", "gl", "vk"};
  const char* labels[] = {"Software", nullptr, "Vulkan"};
  game_.renderer_ids = ids;
  game_.renderer_labels = labels;
  game_.renderer_count = 3;
  EXPECT_EQ(launcher_model_renderer_count(&m), 3);
  // A null label falls back to the renderer's identifier.
  EXPECT_STREQ(launcher_model_renderer_label_at(&m, 1), "gl") << "the identifier without a label";
  // apply_renderer_settings finds the index from the stored identifier, so "vk" gives 2. An
  // identifier not in the list, such as "metal", resets the index to 0 and rewrites the identifier
  // to the first one.
  std::strcpy(m.settings.renderer, "vk");
  launcher_model_apply_renderer_settings(&m);
  EXPECT_EQ(m.settings.renderer_index, 2);
  EXPECT_STREQ(launcher_model_renderer_label(&m), "Vulkan");
  // Toggling from the last renderer wraps to index 0 and also writes that renderer's identifier.
  launcher_model_toggle_renderer(&m);
  EXPECT_EQ(m.settings.renderer_index, 0);
  EXPECT_STREQ(m.settings.renderer, "soft");
  launcher_model_set_renderer_id(&m, "gl");
  EXPECT_EQ(m.settings.renderer_index, 1);
  // Position 10 is past the end, and the identifier of the last renderer is stored.
  launcher_model_set_renderer(&m, 10);
  EXPECT_STREQ(m.settings.renderer, "vk");
  std::strcpy(m.settings.renderer, "metal");
  launcher_model_apply_renderer_settings(&m);
  EXPECT_EQ(m.settings.renderer_index, 0);
  EXPECT_STREQ(m.settings.renderer, "soft");
}

// Stands in for a game's quality callbacks. apply records the preset it was given and writes
// settings that depend on it. detect always reports preset 3.
struct PresetHost {
  int applied = 0;
  static void apply(void* user, int32_t preset, RecompLauncherCSettings* s) {
    static_cast<PresetHost*>(user)->applied = preset;
    s->anti_aliasing = preset == 4 ? 8 : 0;
    s->supersampling = preset;
  }
  static int32_t detect(void*) { return 3; }
};

// Bits 1 to 4 mark presets Low to Ultra as offered.
TEST_F(Choices, QualityPresetTurnsCustomWhenATrackedSettingChanges) {
  PresetHost host;
  game_.quality_presets = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4);
  game_.quality_apply = PresetHost::apply;
  game_.quality_detect = PresetHost::detect;
  game_.callback_user_data = &host;
  LauncherModel& m = raw();
  // Selecting a preset calls the game's apply through callback_user_data and marks the settings as
  // changed.
  launcher_model_quality_select(&m, 4);
  EXPECT_EQ(host.applied, 4);
  EXPECT_EQ(m.settings.anti_aliasing, 8);
  EXPECT_EQ(m.choices.settings_changed, 1);
  launcher_model_quality_track(&m);
  EXPECT_STREQ(launcher_model_quality_label(launcher_model_quality_current(&m)), "Ultra");
  // Cycling anti-aliasing from 8 wraps it to 0, a tracked setting. The next track reports Custom
  // (5) and keeps the preset it left, 4, in quality_last.
  launcher_model_cycle_aa(&m);
  launcher_model_quality_track(&m);
  EXPECT_STREQ(launcher_model_quality_label(launcher_model_quality_current(&m)), "Custom");
  EXPECT_EQ(m.choices.quality_last, 4);
  launcher_model_volume_delta(&m, 5);  // not a tracked setting
  // Redetect asks the game's detect callback and applies the preset it returns, here 3. A later
  // track still reports 3 because only the volume, which is not tracked, changed.
  launcher_model_quality_redetect(&m);
  EXPECT_EQ(host.applied, 3);
  launcher_model_volume_delta(&m, 5);
  launcher_model_quality_track(&m);
  EXPECT_EQ(launcher_model_quality_current(&m), 3);

  // The first track without a snapshot only takes one.
  LauncherModel& n = raw();
  n.settings.anti_aliasing = 4;
  // The first track only records a snapshot, so quality_current stays 0. A tracked change after it
  // gives Custom, 5.
  launcher_model_quality_track(&n);
  EXPECT_EQ(n.choices.quality_current, 0);
  n.settings.anti_aliasing = 2;
  launcher_model_quality_track(&n);
  EXPECT_EQ(n.choices.quality_current, 5);

  // Only presets 1 to 5 have labels; 0, 6 and negative numbers give an empty string.
  const struct {
    int preset;
    const char* label;
  } labels[] = {{0, ""}, {1, "Low"}, {2, "Medium"}, {3, "High"}, {4, "Ultra"}, {5, "Custom"}, {6, ""}, {-1, ""}};
  for (const auto& l : labels) EXPECT_STREQ(launcher_model_quality_label(l.preset), l.label) << l.preset;
}

// Restoring copies the game's default settings (volume 80 shows the copy) and repairs some values
// on the way. A rewind depth of 60 becomes 50 and an interval of 30 becomes 15 with depth 100.
// Run-ahead is held within 0 to 4.
TEST_F(Choices, RestoreDefaultsRepairsRewindAndRunAhead) {
  const struct {
    int depth, interval, run_ahead;
    int want_depth, want_interval, want_run_ahead;
  } rows[] = {
      {100, 30, 2, 100, 15, 2},
      {60, 4, -3, 50, 4, 0},
      {200, 1, 9, 200, 1, 4},
  };
  for (const auto& r : rows) {
    RecompLauncherCSettings defaults{};
    defaults.volume = 80;
    defaults.rewind_depth = r.depth;
    defaults.rewind_interval = r.interval;
    defaults.run_ahead = r.run_ahead;
    game_.default_settings = &defaults;
    LauncherModel& m = raw();
    launcher_model_request_restore_defaults(&m);
    EXPECT_EQ(launcher_model_restore_defaults_requested(&m), 1);
    launcher_model_restore_defaults(&m);
    EXPECT_EQ(m.settings.volume, 80);
    EXPECT_EQ(m.settings.rewind_depth, r.want_depth);
    EXPECT_EQ(m.settings.rewind_interval, r.want_interval);
    EXPECT_EQ(m.settings.run_ahead, r.want_run_ahead);
    // The restore clears the pending request.
    EXPECT_EQ(launcher_model_restore_defaults_requested(&m), 0);
  }
  // Without defaults on the game a request is refused, and no flag is raised.
  game_.default_settings = nullptr;
  LauncherModel& m = raw();
  launcher_model_request_restore_defaults(&m);
  EXPECT_EQ(launcher_model_restore_defaults_requested(&m), 0) << "no defaults, no request";
}

// Switching skip-on-boot off happens at once. Switching it on only raises a request, and the
// setting changes only when it is confirmed; cancel leaves it off and confirm clears the request.
TEST_F(Choices, SkipOnBootAsksOnlyToSwitchOn) {
  LauncherModel& m = raw();
  m.settings.skip_launcher = 1;
  launcher_model_request_skip_toggle(&m);
  EXPECT_EQ(m.settings.skip_launcher, 0);
  EXPECT_EQ(launcher_model_skip_requested(&m), 0);
  launcher_model_request_skip_toggle(&m);
  EXPECT_EQ(launcher_model_skip_requested(&m), 1);
  launcher_model_skip_cancel(&m);
  EXPECT_EQ(m.settings.skip_launcher, 0);
  launcher_model_request_skip_toggle(&m);
  launcher_model_skip_confirm(&m);
  EXPECT_EQ(m.settings.skip_launcher, 1);
  EXPECT_EQ(launcher_model_skip_requested(&m), 0);
}

// Each row starts from in-range base values, changes one field, runs init() and checks the
// repaired result. Examples: an unlisted width 1024 falls to 960, and a deadzone of 23 rounds down
// to 20, with player two's 90 set to match player one. Mouse sensitivity 0 becomes 0.06 and clears
// invert-y. Gyro sensitivity is held within 0.25 to 4, except that 0 becomes 1. Widescreen cells 0
// become 8, and language 5 becomes the last of the two names.
TEST_F(Choices, StartUpRepairs) {
  const char* langs[] = {"English", "French"};
  game_.language_names = langs;
  game_.language_count = 2;
  struct Row {
    const char* name;
    std::function<void(RecompLauncherCSettings&)> set;
    std::function<void(const RecompLauncherCSettings&)> check;
  };
  using S = RecompLauncherCSettings;
  const Row rows[] = {
      {"width 1024", [](S& s) { s.window_width = 1024; }, [](const S& s) { EXPECT_EQ(s.window_width, 960); }},
      {"width 1600", [](S& s) { s.window_width = 1600; }, [](const S& s) { EXPECT_EQ(s.window_width, 1600); }},
      {"supersampling 9", [](S& s) { s.supersampling = 9; }, [](const S& s) { EXPECT_EQ(s.supersampling, 4); }},
      {"supersampling 0", [](S& s) { s.supersampling = 0; }, [](const S& s) { EXPECT_EQ(s.supersampling, 1); }},
      {"screen kind 6", [](S& s) { s.screen_kind = 6; }, [](const S& s) { EXPECT_EQ(s.screen_kind, 3); }},
      {"texture filter 5", [](S& s) { s.texture_filter = 5; }, [](const S& s) { EXPECT_EQ(s.texture_filter, 1); }},
      {"fmv 0", [](S& s) { s.fmv_filter = 0; }, [](const S& s) { EXPECT_EQ(s.fmv_filter, 4); }},
      {"fmv 2", [](S& s) { s.fmv_filter = 2; }, [](const S& s) { EXPECT_EQ(s.fmv_filter, 2); }},
      {"interp 60", [](S& s) { s.interp_fps = 60; }, [](const S& s) { EXPECT_EQ(s.interp_fps, 0); }},
      {"interp 144", [](S& s) { s.interp_fps = 144; }, [](const S& s) { EXPECT_EQ(s.interp_fps, 144); }},
      {"vsync 7", [](S& s) { s.vsync_mode = 7; }, [](const S& s) { EXPECT_EQ(s.vsync_mode, 1); }},
      {"language 5", [](S& s) { s.language = 5; }, [](const S& s) { EXPECT_EQ(s.language, 1); }},
      {"deadzone 23", [](S& s) { s.deadzone_p1 = 23; s.deadzone_p2 = 90; },
       [](const S& s) { EXPECT_EQ(s.deadzone_p1, 20); EXPECT_EQ(s.deadzone_p2, 20); }},
      {"deadzone 77", [](S& s) { s.deadzone_p1 = 77; }, [](const S& s) { EXPECT_EQ(s.deadzone_p1, 50); }},
      {"deadzone -7", [](S& s) { s.deadzone_p1 = -7; }, [](const S& s) { EXPECT_EQ(s.deadzone_p1, 0); }},
      {"mouse 0", [](S& s) { s.mouse_sensitivity = 0; s.mouse_invert_y = 1; },
       [](const S& s) { EXPECT_FLOAT_EQ(s.mouse_sensitivity, 0.06f); EXPECT_EQ(s.mouse_invert_y, 0); }},
      {"mouse 2", [](S& s) { s.mouse_sensitivity = 2; s.mouse_invert_y = 1; },
       [](const S& s) { EXPECT_FLOAT_EQ(s.mouse_sensitivity, 0.5f); EXPECT_EQ(s.mouse_invert_y, 1); }},
      {"gyro 0", [](S& s) { s.gyro_sensitivity = 0; }, [](const S& s) { EXPECT_FLOAT_EQ(s.gyro_sensitivity, 1); }},
      {"gyro 9", [](S& s) { s.gyro_sensitivity = 9; }, [](const S& s) { EXPECT_FLOAT_EQ(s.gyro_sensitivity, 4); }},
      {"gyro 0.1", [](S& s) { s.gyro_sensitivity = 0.1f; },
       [](const S& s) { EXPECT_FLOAT_EQ(s.gyro_sensitivity, 0.25f); }},
      {"cells 0", [](S& s) { s.ws_cells = 0; }, [](const S& s) { EXPECT_EQ(s.ws_cells, 8); }},
      {"cells 40", [](S& s) { s.ws_cells = 40; }, [](const S& s) { EXPECT_EQ(s.ws_cells, 16); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Base values are set to ones the repairs leave alone, so only the row's own field can change.
    RecompLauncherCSettings s{};
    s.window_width = 1280;
    s.vsync_mode = 1;
    s.mouse_sensitivity = 0.1f;
    s.gyro_sensitivity = 1;
    r.set(s);
    r.check(init(s).settings);
  }
}

// With fmv filter and vsync not offered, init leaves even out-of-range values as they are.
TEST_F(Choices, StartUpRepairsOnlyWhatTheGameOffers) {
  game_.offer_fmv_filter = 0;
  game_.offer_vsync = 0;
  RecompLauncherCSettings s{};
  s.fmv_filter = 9;
  s.vsync_mode = 7;
  LauncherModel& m = init(s);
  EXPECT_EQ(m.settings.fmv_filter, 9);
  EXPECT_EQ(m.settings.vsync_mode, 7);
}

// Each row sets the game's aspect bits and a stored aspect and expects init to leave the want
// value. With bits 0x7, values are held within 0 to 2. With bits 0x3, 2 becomes 1. With 0x5, 1
// becomes 0 and 4 becomes 2; with 0x1, 2 becomes 0.
TEST_F(Choices, DisplayAspectRepair) {
  const struct {
    int bits, value, want;
  } rows[] = {
      {0x7, -1, 0}, {0x7, 0, 0}, {0x7, 1, 1}, {0x7, 2, 2}, {0x7, 5, 2},
      {0x3, 2, 1},  {0x3, 1, 1}, {0x5, 1, 0}, {0x5, 4, 2}, {0x1, 2, 0},
  };
  for (const auto& r : rows) {
    game_.display_aspect_bits = r.bits;
    RecompLauncherCSettings s{};
    s.display_aspect = r.value;
    EXPECT_EQ(init(s).settings.display_aspect, r.want) << "bits " << r.bits << " value " << r.value;
  }
  // Once the game supplies a two-name aspect list, a stored 3 is held to the last entry, 1.
  const char* names[] = {"4:3", "16:9"};
  game_.display_aspect_names = names;
  game_.display_aspect_count = 2;
  RecompLauncherCSettings s{};
  s.display_aspect = 3;
  EXPECT_EQ(init(s).settings.display_aspect, 1) << "held within the game's list";
}

}  // namespace
