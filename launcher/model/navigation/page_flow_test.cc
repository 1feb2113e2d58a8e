// The pages' flow rules: players, captures, run-ahead, input sources
// and the controller page's inputs for a GBA game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/netplay/netplay_lobby.h"
#include "tesselui/keybinds.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

class PageFlow : public ::testing::Test {
 protected:
  // A "GBA" game with no console makes shared_keyboard and is_gba both true for every test.
  // offer_run_ahead lets the run-ahead cycle act.
  void SetUp() override {
    game_.platform_code = "GBA";
    game_.offer_run_ahead = 1;
    m_ = launcher_model_create();
    // The model is initialised with only game_ set; its other arguments are null.
    launcher_model_init(m_, nullptr, &game_, nullptr);
  }
  void TearDown() override { launcher_model_destroy(m_); }
  // Value-initialised, so every callback and optional field starts null or zero until a test sets
  // it.
  RecompLauncherCGame game_{};
  LauncherModel* m_ = nullptr;
};

TEST_F(PageFlow, CapturesOneAtATime) {
  // Index 17 is the last hotkey that the header's 0 to 17 range admits.
  launcher_model_begin_hk_capture(m_, 17);
  EXPECT_EQ(launcher_model_capture_kind(m_), LAUNCHER_CAPTURE_HOTKEY);
  launcher_model_begin_capture(m_, 2);
  EXPECT_EQ(launcher_model_capture_kind(m_), LAUNCHER_CAPTURE_KEY);
  EXPECT_EQ(launcher_model_capture_index(m_), 2);
  // 99 is past the input count, so the key capture on index 2 keeps running.
  launcher_model_begin_pad_capture(m_, 99);
  EXPECT_EQ(launcher_model_capture_kind(m_), LAUNCHER_CAPTURE_KEY) << "an index outside the list does nothing";
  launcher_model_cancel_capture(m_);
  EXPECT_EQ(launcher_model_capture_kind(m_), LAUNCHER_CAPTURE_NONE);
}

// The ten names depend on the keybinds button order matching the kGba mask in page_flow.cc.
TEST_F(PageFlow, GbaShowsItsTenButtons) {
  std::string names;
  for (int i = 0; i < launcher_model_input_count(m_); ++i)
    if (launcher_model_input_shown(m_, i)) names += std::string(launcher_model_input_name(m_, i)) + " ";
  EXPECT_EQ(names, "A B L R Start Select Up Down Left Right ");
  // Shared bindings make the inputs capturable.
  EXPECT_TRUE(launcher_model_inputs_capturable(m_));
}

TEST_F(PageFlow, KeyCaptureBindsTheCurrentPlayer) {
  // Sets up the keyboard bindings before the capture writes to them.
  tesselui_keybinds_init(nullptr);
  launcher_model_set_player(m_, 1);
  launcher_model_begin_capture(m_, 0);
  // Model player 1 is stored as keybinds player 2; SDL names scancode 4 "A".
  launcher_model_capture_key(m_, 4 /* SDL_SCANCODE_A */);
  EXPECT_EQ(launcher_model_capture_kind(m_), LAUNCHER_CAPTURE_NONE);
  EXPECT_EQ(tesselui_keybinds_get_button(2, 0), 4);
  EXPECT_STREQ(launcher_model_input_key_text(m_, 1, 0), "A");
}

TEST_F(PageFlow, RunAheadAndInputSourceCycles) {
  std::string seen;
  // Six labels over five values show the wrap back to Off.
  for (int i = 0; i < 6; ++i) {
    seen += std::string(launcher_model_run_ahead_label(m_)) + ",";
    launcher_model_cycle_run_ahead(m_);
  }
  EXPECT_EQ(seen, "Off,1 frame,2 frames,3 frames,4 frames,Off,");
  seen.clear();
  // Player index 1 selects input_source_p2. Four steps from a fresh model pass through every
  // source and wrap once.
  for (int i = 0; i < 4; ++i) {
    launcher_model_cycle_input_source(m_, 1);
    seen += std::string(launcher_model_input_source_label(m_, 1)) + ",";
  }
  EXPECT_EQ(seen, "Keyboard,Gamepad,None,Keyboard,");
  EXPECT_EQ(m_->settings.input_source_p2, RECOMP_LAUNCHER_INPUT_KEYBOARD);
}

TEST_F(PageFlow, HeaderTitleFallsBackToTheWindowTitle) {
  const struct {
    const char* game_title;
    const char* window_title;
    const char* want;
  } cases[] = {{"Thornvale", "Window", "Thornvale"}, {nullptr, "Window", "Window"}, {"", "Window", "Window"},
               {nullptr, nullptr, "Launcher"},       {nullptr, "", "Launcher"}};
  RecompLauncherCGame game{};
  m_->game = &game;
  for (const auto& c : cases) {
    game.game_title = c.game_title;
    EXPECT_STREQ(launcher_model_header_title(m_, c.window_title), c.want) << (c.window_title ? c.window_title : "-");
  }
  // With no game at all, the window title is still used.
  m_->game = nullptr;
  EXPECT_STREQ(launcher_model_header_title(m_, "Window"), "Window");
}

TEST_F(PageFlow, AssistToolMessageIsTheToolsOrItsOutcome) {
  // The fake tool: user_data holds the text it writes (empty: none) and the
  // index is its answer.
  struct Tool {
    const char* says;
    int ran_with = -1;
  };
  const struct {
    const char* says;
    int index;
    const char* want;
  } cases[] = {{"Fixed 3 saves.", 0, "Fixed 3 saves."}, {"", 1, "Done."}, {"", 0, "The tool failed."}};
  for (const auto& c : cases) {
    Tool tool{c.says};
    game_.callback_user_data = &tool;
    // The lambda captures nothing, so it converts to the plain function pointer that the callback
    // field holds.
    game_.assist_tool_run = [](void* u, int32_t index, char* message, int32_t size) -> int32_t {
      auto* t = static_cast<Tool*>(u);
      t->ran_with = index;
      std::snprintf(message, static_cast<size_t>(size), "%s", t->says);
      return index;
    };
    launcher_model_run_assist_tool(m_, c.index);
    EXPECT_EQ(tool.ran_with, c.index);
    EXPECT_STREQ(launcher_model_assist_message(m_), c.want) << c.index << " " << c.says;
  }
  // Without a callback the tool is not run, so the previous case's message remains.
  game_.assist_tool_run = nullptr;
  launcher_model_run_assist_tool(m_, 0);
  EXPECT_STREQ(launcher_model_assist_message(m_), "The tool failed.") << "no tool: the last message stays";
  // A null model neither runs anything nor crashes, and its message reads "".
  launcher_model_run_assist_tool(nullptr, 0);
  EXPECT_STREQ(launcher_model_assist_message(nullptr), "");
}

TEST_F(PageFlow, PlayNeedsARom) {
  EXPECT_FALSE(launcher_model_can_launch(m_));
  // rom_selected alone is enough for can_launch here.
  m_->rom.rom_selected = 1;
  EXPECT_TRUE(launcher_model_can_launch(m_));
}

TEST_F(PageFlow, SoloPlayOnlyOutsideTheNetplayViews) {
  const struct {
    int view;
    bool netplay;
  } views[] = {{LAUNCHER_VIEW_HOME, false},        {LAUNCHER_VIEW_SETTINGS, false}, {LAUNCHER_VIEW_CONTROLLERS, false},
               {LAUNCHER_VIEW_NETPLAY, true},      {LAUNCHER_VIEW_MODS, false},     {LAUNCHER_VIEW_ASSIST, false},
               {LAUNCHER_VIEW_CREDITS, false},     {LAUNCHER_VIEW_LOBBY, true},     {LAUNCHER_VIEW_NETPLAY_MODE, true},
               {LAUNCHER_VIEW_LOBBY_SERVER, true}};
  // Every view is checked both ways, so the two functions are seen to disagree on every view.
  for (const auto& v : views) {
    EXPECT_EQ(launcher_model_is_netplay_view(v.view) != 0, v.netplay) << v.view;
    EXPECT_EQ(launcher_model_solo_play_shown(v.view) != 0, !v.netplay) << v.view;
  }
}

TEST_F(PageFlow, PlayTakesTheFocusOnTheHomeViewWhenItCanBePressed) {
  const struct {
    int view;
    int rom_selected;
    int resume;
    bool play;
  } cases[] = {
      {LAUNCHER_VIEW_HOME, 1, 0, true},
      {LAUNCHER_VIEW_HOME, 1, 1, true},    // RESUME
      {LAUNCHER_VIEW_HOME, 0, 0, false},   // no ROM yet: the ROM picker comes first
      {LAUNCHER_VIEW_SETTINGS, 1, 0, false},
      {LAUNCHER_VIEW_MODS, 1, 0, false},
      {LAUNCHER_VIEW_LOBBY, 1, 0, false},
  };
  for (const auto& c : cases) {
    launcher_model_set_view(m_, c.view);
    m_->rom.rom_selected = c.rom_selected;
    // resume is set but does not change the expected result: RESUME takes the focus as PLAY does.
    m_->resume = c.resume;
    EXPECT_EQ(launcher_model_play_takes_focus(m_) != 0, c.play) << c.view << " " << c.rom_selected;
  }
  EXPECT_FALSE(launcher_model_play_takes_focus(nullptr));
}

// The home page's MORE row: Netplay shows exactly when the game has netplay
// callbacks, in its place between Controls and the optional pages.
TEST_F(PageFlow, HomeLinksFollowTheGamesOffers) {
  // Empty callback structs are enough, because only their non-null address is tested.
  static const RecompLauncherCNetplayCallbacks netplay{};
  static const RecompLauncherCModCallbacks mods{};
  static const char* const tools[] = {"Check"};
  const struct {
    bool netplay, mods, assist, credits;
    std::string labels;
  } cases[] = {
      {false, false, false, false, "Settings,Controls,"},
      {true, false, false, false, "Settings,Controls,Netplay,"},
      {true, true, true, true, "Settings,Controls,Netplay,Mods,Assist Tools,Credits,"},
      {false, true, false, true, "Settings,Controls,Mods,Credits,"},
  };
  for (const auto& c : cases) {
    RecompLauncherCGame g{};
    g.netplay = c.netplay ? &netplay : nullptr;
    g.mods = c.mods ? &mods : nullptr;
    g.assist_tool_names = c.assist ? tools : nullptr;
    // Assist Tools needs both a count above 0 and a names array.
    g.assist_tool_count = c.assist ? 1 : 0;
    g.credits = c.credits ? "Us" : nullptr;
    m_->game = &g;
    LauncherHomeLink links[LAUNCHER_HOME_LINKS_MAX];
    const int n = launcher_model_home_links(m_, links, LAUNCHER_HOME_LINKS_MAX);
    std::string labels;
    for (int i = 0; i < n; ++i) labels += std::string(links[i].label) + ",";
    // The expected lists contain no Setup link, so the wizard is taken as not offered for these
    // games.
    EXPECT_EQ(labels, c.labels);
    for (int i = 0; i < n; ++i)
      if (std::string(links[i].label) == "Netplay") {
        EXPECT_EQ(links[i].view, LAUNCHER_VIEW_NETPLAY);
      }
    // A short array takes the first ones.
    EXPECT_EQ(launcher_model_home_links(m_, links, 1), 1);
    EXPECT_STREQ(links[0].label, "Settings");
  }
  m_->game = &game_;
  // A null out array returns 0 before the model is looked at.
  EXPECT_EQ(launcher_model_home_links(nullptr, nullptr, 3), 0);
}

// Opening Netplay from home connects anew; Esc / B closes a netplay dialog
// before it leaves the page, and leaves home alone.
TEST_F(PageFlow, NetplayFromHomeAndBackByKeys) {
  // Set first so the test can see that opening the link clears it.
  m_->netplay_connected = 1;
  launcher_model_open_home_link(m_, LAUNCHER_VIEW_NETPLAY);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_NETPLAY);
  EXPECT_EQ(m_->netplay_connected, 0);
  m_->np.netplay_dialog = LAUNCHER_NP_DIALOG_HOST;
  launcher_model_back(m_);
  EXPECT_EQ(m_->np.netplay_dialog, LAUNCHER_NP_DIALOG_NONE);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_NETPLAY) << "the dialog closes first";
  launcher_model_back(m_);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_HOME);
  // A third Back on home with nothing open leaves the view unchanged.
  launcher_model_back(m_);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_HOME);
  launcher_model_open_home_link(m_, LAUNCHER_VIEW_SETTINGS);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETTINGS);
  launcher_model_back(nullptr);
}

// Esc / B on the settings page closes its confirmation as Cancel does (the
// setting stays), and a finished setup job's result as OK does, before it
// leaves the page; a running job's window is no dialog Esc closes.
TEST_F(PageFlow, BackClosesTheOpenDialogFirst) {
  launcher_model_open_home_link(m_, LAUNCHER_VIEW_SETTINGS);
  const int skip = m_->settings.skip_launcher;
  // Opens the skip confirmation; Back must close it without applying the toggle.
  launcher_model_request_skip_toggle(m_);
  ASSERT_TRUE(launcher_model_skip_requested(m_));
  EXPECT_TRUE(launcher_model_dialog_open(m_));
  launcher_model_back(m_);
  EXPECT_FALSE(launcher_model_skip_requested(m_));
  EXPECT_EQ(m_->settings.skip_launcher, skip);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETTINGS);
  static const RecompLauncherCSettings defaults{};
  // The game gets default settings, and volume 35 then shows whether Back restored anything.
  game_.default_settings = &defaults;
  m_->settings.volume = 35;
  launcher_model_request_restore_defaults(m_);
  ASSERT_TRUE(launcher_model_restore_defaults_requested(m_));
  launcher_model_back(m_);
  EXPECT_FALSE(launcher_model_restore_defaults_requested(m_));
  EXPECT_EQ(m_->settings.volume, 35) << "nothing restored";
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETTINGS);
  std::snprintf(m_->setup.job_result, sizeof m_->setup.job_result, "%s", "Done.");
  // The same result text while the job runs is not a dialog.
  m_->setup.job_running = 1;
  EXPECT_FALSE(launcher_model_dialog_open(m_));
  m_->setup.job_running = 0;
  EXPECT_TRUE(launcher_model_dialog_open(m_));
  launcher_model_back(m_);
  EXPECT_EQ(m_->setup.job_result[0], '\0');
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETTINGS);
  EXPECT_FALSE(launcher_model_dialog_open(m_));
  // With every dialog closed, Back finally leaves the settings page.
  launcher_model_back(m_);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_HOME);
  EXPECT_FALSE(launcher_model_dialog_open(nullptr));
}

}  // namespace
}  // namespace tesselui
