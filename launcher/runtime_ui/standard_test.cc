/*
 * Tests recomp_runtime_ui_create_standard through its C API and the menu object's internal fields.
 * They cover which rows each bit yields and in what order, how rows group into sections, the view
 * mode's choices and value mapping, the host bound fallbacks, and the two-press confirmation on
 * quit and return to launcher. Each test builds a RecompRuntimeUiStandardConfig and wraps the
 * result in UiPtr so it is destroyed on every path. Some tests drive the menu with input through a
 * TestHost, which records values and activated actions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"
#include "runtime_ui/test_host.h"
#include "tesselui/runtime_ui.h"

namespace tesselui::testing {
namespace {

// Lets unique_ptr call recomp_runtime_ui_destroy; a null UiPtr never invokes the deleter, so
// failed creations need no cleanup.
struct UiDeleter {
  void operator()(RecompRuntimeUi* ui) const { recomp_runtime_ui_destroy(ui); }
};
using UiPtr = std::unique_ptr<RecompRuntimeUi, UiDeleter>;

// Uses the public bit macro, so the tests set bits the same way a host does.
constexpr uint64_t bit(int b) { return RECOMP_RUNTIME_UI_STD_BIT(b); }

// Copies the menu object's section names into strings so whole lists can be compared.
std::vector<std::string> sections(const RecompRuntimeUi* ui) {
  return {ui->section_names, ui->section_names + ui->section_count};
}

std::vector<std::string> option_labels(const RecompRuntimeUiItem& item) {
  std::vector<std::string> out;
  for (size_t i = 0; i < item.choice_count; ++i) out.push_back(item.choices[i]);
  return out;
}

// Linear search by key that skips items with a null key; returns null when the key is absent.
const RecompRuntimeUiItem* find(const RecompRuntimeUi* ui, const std::string& key) {
  for (size_t i = 0; i < ui->config.item_count; ++i)
    if (ui->config.items[i].key && key == ui->config.items[i].key) return &ui->config.items[i];
  return nullptr;
}

// One row's expected fields, compared one by one against the built item.
struct Expected {
  const char* key;
  const char* path;
  int32_t kind, min, max, step;
  const char* label;
  const char* help;
};

// Sets all 64 bits so every table row appears; the rest of the config is zero, so the three
// sentinel bounds fall back to 8, 8 and 10.
TEST(RuntimeUiStandard, EveryBitGivesItsItemInTableOrder) {
  constexpr int32_t T = RECOMP_RUNTIME_UI_TOGGLE, R = RECOMP_RUNTIME_UI_RANGE, C = RECOMP_RUNTIME_UI_CHOICE,
                    A = RECOMP_RUNTIME_UI_ACTION;
  const Expected want[] = {
      {"display.fullscreen", "Display", C, 0, 2, 1, "Fullscreen", "Choose windowed or fullscreen output."},
      {"display.window_scale", "Display", R, 1, 8, 1, "Window scale", "Resize the window in native-size steps."},
      {"display.view_mode", "Display", C, 0, 2, 1, "View mode", "Native, fixed widescreen, or live window aspect."},
      {"display.widescreen_hud", "Display", T, 0, 1, 1, "Edge HUD", "Anchor status groups to widescreen edges."},
      {"display.menu_dim", "Display", R, 0, 100, 10, "Game dimming", "How dark the game gets behind a menu."},
      {"display.menu_opacity", "Display", R, 0, 100, 10, "Menu opacity", "How solid the menus' backgrounds are."},
      {"graphics.integer_scale", "Graphics", T, 0, 1, 1, "Integer scaling",
       "Snap output to whole native-pixel multiples."},
      {"graphics.linear_filter", "Graphics", T, 0, 1, 1, "Linear filter", "Smooth the final game image."},
      {"graphics.texture_filter", "Graphics", C, 0, 1, 1, "Texture filtering", "Choose nearest or linear sampling."},
      {"graphics.fmv_filter", "Graphics", C, 0, 3, 1, "FMV filtering", "Choose how full-motion video is scaled up."},
      {"graphics.resolution_scale", "Graphics", R, 1, 8, 1, "Resolution scale",
       "Set the internal rendering resolution."},
      {"graphics.color_correction", "Graphics", T, 0, 1, 1, "Color correction",
       "Use display-aware handheld color correction."},
      {"graphics.lcd_ghosting", "Graphics", T, 0, 1, 1, "LCD ghosting", "Simulate the original LCD response."},
      {"audio.enabled", "Audio", T, 0, 1, 1, "Audio", "Enable or mute game audio output."},
      {"audio.volume", "Audio", R, 0, 100, 5, "Volume", "Set the in-game mixer volume."},
      {"system.resume", "System", A, 0, 0, 0, "Resume game", "Close settings and return to the game."},
      {"system.state_slot", "System", R, 1, 10, 1, "State slot", "The slot Save state and Load state use."},
      {"system.save_state", "System", A, 0, 0, 0, "Save state", "Save the current state."},
      {"system.load_state", "System", A, 0, 0, 0, "Load state", "Load the current state slot."},
      {"system.pause_in_menu", "System", T, 0, 1, 1, "Pause in menu", "Hold the game while a menu is open."},
      {"system.reset", "System", A, 0, 0, 0, "Reset game", "Reset the emulated machine."},
      {"system.return_to_launcher", "System", A, 0, 0, 0, "Return to launcher",
       "Close the game, open the launcher. Press twice."},
      {"system.quit", "System", A, 0, 0, 0, "Quit game", "Close the game. Press twice."},
  };
  RecompRuntimeUiStandardConfig config{};
  config.standard_items = ~uint64_t{0};  // bits 22 to 63 select nothing
  UiPtr ui(recomp_runtime_ui_create_standard(&config));
  ASSERT_TRUE(ui);
  // 23 rows rather than 64, since set bits with no table row add nothing.
  ASSERT_EQ(ui->config.item_count, std::size(want));
  // The menu object uses the owned array directly, not a copy.
  EXPECT_EQ(ui->config.items, ui->owned_items);
  for (size_t i = 0; i < std::size(want); ++i) {
    const RecompRuntimeUiItem& it = ui->config.items[i];
    const Expected& w = want[i];
    SCOPED_TRACE(w.key);
    EXPECT_STREQ(it.key, w.key);
    EXPECT_STREQ(it.path, w.path);
    EXPECT_EQ(it.kind, w.kind);
    EXPECT_EQ(it.min, w.min);
    EXPECT_EQ(it.max, w.max);
    EXPECT_EQ(it.step, w.step);
    EXPECT_STREQ(it.label, w.label);
    EXPECT_STREQ(it.help, w.help);
    // Only the view mode row gets a value mapping.
    EXPECT_EQ(it.choice_values != nullptr, std::string(w.key) == "display.view_mode");
    const bool confirmed = std::string(w.key) == "system.quit" || std::string(w.key) == "system.return_to_launcher";
    // With every row present, prompt indices match table positions.
    EXPECT_EQ(ui->confirm_prompts[i] != nullptr, confirmed);
  }
  // The expected sections come out in the order the items first name their paths.
  EXPECT_EQ(sections(ui.get()), (std::vector<std::string>{"Display", "Graphics", "Audio", "System"}));
  EXPECT_EQ(option_labels(*find(ui.get(), "display.fullscreen")),
            (std::vector<std::string>{"Windowed", "Borderless", "Exclusive"}));
  EXPECT_EQ(option_labels(*find(ui.get(), "graphics.texture_filter")),
            (std::vector<std::string>{"Nearest", "Linear"}));
  EXPECT_EQ(option_labels(*find(ui.get(), "graphics.fmv_filter")),
            (std::vector<std::string>{"Nearest", "Bilinear", "Sharp", "Bicubic"}));
  // Indices 21 and 22 are the launcher and quit rows, the last two rows of the table.
  EXPECT_STREQ(ui->confirm_prompts[21], "Press again for the launcher");
  EXPECT_STREQ(ui->confirm_prompts[22], "Press again to quit");
}

// For each selection of bits and extras, checks the sections and the labels in item order, or
// checks that creation fails.
TEST(RuntimeUiStandard, SelectionDecidesSectionsAndItems) {
  struct Case {
    const char* name;
    uint64_t bits;
    size_t extras;
    std::vector<std::string> sections;
    std::vector<std::string> labels;  // in array order; empty with null expected
    bool null;
  };
  // The host items cover an existing path, a new path and a null path.
  const RecompRuntimeUiItem extras[] = {
      make_item("host.a", "Display", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Host A"),
      make_item("host.b", "Extras", RECOMP_RUNTIME_UI_RANGE, 0, 9, 1, "Host B"),
      make_item("host.c", nullptr, RECOMP_RUNTIME_UI_ACTION, 0, 0, 0, "Host C"),
  };
  // bit(19) alone yields both backdrop rows. host.c's null path lands in a Settings section. No
  // bits and no extras makes the item count zero. Bits 22 and 63 enlarge the allocation but fill
  // no row, and null is still expected. The last case puts extras after every standard row.
  const std::vector<Case> cases = {
      {"bit 19 alone", bit(19), 0, {"Display"}, {"Game dimming", "Menu opacity"}, false},
      {"extras alone", 0, 3, {"Display", "Extras", "Settings"}, {"Host A", "Host B", "Host C"}, false},
      {"nothing", 0, 0, {}, {}, true},
      {"only unused bits", bit(22) | bit(63), 0, {}, {}, true},
      {"four sections", bit(0) | bit(4) | bit(10) | bit(12), 0, {"Display", "Graphics", "Audio", "System"},
       {"Fullscreen", "Integer scaling", "Audio", "Resume game"}, false},
      {"extras follow the standard items", bit(18) | bit(1), 1, {"Display", "System"},
       {"Window scale", "Quit game", "Host A"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecompRuntimeUiStandardConfig config{};
    config.standard_items = c.bits;
    // A null pointer goes with a count of zero; the builder ignores the count without an array in
    // any case.
    config.extra_items = c.extras ? extras : nullptr;
    config.extra_item_count = c.extras;
    UiPtr ui(recomp_runtime_ui_create_standard(&config));
    // A null result needs no destroy, since UiPtr then holds nothing.
    if (c.null) {
      EXPECT_FALSE(ui);
      continue;
    }
    ASSERT_TRUE(ui);
    EXPECT_EQ(sections(ui.get()), c.sections);
    std::vector<std::string> labels;
    for (size_t i = 0; i < ui->config.item_count; ++i) labels.push_back(ui->config.items[i].label);
    EXPECT_EQ(labels, c.labels);
  }
}

// Fullscreen and bit 3's row sit on Display while bit 4's integer scaling goes to Graphics, so the
// host's Display item is the third entry of section 0.
TEST(RuntimeUiStandard, HostItemOnDisplayPageFollowsTheStandardOnes) {
  const RecompRuntimeUiItem extra = make_item("host.a", "Display", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Host A");
  RecompRuntimeUiStandardConfig config{};
  config.standard_items = bit(0) | bit(3) | bit(4);
  config.extra_items = &extra;
  config.extra_item_count = 1;
  UiPtr ui(recomp_runtime_ui_create_standard(&config));
  // Section 0 is Display, the first path the items name.
  recomp_runtime_ui_enter_section(ui.get(), 0);
  ASSERT_EQ(recomp_runtime_ui_page_entry_count(ui.get()), 3u);
  EXPECT_STREQ(recomp_runtime_ui_page_entry(ui.get(), 2, nullptr, 0)->key, "host.a");
  // The copy is shallow: the host's strings are shared.
  EXPECT_EQ(recomp_runtime_ui_page_entry(ui.get(), 2, nullptr, 0)->label, extra.label);
}

// The first half checks the compacted choices and their values for several view_modes masks; the
// second checks the bound fallbacks, a label override, and that stepping skips modes that aren't
// offered.
TEST(RuntimeUiStandard, ViewModeOptionsAndBounds) {
  struct Case {
    uint32_t modes;
    std::vector<std::string> labels;
    std::vector<int32_t> values;
  };
  // Values keep the mode number, so adaptive alone maps to 0 and 2; adding 1u and 8u to both named
  // bits still gives exactly three choices.
  const Case cases[] = {
      {0, {"Native"}, {0}},
      {RECOMP_RUNTIME_UI_VIEW_ADAPTIVE, {"Native", "Adaptive"}, {0, 2}},
      {RECOMP_RUNTIME_UI_VIEW_WIDESCREEN, {"Native", "16:9 fixed"}, {0, 1}},
      {RECOMP_RUNTIME_UI_VIEW_WIDESCREEN | RECOMP_RUNTIME_UI_VIEW_ADAPTIVE | 1u | 8u,
       {"Native", "16:9 fixed", "Adaptive"},
       {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modes);
    RecompRuntimeUiStandardConfig config{};
    config.standard_items = bit(2);
    config.view_modes = c.modes;
    UiPtr ui(recomp_runtime_ui_create_standard(&config));
    ASSERT_TRUE(ui);
    const RecompRuntimeUiItem& view = ui->config.items[0];
    EXPECT_EQ(option_labels(view), c.labels);
    EXPECT_EQ(std::vector<int32_t>(view.choice_values, view.choice_values + view.choice_count), c.values);
    EXPECT_EQ(view.choices, ui->owned_choice_labels);
    EXPECT_EQ(view.choice_values, ui->owned_choice_values);
    // No two-press row is chosen, so no prompt array was allocated.
    EXPECT_EQ(ui->confirm_prompts, nullptr);
  }

  // Without fixed widescreen, right on Native goes to Adaptive and back.
  TestHost host;
  host.values["display.view_mode"] = 0;
  RecompRuntimeUiStandardConfig config{};
  // Takes the base config from TestHost so value changes land in host.values.
  config.base = host.config(nullptr, 0);
  config.standard_items = bit(2) | bit(1) | bit(7) | bit(21);
  config.view_modes = RECOMP_RUNTIME_UI_VIEW_ADAPTIVE;
  // Renames native only; adaptive keeps its default label.
  config.view_mode_labels[0] = "Original";
  // -3 and 0 are non-positive, so window scale and state slots fall back to 8 and 10, while 4 is
  // kept.
  config.max_window_scale = -3;
  config.max_resolution_scale = 4;
  config.state_slots = 0;
  UiPtr ui(recomp_runtime_ui_create_standard(&config));
  ASSERT_TRUE(ui);
  EXPECT_EQ(find(ui.get(), "display.window_scale")->max, 8);
  EXPECT_EQ(find(ui.get(), "graphics.resolution_scale")->max, 4);
  EXPECT_EQ(find(ui.get(), "system.state_slot")->max, 10);
  EXPECT_EQ(option_labels(*find(ui.get(), "display.view_mode")), (std::vector<std::string>{"Original", "Adaptive"}));
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // Window scale precedes view mode on the Display page and fullscreen isn't chosen, so the view
  // mode row is entry 1.
  ui->cursor = 1;
  ASSERT_STREQ(recomp_runtime_ui_page_entry(ui.get(), 1, nullptr, 0)->key, "display.view_mode");
  // Stepping right moves to the next choice, whose value is 2 rather than 1 because fixed
  // widescreen isn't offered.
  recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_RIGHT, 1, 0);
  EXPECT_EQ(host.values["display.view_mode"], 2);
  // From the last choice, stepping right wraps back to Native.
  recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_RIGHT, 1, 0);
  EXPECT_EQ(host.values["display.view_mode"], 0);
}

TEST(RuntimeUiStandard, QuitAndLauncherNeedTwoPresses) {
  TestHost host;
  RecompRuntimeUiStandardConfig config{};
  config.base = host.config(nullptr, 0);
  // Bits 12, 17 and 18 give resume, launcher and quit, at cursor 0, 1 and 2 in table order.
  config.standard_items = bit(12) | bit(17) | bit(18);
  UiPtr ui(recomp_runtime_ui_create_standard(&config));
  ASSERT_TRUE(ui);
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  auto accept = [&] { recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0); };

  ui->cursor = 2;  // Quit game
  // The first press only shows the prompt for 180 frames and activates nothing.
  accept();
  EXPECT_TRUE(host.activated.empty());
  EXPECT_STREQ(ui->status, "Press again to quit");
  EXPECT_EQ(ui->status_frames, 180u);
  ui->status_frames = 1;  // the last frame of the prompt
  // A second press while the prompt is still showing runs the action.
  accept();
  EXPECT_EQ(host.activated, std::vector<std::string>{"system.quit"});
  EXPECT_STREQ(ui->status, "Done");
  EXPECT_EQ(ui->pending_confirm, nullptr);

  // A prompt that ran out, or one for the other action, starts over.
  ui->cursor = 1;  // Return to launcher
  accept();
  EXPECT_STREQ(ui->status, "Press again for the launcher");
  ui->cursor = 2;
  // Pressing quit while the launcher prompt is pending prompts again instead of running either
  // action.
  accept();
  EXPECT_STREQ(ui->status, "Press again to quit");
  // An expired prompt no longer counts, so the next press prompts afresh and only the press after
  // it runs.
  ui->status_frames = 0;
  accept();
  EXPECT_EQ(host.activated.size(), 1u);
  accept();
  EXPECT_EQ(host.activated.size(), 2u);

  // Unconfirmed actions run at once.
  ui->cursor = 0;
  // Resume carries no prompt, so a single press activates it.
  accept();
  EXPECT_EQ(host.activated.back(), "system.resume");
}

}  // namespace
}  // namespace tesselui::testing
