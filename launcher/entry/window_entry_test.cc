// The window entry without a window: window-size file, first fit, timing
// marks, relaunch path and the netplay hand-off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/window_internal.h"
#include "testing/test_util.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

using thv::testing::ScopedEnv;
using thv::testing::TempDir;
using thv::testing::read_file;
using thv::testing::write_file;

// Valid sizes run from 200 to 16384. Leading whitespace and '+' are allowed, and only whitespace
// may follow; a minus sign, other text or an overflowing number gives 0.
TEST(WindowDimension, AcceptsOnlyWholeNumbersInRange) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"1100", 1100},      {"200", 200},       {"16384", 16384},   {"199", 0},          {"16385", 0},
      {" +900", 900},      {"900  \r\n", 900}, {"900\t\n", 900},   {"900px", 0},        {"900 x", 0},
      {"", 0},             {"abc", 0},         {"-900", 0},        {"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(launcher_window_dimension(c.text), c.want) << "[" << c.text << "]";
  EXPECT_EQ(launcher_window_dimension(nullptr), 0);
}

TEST(WindowSizeFile, LivesBesideTheSettingsFile) {
  EXPECT_EQ(window_size_path("/games/x/config.ini"), "/games/x/launcher-window.ini");
  EXPECT_EQ(window_size_path("C:\\games\\config.ini"), "C:\\games\\launcher-window.ini");
  EXPECT_EQ(window_size_path("config.ini"), "launcher-window.ini");
  EXPECT_EQ(window_size_path(""), "");
  EXPECT_EQ(window_size_path(nullptr), "");
  // Folder, name and terminator must fit in 1024 bytes.
  EXPECT_EQ(window_size_path((std::string(1004, 'a') + "/c.ini").c_str()), "");
  // 1003 folder bytes, the '/' and the 19-byte name make 1023 characters, which fit with the
  // terminator; one more 'a' makes 1025 and gives the empty result.
  EXPECT_EQ(window_size_path((std::string(1003, 'a') + "/c.ini").c_str()).size(), 1023u);
}

TEST(WindowSizeFile, RoundTripAndRefusals) {
  TempDir dir;
  const std::string path = dir / "launcher-window.ini";
  ASSERT_TRUE(write_window_size(path, 1234, 777));
  EXPECT_EQ(read_file(path), "# Launcher dimensions in logical UI units.\nlogical_width=1234\nlogical_height=777\n");
  int w = 0, h = 0;
  ASSERT_TRUE(read_window_size(path, &w, &h));
  EXPECT_EQ(w, 1234);
  EXPECT_EQ(h, 777);

  // A file is refused unless both keys match exactly and both values pass
  // launcher_window_dimension. 199 is below range, "900abc" has trailing text and one key is
  // missing, and "logical_width = 900" does not match because of the space.
  const struct {
    const char* content;
    bool ok;
  } cases[] = {
      {"logical_width=199\nlogical_height=700\n", false},
      {"logical_width=900  \r\nlogical_height=700\r\n", true},
      {"logical_width=900abc\nlogical_height=700\n", false},
      {"logical_height=700\n", false},
      {"# comment\nlogical_width = 900\nlogical_height=700\n", false},  // the key is matched exactly
  };
  for (const auto& c : cases) {
    write_file(path, c.content);
    w = h = 0;
    EXPECT_EQ(read_window_size(path, &w, &h), c.ok) << c.content;
    if (c.ok) {
      // Only the width is checked here, and every accepted case holds 900 for it.
      EXPECT_EQ(w, 900);
    }
  }
  EXPECT_FALSE(read_window_size(dir / "missing.ini", &w, &h));
}

// Each row is first_fit of 1100 by 880. For 1280 by 720 the free area is 1216 by 656, the height
// sets the scale at 656/880, and the width scales to exactly 820.
TEST(FirstFit, ScalesTheDefaultIntoSmallAreas) {
  const struct {
    int bw, bh, w, h;
  } cases[] = {
      {1000, 700, 820, 636},    // height fits the area, width raised to 820
      {1280, 720, 820, 656},
      {1920, 1080, 1100, 880},  // fits: the request stands
      {1200, 1000, 1100, 880},
      {60, 60, 1100, 880},      // no usable area: the request stands
      {1280, 600, 820, 536},    // K = 536 is not above 599: no 600 floor
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    first_fit(1100, 880, c.bw, c.bh, &w, &h);
    EXPECT_EQ(w, c.w) << c.bw << "x" << c.bh;
    EXPECT_EQ(h, c.h) << c.bw << "x" << c.bh;
  }
}

TEST(FirstFit, UsableBoundsCanBeForced) {
  int w = 0, h = 0;
  {
    // "1000x700" yields both numbers. A missing part, a zero or a negative number is refused.
    ScopedEnv env("LNG_FORCE_USABLE_BOUNDS", "1000x700");
    ASSERT_TRUE(forced_usable_bounds(&w, &h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 700);
  }
  for (const char* bad : {"1000", "0x700", "1000x-1", "x"}) {
    ScopedEnv env("LNG_FORCE_USABLE_BOUNDS", std::string(bad));
    EXPECT_FALSE(forced_usable_bounds(&w, &h)) << bad;
  }
  const struct {
    const char* v;
    float want;
  } scales[] = {{"2", 2.0f}, {"4", 4.0f}, {"1", 0.0f}, {"4.5", 0.0f}, {"abc", 0.0f}, {"1.5", 1.5f}};
  for (const auto& s : scales) {
    ScopedEnv env("LNG_FORCE_SCALE", std::string(s.v));
    EXPECT_EQ(forced_scale(), s.want) << s.v;
  }
}

// Sets or, for null, removes both variables and starts the once-per-process decision over. It then
// returns what two marks print to stderr, where the null label prints as "?".
std::string timing_output(const char* psx, const char* lng) {
  ScopedEnv a("PSX_LAUNCHER_BOOT_TIMING", psx ? std::optional<std::string>(psx) : std::nullopt);
  ScopedEnv b("LNG_BOOT_TIMING", lng ? std::optional<std::string>(lng) : std::nullopt);
  boot_timing_reset_for_testing();
  ::testing::internal::CaptureStderr();
  launcher_boot_timing_mark("first");
  launcher_boot_timing_mark(nullptr);
  return ::testing::internal::GetCapturedStderr();
}

// Timing stays off when both variables are unset, empty or "0". It is on when
// PSX_LAUNCHER_BOOT_TIMING is "1" or LNG_BOOT_TIMING is "yes", even with the other off.
TEST(BootTiming, DecidedByTheTwoVariables) {
  EXPECT_EQ(timing_output(nullptr, "0"), "");
  EXPECT_EQ(timing_output(nullptr, nullptr), "");
  EXPECT_EQ(timing_output("", "0"), "");
  const std::string on = timing_output("1", "0");
  EXPECT_NE(on.find("[boot-timing] +"), std::string::npos) << on;
  EXPECT_NE(on.find("ms  first\n"), std::string::npos) << on;
  EXPECT_NE(on.find("ms  ?\n"), std::string::npos) << on;
  EXPECT_NE(timing_output(nullptr, "yes").find("first"), std::string::npos);
  // The first call decides for the whole process.
  timing_output(nullptr, "0");
  ScopedEnv lng("LNG_BOOT_TIMING", "1");
  ::testing::internal::CaptureStderr();
  launcher_boot_timing_mark("later");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// With nothing chosen the result is 0, also for a null buffer or a size of 0.
TEST(Relaunch, NothingChosenGivesZero) {
  char buf[16] = "x";
  EXPECT_EQ(recomp_launcher_relaunch_exe(buf, sizeof buf), 0);
  EXPECT_EQ(recomp_launcher_relaunch_exe(nullptr, 10), 0);
  EXPECT_EQ(recomp_launcher_relaunch_exe(buf, 0), 0);
}

TEST(HandoffStatus, EscapesTheReason) {
  EXPECT_EQ(handoff_status_json(true, ""), "{\"ok\":true}\n");
  // Quotes and backslashes get a backslash, newline and tab become spaces, and "why" is left out
  // when ok is true.
  EXPECT_EQ(handoff_status_json(false, "a \"b\" c\\d\ne\tf"), "{\"ok\":false,\"why\":\"a \\\"b\\\" c\\\\d e f\"}\n");
}

// Without DISPLAY or WAYLAND_DISPLAY SDL falls back to a driver that shows
// nothing ("offscreen"): the entry returns 2 with the reason instead of
// running a window no one sees.
TEST(NoDisplay, ResultTwoWithTheReason) {
  // HOME points at an empty folder, and every variable that could pick a video driver or allow
  // offscreen running is removed for the call.
  thv::testing::TempDir home;
  thv::testing::ScopedEnv h("HOME", home.path());
  thv::testing::ScopedEnv d("DISPLAY", std::nullopt);
  thv::testing::ScopedEnv w("WAYLAND_DISPLAY", std::nullopt);
  thv::testing::ScopedEnv v("SDL_VIDEODRIVER", std::nullopt);
  thv::testing::ScopedEnv a("LNG_ALLOW_OFFSCREEN", std::nullopt);
  RecompLauncherCSettings settings{};
  char out[32] = "unchanged";
  ::testing::internal::CaptureStderr();
  const int r = recomp_launcher_run_window("t", &settings, nullptr, nullptr, "/roms/game.gba", out, sizeof out);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, 2);
  EXPECT_NE(err.find("[launcher] SDL_Init failed: no display: SDL's video driver is \""), std::string::npos) << err;
  // The output path must stay untouched when the entry returns 2.
  EXPECT_STREQ(out, "unchanged");
}

// A game's netplay layer that records what the launcher handed to it.
struct FakeGame {
  int ingest_result = 0;
  std::string ingest_error;
  int query_result = 1;
  RecompLauncherCNetplayMatch match{};
  const char* last_error = nullptr;
  int clear_result = 1;
  std::string ingested;
  std::string cleared_rom = "(not called)";
  int accepted = 0;
};

// Records the launch record text, copies ingest_error into the entry's buffer of size bytes and
// returns ingest_result; the tests treat 0 as accepted.
int fake_ingest(void* u, const char* record, char* err, size_t size) {
  auto* g = static_cast<FakeGame*>(u);
  g->ingested = record;
  std::snprintf(err, size, "%s", g->ingest_error.c_str());
  return g->ingest_result;
}
int fake_query(void* u, RecompLauncherCNetplayMatch* out) {
  auto* g = static_cast<FakeGame*>(u);
  *out = g->match;
  return g->query_result;
}
const char* fake_last_error(void* u) { return static_cast<FakeGame*>(u)->last_error; }
void fake_accepted(void* u) { static_cast<FakeGame*>(u)->accepted++; }
// Records the ROM path given for the match and returns clear_result, where 0 means the mods could
// not be cleared.
int fake_clear(void* u, const char* rom) {
  auto* g = static_cast<FakeGame*>(u);
  g->cleared_rom = rom;
  return g->clear_result;
}

class Handoff : public ::testing::Test {
 protected:
  // Every callback gets user_data pointing at fake_, so the callbacks read and record its state.
  // SetUp also writes the record file that the entry reads.
  void SetUp() override {
    fake_.match.valid = 1;
    fake_.match.local_slot = 1;
    fake_.match.session = 4242;
    np_.user_data = &fake_;
    np_.ingest_launch_record = fake_ingest;
    np_.query_match = fake_query;
    np_.last_error = fake_last_error;
    np_.accepted = fake_accepted;
    mods_.user_data = &fake_;
    mods_.clear_for_match = fake_clear;
    game_.netplay = &np_;
    game_.mods = &mods_;
    record_ = dir_ / "match.json";
    write_file(record_, "{\"session\":4242}");
  }

  // Runs the entry with the launch record named; returns its result.
  int run(const RecompLauncherCGame* game, const char* rom = "/roms/game.gba") {
    // The entry must read the record named by RECOMP_NETPLAY_LAUNCH, and the variable must be
    // unset or empty once it returns.
    ScopedEnv env("RECOMP_NETPLAY_LAUNCH", record_);
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");  // a window would fail: none may be opened
    const int r = recomp_launcher_run_window("t", &settings_, game, nullptr, rom, out_, sizeof out_);
    const char* after = SDL_getenv("RECOMP_NETPLAY_LAUNCH");
    EXPECT_TRUE(after == nullptr || *after == '\0') << "the variable is cleared";
    return r;
  }
  // The entry's status line goes to the record path with ".status" added.
  std::string status() { return read_file(record_ + ".status"); }

 public:
  TempDir dir_;
  std::string record_;
  FakeGame fake_;
  RecompLauncherCNetplayCallbacks np_{};
  RecompLauncherCModCallbacks mods_{};
  RecompLauncherCGame game_{};
  RecompLauncherCSettings settings_{};
  char out_[256] = "unchanged";
};

// An accepted record returns 0 and hands the file's text to the game. The entry then clears the
// mods for the ROM, calls accepted once, fills the session block from the match and copies the ROM
// path to out_.
TEST_F(Handoff, AcceptedRecordFillsTheSessionBlock) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(&game_), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "netplay handoff: " + record_ + " -> session 4242, slot 1\n");
  EXPECT_EQ(status(), "{\"ok\":true}\n");
  EXPECT_EQ(fake_.ingested, "{\"session\":4242}");
  EXPECT_EQ(fake_.cleared_rom, "/roms/game.gba");
  EXPECT_EQ(fake_.accepted, 1);
  EXPECT_EQ(settings_.netplay_session.valid, 1);
  EXPECT_EQ(settings_.netplay_session.session, 4242u);
  EXPECT_STREQ(out_, "/roms/game.gba");
}

TEST_F(Handoff, Failures) {
  struct Case {
    const char* name;
    void (*arrange)(Handoff&);
    std::string why;
  };
  const std::string rec = record_;
  // Each case breaks one step. The expected reason is both the stderr line after "netplay handoff:
  // " and the "why" of the status file. A game's own refusal text is used as it stands, a refusal
  // without text gets a fixed reason, and a failed query appends last_error after a colon.
  const Case cases[] = {
      {"empty record", [](Handoff& t) { write_file(t.record_, ""); }, "the launch record " + rec + " is empty or too large"},
      {"missing record", [](Handoff& t) { std::remove(t.record_.c_str()); }, "cannot read the launch record " + rec},
      {"refused, no text", [](Handoff& t) { t.fake_.ingest_result = 3; }, "the game refused the launch record"},
      {"refused with text", [](Handoff& t) { t.fake_.ingest_result = 1, t.fake_.ingest_error = "bad \"peer\"\\x"; },
       "bad \"peer\"\\x"},
      {"no match", [](Handoff& t) { t.fake_.match.valid = 0; }, "the game could not settle the match"},
      {"no match, game says why", [](Handoff& t) { t.fake_.query_result = 0, t.fake_.last_error = "peer left"; },
       "the game could not settle the match: peer left"},
      {"mods refuse", [](Handoff& t) { t.fake_.clear_result = 0; }, "the game's mods could not be cleared for the match"},
      {"no ingest call", [](Handoff& t) { t.np_.ingest_launch_record = nullptr; },
       "this build of the game cannot start a match it did not negotiate itself; update the game"},
  };
  for (const Case& c : cases) {
    // Everything is reset and SetUp rerun so each case starts from the passing setup; this also
    // rewrites the record after the empty and missing cases.
    fake_ = FakeGame{};
    np_ = RecompLauncherCNetplayCallbacks{};
    mods_ = RecompLauncherCModCallbacks{};
    settings_ = RecompLauncherCSettings{};
    SetUp();
    c.arrange(*this);
    ::testing::internal::CaptureStderr();
    // Every failure returns 1, leaves no valid session and never calls accepted.
    EXPECT_EQ(run(&game_), 1) << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "netplay handoff: " + c.why + "\n") << c.name;
    EXPECT_EQ(status(), handoff_status_json(false, c.why)) << c.name;
    EXPECT_EQ(settings_.netplay_session.valid, 0) << c.name;
    EXPECT_EQ(fake_.accepted, 0) << c.name;
  }
}

TEST_F(Handoff, EscapedReasonInTheStatusFile) {
  fake_.ingest_result = 1;
  // The error holds quotes, a backslash and a newline, so the status file must show all three
  // escapes at once.
  fake_.ingest_error = "peer \"Bob\" sent C:\\x\nthen left";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(&game_), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status(), "{\"ok\":false,\"why\":\"peer \\\"Bob\\\" sent C:\\\\x then left\"}\n");
}

// With no game record the entry refuses as for a missing ingest call, writes a failed status and
// leaves out_ untouched.
TEST_F(Handoff, NoGameRecordOpensNoWindow) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(nullptr), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot start a match it did not negotiate"),
            std::string::npos);
  EXPECT_NE(status().find("\"ok\":false"), std::string::npos);
  EXPECT_STREQ(out_, "unchanged");
}

}  // namespace
}  // namespace tesselui
