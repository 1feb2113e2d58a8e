// The test hooks as a test meets them: switches set in the real process
// environment, and the exact lines written to standard error and output.
#include "hooks/hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_util.h"

namespace {

using thv::testing::ScopedEnv;
namespace hooks = tesselui::hooks;
using hooks::Switch;

using Env = std::vector<std::pair<const char*, std::optional<std::string>>>;

// test_hidden is on even at 0, because only presence counts. nav_always looks only at the first
// character. For boot_timing, a non-empty older name decides alone, so 0 there beats 1 in the
// newer name.
TEST(Hooks, EachSwitchIsOnByItsOwnRule) {
  // An empty optional marks a variable that the case leaves unset.
  const std::optional<std::string> unset;
  const struct {
    Switch which;
    Env env;
    bool on;
  } cases[] = {
      {Switch::test_hidden, {{"LNG_TEST_HIDDEN", unset}}, false},
#ifndef _WIN32  // Windows keeps no variable with an empty value
      {Switch::test_hidden, {{"LNG_TEST_HIDDEN", ""}}, true},
#endif
      {Switch::test_hidden, {{"LNG_TEST_HIDDEN", "0"}}, true},
      {Switch::nav_always, {{"LNG_NAV_ALWAYS", "1"}}, true},
      {Switch::nav_always, {{"LNG_NAV_ALWAYS", "10"}}, true},
      {Switch::nav_always, {{"LNG_NAV_ALWAYS", "true"}}, false},
      {Switch::nav_always, {{"LNG_NAV_ALWAYS", unset}}, false},
      {Switch::allow_offscreen, {{"LNG_ALLOW_OFFSCREEN", "1"}}, true},
      {Switch::allow_offscreen, {{"LNG_ALLOW_OFFSCREEN", "00"}}, true},
      {Switch::allow_offscreen, {{"LNG_ALLOW_OFFSCREEN", "0"}}, false},
      {Switch::allow_offscreen, {{"LNG_ALLOW_OFFSCREEN", ""}}, false},
      {Switch::picker_selftest, {{"TESSEL_UI_PICKER_SELFTEST", "1"}}, true},
      {Switch::picker_selftest, {{"TESSEL_UI_PICKER_SELFTEST", "no"}}, true},
      {Switch::picker_selftest, {{"TESSEL_UI_PICKER_SELFTEST", "false"}}, false},
      {Switch::picker_selftest, {{"TESSEL_UI_PICKER_SELFTEST", "0"}}, false},
      {Switch::picker_selftest, {{"TESSEL_UI_PICKER_SELFTEST", ""}}, false},
      // The older name wins whenever it holds anything.
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", "1"}, {"LNG_BOOT_TIMING", unset}}, true},
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", "0"}, {"LNG_BOOT_TIMING", "1"}}, false},
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", ""}, {"LNG_BOOT_TIMING", "yes"}}, true},
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", unset}, {"LNG_BOOT_TIMING", "1"}}, true},
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", unset}, {"LNG_BOOT_TIMING", "0"}}, false},
      {Switch::boot_timing, {{"PSX_LAUNCHER_BOOT_TIMING", unset}, {"LNG_BOOT_TIMING", unset}}, false},
  };
  for (const auto& c : cases) {
    // Each ScopedEnv is kept until the pass ends, so all of a case's variables are in place when
    // enabled reads them.
    std::vector<std::unique_ptr<ScopedEnv>> env;
    std::string tag;
    for (const auto& [name, value] : c.env) {
      env.push_back(std::make_unique<ScopedEnv>(name, value));
      // Names every variable of the case in the message of a failing expectation.
      tag += std::string(name) + "=" + value.value_or("(unset)") + " ";
    }
    EXPECT_EQ(hooks::enabled(c.which), c.on) << tag;
  }
}

// Texts come back exactly as set: the non-ASCII UTF-8 script byte for byte, an empty value as an
// empty string, and an unset one as nothing.
TEST(Hooks, SwitchTextsAndNumbersComeAsSet) {
  {
    // A script's text: command may carry any letters.
    const std::string script = "text:Zo\xC3\xAB \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC;quit";
    ScopedEnv env("LNG_SCRIPT", script);
    EXPECT_EQ(hooks::text(Switch::script), script);
  }
#ifndef _WIN32  // Windows keeps no variable with an empty value
  {
    ScopedEnv env("LNG_SCRIPT", "");
    EXPECT_EQ(hooks::text(Switch::script), std::string());
  }
#endif
  {
    ScopedEnv env("LNG_SCRIPT", std::nullopt);
    // An unset value compares equal only to nullopt, not to an empty string.
    EXPECT_EQ(hooks::text(Switch::script), std::nullopt);
  }
  {
    ScopedEnv a("LNG_FORCE_USABLE_BOUNDS", "1000x700");
    ScopedEnv b("LNG_FORCE_SCALE", "1.5");
    EXPECT_EQ(hooks::text(Switch::force_usable_bounds), "1000x700");
    EXPECT_EQ(hooks::text(Switch::force_scale), "1.5");
  }
  // atoi stops at the first non-digit, so 12x gives 12 and x gives 0, as do an empty value and an
  // unset one.
  const struct {
    std::optional<std::string> value;
    int frames;
  } smoke[] = {{"3", 3}, {"12x", 12}, {"x", 0}, {"", 0}, {std::nullopt, 0}};
  for (const auto& c : smoke) {
    ScopedEnv env("LNG_SMOKE_FRAMES", c.value);
    EXPECT_EQ(hooks::number(Switch::smoke_frames), c.frames) << c.value.value_or("(unset)");
  }
}

// Reports go to standard error only, whole: a line longer than any buffer
// comes out as one.
TEST(Hooks, ReportsAreOneDbgLineEach) {
  const std::string long_name(5000, 'x');
  const struct {
    std::function<void()> report;
    std::string line;
  } cases[] = {
      {[] { hooks::focus_moved("PLAY"); }, "[dbg] focus: PLAY\n"},
      {[] { hooks::glyphs_missing(98, " U+2603 U+4E00"); }, "[dbg] glyphs: 98, missing: U+2603 U+4E00\n"},
      {[] { hooks::shot_failed(nullptr); }, "[dbg] shot FAILED -> (null)\n"},
      {[] { hooks::unknown_command("", "jump:3"); }, "[dbg] unknown command: jump:3\n"},
      {[] { hooks::unknown_command("pad:", "jump"); }, "[dbg] unknown command: pad:jump\n"},
      {[&] { hooks::focus_moved(long_name.c_str()); }, "[dbg] focus: " + long_name + "\n"},
  };
  // Both streams are captured for each report. Standard output must stay empty, because dbg lines
  // go to standard error.
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    c.report();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  }
}

// The ##rom and ##other ids drop away, so the second text repeats the first and is skipped. The
// same text under view 1 is a new item, and view -1 prints as written.
TEST(Hooks, CutTextsAreKeptOnceEachUnderTheirView) {
  hooks::cut_texts_reset();
  hooks::text_cut(0, "Choose ROM...##rom");
  hooks::text_cut(0, "Choose ROM...##other");  // the same text seen again
  hooks::text_cut(1, "Choose ROM...");           // on another page
  hooks::text_cut(-1, "Home");
  ::testing::internal::CaptureStderr();
  hooks::report_cut_texts();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[dbg] cut text: 0: Choose ROM...\n[dbg] cut text: 1: Choose ROM...\n[dbg] cut text: -1: Home\n"
            "[dbg] cut text items: 3\n");

  // Three items are already held, so 61 more fit: texts 0 to 60. That makes the last item 2: 60
  // and leaves 61 to 99 out.
  for (int i = 0; i < 100; ++i) hooks::text_cut(2, std::to_string(i).c_str());
  ASSERT_EQ(hooks::cut_texts().size(), 64u);
  EXPECT_EQ(hooks::cut_texts().back(), "2: 60");

  // After a reset, the report still writes its count line, showing 0.
  hooks::cut_texts_reset();
  ::testing::internal::CaptureStderr();
  hooks::report_cut_texts();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[dbg] cut text items: 0\n");
}

// A null path prints result=0 with empty brackets, and a path with a space prints inside the
// brackets as it is. All lines go to standard output.
TEST(Hooks, PickerSelfTestPrintsAroundTheDialog) {
  const struct {
    const char* (*dialog)();
    std::string out;
  } cases[] = {
      {[]() -> const char* { return nullptr; },
       "[picker-selftest] native_available=1\n[picker-selftest] result=0 path=[]\n"
       "[picker-selftest] builtin_fallback=yes\n"},
      {[]() -> const char* { return "/games/a b.gba"; },
       "[picker-selftest] native_available=1\n[picker-selftest] result=1 path=[/games/a b.gba]\n"
       "[picker-selftest] builtin_fallback=yes\n"},
  };
  // Standard error is captured as well and must stay empty.
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    hooks::picker_selftest(c.dialog);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

}  // namespace
