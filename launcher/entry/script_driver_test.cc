// The LNG_SCRIPT driver on a model without a window: parsing, the order of
// commands, waits, the commands that run before the model exists, and its
// messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "entry/script_internal.h"
#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "tesselui/launcher_platform.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::ScopedEnv;

// Each test starts from a flushed SDL event queue, a reset driver and a fresh model, and ends by
// resetting again. Script state and queued events from one test therefore cannot reach the next,
// where exact event counts are checked.
class ScriptDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Later tests check exact counts from SDL_PeepEvents, such as five events, so any event left
    // in the queue would break them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    launcher_debug_reset_for_testing();
    model_ = launcher_model_create();
    ASSERT_NE(model_, nullptr);
  }
  void TearDown() override {
    launcher_model_destroy(model_);
    launcher_debug_reset_for_testing();
    SDL_Quit();
  }
  // Loads the script and returns what the driver printed.
  std::string load(const std::string& script) {
    // LNG_SCRIPT is set only while launcher_debug_init runs, and stderr is captured around that
    // call. The string returned is therefore just the driver's own load message.
    ScopedEnv env("LNG_SCRIPT", script);
    ::testing::internal::CaptureStderr();
    launcher_debug_init();
    return ::testing::internal::GetCapturedStderr();
  }
  std::string step() {
    ::testing::internal::CaptureStderr();
    // Captures what a single frame of the driver prints, so a test can check one message, or none,
    // per command.
    launcher_debug_step(&platform_, model_);
    return ::testing::internal::GetCapturedStderr();
  }

  LauncherModel* model_ = nullptr;
  // A zeroed platform; as the shot test notes, it has no drawable, so screenshots write nothing.
  LauncherPlatform platform_{};
};

TEST_F(ScriptDriver, RunsOneCommandPerFrameThenAsksToClose) {
  // The leading space is trimmed and the empty command between the two semicolons is dropped,
  // giving 4 commands. Seven frames follow: view, the wait command, three idle frames, shot, then
  // quit. The first frame that reports QUIT is the seventh, which shows that wait:3 holds for the
  // command's own frame plus three more.
  EXPECT_EQ(load(" view:settings;;wait:3;shot:pic.png;quit"), "[dbg] script: 4 commands\n");
  EXPECT_TRUE(launcher_debug_active());
  ASSERT_EQ(launcher_debug_command_count(), 4);
  EXPECT_STREQ(launcher_debug_command(0), "view:settings");
  step();
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_SETTINGS);
  step();  // wait:3
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
  }
  step();  // shot: the platform has no drawable yet, so nothing is written
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
  step();  // quit
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_QUIT);
}

TEST_F(ScriptDriver, EndOfScriptClosesToo) {
  load("view:credits");
  step();
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
  step();
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_QUIT);
  // Once the script has ended, later steps keep reporting it as finished rather than running
  // anything again.
  EXPECT_TRUE(launcher_debug_step_impl(&platform_, model_)) << "stays at the end";
}

TEST_F(ScriptDriver, KeepsTheFirst64Commands) {
  std::string script;
  // Seventy commands are given, but only the first 64 are kept, and the load message reports the
  // kept count.
  for (int i = 0; i < 70; ++i) script += "wait:0;";
  EXPECT_EQ(load(script), "[dbg] script: 64 commands\n");
  EXPECT_EQ(launcher_debug_command_count(), 64);
}

TEST_F(ScriptDriver, CutsTheScriptAt2047Characters) {
  // The script is cut at 2047 characters. "player:3;" takes 9 of them, so the second command keeps
  // 2047 - 9 = 2038 of the x's.
  std::string script = "player:3;" + std::string(2100, 'x');
  load(script);
  ASSERT_EQ(launcher_debug_command_count(), 2);
  EXPECT_EQ(std::string(launcher_debug_command(1)).size(), 2047u - 9u);
}

TEST_F(ScriptDriver, PlayerIsHeldWithinTheEightPlayers) {
  // Player numbers are held within 0..7: 12 becomes 7, -3 becomes 0, and 5 is kept.
  load("player:12;player:-3;player:5");
  step();
  EXPECT_EQ(launcher_model_player(model_), 7);
  step();
  EXPECT_EQ(launcher_model_player(model_), 0);
  step();
  EXPECT_EQ(launcher_model_player(model_), 5);
}

TEST_F(ScriptDriver, ViewNamesAndUnknownOnes) {
  const struct {
    const char* name;
    int view;
  } cases[] = {{"dashboard", 0}, {"settings", 1}, {"controller", 2}, {"netplay", 3}, {"assist_tools", 5},
               {"credits", 6},   {"lobby", 7},    {"netplay_mode", 8}};
  std::string script;
  for (const auto& c : cases) script += std::string("view:") + c.name + ";";
  // "mods" and "Settings" both leave the view at 8, the last known view set. The capital S shows
  // that view names are matched exactly.
  load(script + "view:mods;view:Settings");
  for (const auto& c : cases) {
    step();
    EXPECT_EQ(launcher_model_view(model_), c.view) << c.name;
  }
  step();
  step();
  EXPECT_EQ(launcher_model_view(model_), 8) << "unknown names change nothing";
}

TEST_F(ScriptDriver, CapturesStartOnlyForKnownInputs) {
  load("caphk:3;caphk:18;capbtn:0;cappad:1");
  step();
  EXPECT_EQ(launcher_model_capture_kind(model_), LAUNCHER_CAPTURE_HOTKEY);
  EXPECT_EQ(launcher_model_capture_index(model_), 3);
  // The hotkey capture is cancelled here, so the NONE check after caphk:18 shows that 18 started
  // no capture. It does not merely show that the earlier capture was still open.
  launcher_model_cancel_capture(model_);
  step();
  EXPECT_EQ(launcher_model_capture_kind(model_), LAUNCHER_CAPTURE_NONE);
  step();
  EXPECT_EQ(launcher_model_capture_kind(model_), LAUNCHER_CAPTURE_KEY);
  step();
  EXPECT_EQ(launcher_model_capture_kind(model_), LAUNCHER_CAPTURE_PAD);
  EXPECT_EQ(launcher_model_capture_index(model_), 1);
}

TEST_F(ScriptDriver, PadPressNeedsThePadAndAButtonName) {
  load("pad:press:a;pad:jump");
  // Both forms are reported with the full command text, and nothing else is printed.
  EXPECT_EQ(step(), "[dbg] unknown command: pad:press:a\n");
  EXPECT_EQ(step(), "[dbg] unknown command: pad:jump\n");
}

TEST_F(ScriptDriver, MessagesForUnknownCommandsAndKeys) {
  load("jump:3;key:NoSuchKey;key:escape;key:Return;text:hello");
  EXPECT_EQ(step(), "[dbg] unknown command: jump:3\n");
  EXPECT_EQ(step(), "[dbg] unknown key: NoSuchKey\n");
  // The keys escape and Return and the text command print nothing. Each key pushes a key-down and
  // a key-up and the text pushes one event, so five events are queued.
  EXPECT_EQ(step(), "");
  EXPECT_EQ(step(), "");
  EXPECT_EQ(step(), "");
  SDL_Event events[8];
  const int n = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(events[0].type, SDL_KEYDOWN);
  EXPECT_EQ(events[0].key.keysym.sym, SDLK_ESCAPE);
  EXPECT_EQ(events[1].type, SDL_KEYUP);
  EXPECT_EQ(events[2].key.keysym.sym, SDLK_RETURN);
  EXPECT_EQ(events[4].type, SDL_TEXTINPUT);
  EXPECT_STREQ(events[4].text.text, "hello");
}

// "keys:" presses its keys in order, one every other frame, before the
// next command runs; "*N" repeats a key.
TEST_F(ScriptDriver, KeysPressesInOrderEveryOtherFrame) {
  // The keys give three presses: Down twice and Right once. NoSuchKey prints one message, and
  // Return*0 presses nothing. view:settings runs only after all of them.
  load("keys:Down*2,Right,NoSuchKey,Return*0;view:settings");
  std::string printed;
  SDL_Keycode pressed[8];
  int n = 0;
  // The loop stops as soon as the view changes, with a ten-frame limit so that a stalled driver
  // cannot hang the test.
  for (int frame = 0; frame < 10 && launcher_model_view(model_) != LAUNCHER_VIEW_SETTINGS; ++frame) {
    printed += step();
    SDL_Event e;
    // Only key-down events are counted; the key-ups pushed with them are drained and ignored.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1)
      if (e.type == SDL_KEYDOWN && n < 8) pressed[n++] = e.key.keysym.sym;
    if (frame < 7) {
      EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_HOME) << "the keys come first, frame " << frame;
    }
  }
  ASSERT_EQ(n, 3);
  EXPECT_EQ(pressed[0], SDLK_DOWN);
  EXPECT_EQ(pressed[1], SDLK_DOWN);
  EXPECT_EQ(pressed[2], SDLK_RIGHT);
  EXPECT_EQ(printed, "[dbg] unknown key: NoSuchKey\n");
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_SETTINGS);
}

TEST_F(ScriptDriver, LongTextIsCutToOneEvent) {
  // The text is cut to 31 bytes, the most that fits in the SDL text event's fixed buffer with its
  // terminator.
  load("text:" + std::string(300, 'a'));
  step();
  SDL_Event e;
  ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT), 1);
  EXPECT_EQ(std::string(e.text.text), std::string(31, 'a'));
  // Two-byte characters: 15 whole ones, not 15 and the half of another.
  std::string e_acute;
  for (int i = 0; i < 20; ++i) e_acute += "\xc3\xa9";
  // Resets the driver before the second script so that it starts from an empty command list.
  launcher_debug_reset_for_testing();
  load("text:" + e_acute);
  step();
  ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT), 1);
  EXPECT_EQ(std::string(e.text.text), e_acute.substr(0, 30));
}

TEST_F(ScriptDriver, WithoutAModelViewWaitsAndKeyRuns) {
  load("view:settings;key:Return");
  // Without a model, view:settings does not run and does not advance. Repeated pending steps stay
  // on it and push nothing.
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  SDL_Event e;
  EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0) << "the view command waits";
  step();  // with the model the view runs
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_SETTINGS);
  // After the model step ran the view, the pending step can run the key. It pushes a key-down, and
  // the following pending step reports that the script has finished.
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);  // the key runs without a model
  EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 1) << "finished";
}

TEST_F(ScriptDriver, AwaitModsHoldsWhileAJobRunsAndPassesOutsideALoop) {
  load("await:mods;view:settings");
  // In pending steps, await:mods holds the script. A normal step with no job lets it pass
  // silently, and the next step runs the view.
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0) << "held while the mods are prepared";
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_HOME);
  EXPECT_EQ(step(), "") << "a known command";
  step();
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_SETTINGS);
}

TEST_F(ScriptDriver, PendingQuitAndWaits) {
  load("wait:2;quit");
  // Three frames for the wait (the command plus two idle frames), then quit returns 1 on the
  // fourth.
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 1);
}

TEST_F(ScriptDriver, MalformedSizeAndClickAreSkipped) {
  // Each malformed argument is skipped silently and pushes no event, so quit still runs on the
  // fourth frame.
  load("size:0x300;size:abc;click:1;quit");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(step(), "");
  SDL_Event e;
  EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
  step();
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_QUIT);
}

// Arguments that would overflow a conversion, or a window size no driver
// can draw, are held or dropped.
TEST(ScriptArguments, HugeAndNonNumbersAreHeldOrDropped) {
  const struct {
    const char* arg;
    bool ok;
    int w, h;
  } sizes[] = {{"800x600", true, 800, 600},          {"32767x32767", true, 16384, 16384},
               {"99999999999x300", true, 16384, 300}, {"100x1", true, 200, 200},
               {"0x300", false, 0, 0},                {"-5x300", false, 0, 0},
               {"800x", false, 0, 0},                 {"x600", false, 0, 0}};
  for (const auto& c : sizes) {
    int w = 0, h = 0;
    EXPECT_EQ(script_size(c.arg, &w, &h), c.ok) << c.arg;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.arg;
      EXPECT_EQ(h, c.h) << c.arg;
    }
  }
  const struct {
    const char* arg;
    bool ok;
    int x, y;
  } clicks[] = {{"12.9,7.2", true, 12, 7},    {"1e30,1e30", true, 32767, 32767}, {"-1e30,5", true, -32767, 5},
                {"nan,nan", false, 0, 0},     {"inf,1", false, 0, 0},            {"1e999,1", false, 0, 0},
                {"3", false, 0, 0}};
  for (const auto& c : clicks) {
    int x = 0, y = 0;
    EXPECT_EQ(script_click(c.arg, &x, &y), c.ok) << c.arg;
    if (c.ok) {
      EXPECT_EQ(x, c.x) << c.arg;
      EXPECT_EQ(y, c.y) << c.arg;
    }
  }
  // Overflow is held at the int limits instead of wrapping. Reading stops at the first character
  // that is not a digit, and a text with no leading digits gives 0.
  EXPECT_EQ(script_number("99999999999999999999"), INT_MAX);
  EXPECT_EQ(script_number("-99999999999999999999"), INT_MIN);
  EXPECT_EQ(script_number("12abc"), 12);
  EXPECT_EQ(script_number("abc"), 0);
}

TEST_F(ScriptDriver, HugeNumbersHoldAtTheirEnds) {
  // The huge wait is held at INT_MAX frames, so after three more steps quit has still not run.
  load("player:99999999999999999999;wait:99999999999999999999;quit");
  step();
  EXPECT_EQ(model_->current_player, 7);
  step();  // the wait
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE) << "still waiting";
}

TEST_F(ScriptDriver, ClickWithNonFiniteNumbersPushesNothing) {
  load("click:nan,nan;click:1e30,1e30");
  step();
  SDL_Event e;
  EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
  step();
  // 1e30 is held to 32767 before the motion event is pushed.
  ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION), 1);
  EXPECT_EQ(e.motion.x, 32767);
}

TEST_F(ScriptDriver, InactiveWithoutAScriptAndStopsOnceAnActionIsSet) {
  load("");
  EXPECT_FALSE(launcher_debug_active());
  EXPECT_EQ(launcher_debug_step_pending(&platform_), 0);
  load("view:settings");
  // Once the model has an action, the driver's step changes neither the view nor the action.
  launcher_model_set_action(model_, LAUNCHER_ACTION_PLAY);
  step();
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_HOME);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_PLAY);
}

}  // namespace
}  // namespace tesselui
