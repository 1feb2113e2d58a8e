/*
 * Tests the check of the linked Dear ImGui against the one the library was built with, and checks
 * that the host's ImGui context survives the launcher. The check tests call linked_imgui_matches
 * first with the built layout, then with layouts that each change one field and must fail with a
 * matching message, then with a host context already current. The last test opens the real
 * launcher window under an X server. An LNG_SCRIPT waits two frames and quits, and the test then
 * checks that the host's context and its IniFilename are unchanged; it is skipped when no X
 * display is found.
 */
#include "entry/imgui_check.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {

using tesselui::ImguiLayout;

TEST(ImguiCheck, TheLinkedImguiIsTheOneCompiledAgainst) {
  std::string why;
  EXPECT_TRUE(tesselui::linked_imgui_matches(tesselui::built_imgui_layout(), &why)) << why;
}

// A library compiled against another release or another imconfig.h, told
// apart without ImGui's own check (which would abort the program).
TEST(ImguiCheck, AnotherVersionOrLayoutIsRefusedWithAMessage) {
  const ImguiLayout built = tesselui::built_imgui_layout();
  struct Case {
    const char* name;
    ImguiLayout layout;
    std::string message_part;
  };
  // Each case changes one field of the built layout. The version case fails before any probe
  // context is made, and the ImWchar case gets to the ImWchar test only because the IO size still
  // agrees; the linked ImWchar is 2 bytes here.
  const std::vector<Case> cases = {
      {"newer release", {"1.91.9b", built.io, built.wchar},
       "the launcher needs Dear ImGui 1.91.9b but the program links Dear ImGui " IMGUI_VERSION},
      {"larger IO record", {built.version, built.io + 8, built.wchar},
       "its ImGuiIO is " + std::to_string(built.io) + " bytes, the launcher's " + std::to_string(built.io + 8)},
      {"32-bit ImWchar", {built.version, built.io, 4}, "its ImWchar is 2 bytes, the launcher's 4"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(tesselui::linked_imgui_matches(c.layout, &why)) << c.name;
    EXPECT_NE(why.find(c.message_part), std::string::npos) << c.name << ": " << why;
  }
}

// CreateContext makes the new context current when none is, so host is current before the check
// builds and destroys its probe context.
TEST(ImguiCheck, TheHostsContextStaysCurrent) {
  ImGuiContext* host = ImGui::CreateContext();
  std::string why;
  EXPECT_TRUE(tesselui::linked_imgui_matches(tesselui::built_imgui_layout(), &why)) << why;
  EXPECT_EQ(ImGui::GetCurrentContext(), host);
  ImGui::DestroyContext(host);
}

}  // namespace

#include "tesselui/launcher_window.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

// A host that draws with Dear ImGui itself opens the launcher between two
// of its frames: its context is current again afterwards, and still its.
TEST(ImguiHostContext, IsCurrentAgainAfterTheWindow) {
  if (thv::testing::x_display().empty()) GTEST_SKIP() << "no X server";
  thv::testing::TempDir home;
  // HOME and XDG_CACHE_HOME point into a temporary directory, and the script with LNG_TEST_HIDDEN
  // keeps the window hidden; RECOMP_NETPLAY_LAUNCH is given no value, so the run takes the window
  // path rather than the hand-off.
  const thv::testing::ScopedEnv env[] = {
      {"DISPLAY", thv::testing::x_display()}, {"SDL_VIDEODRIVER", "x11"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"HOME", home.path()},                  {"XDG_CACHE_HOME", home / "cache"}, {"LNG_SCRIPT", "wait:2;quit"},
      {"LNG_TEST_HIDDEN", "1"},               {"RECOMP_NETPLAY_LAUNCH", std::nullopt}};
  ImGuiContext* host = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = "host_imgui.ini";
  RecompLauncherCSettings settings{};
  char rom[64] = "";
  // The script "wait:2;quit" ends the run, so the result is RECOMP_LAUNCHER_QUIT.
  EXPECT_EQ(recomp_launcher_run_window("t", &settings, nullptr, nullptr, nullptr, rom, sizeof rom),
            RECOMP_LAUNCHER_QUIT);
  EXPECT_EQ(ImGui::GetCurrentContext(), host);
  ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
  EXPECT_STREQ(ImGui::GetIO().IniFilename, "host_imgui.ini");
  ImGui::DestroyContext(host);
}

}  // namespace
