#include "entry/imgui_check.h"

#include <imgui.h>

#include <cstdint>
#include <cstring>

namespace tesselui {
namespace {

// sizeof(ImGuiIO) of the linked ImGui: its context holds the IO record and
// the style record one after the other, so the distance between the two
// addresses it hands out is the IO record's size (ImGuiStyle needs no more
// alignment than ImGuiIO ends on). Only meaningful for the same release.
std::size_t linked_io_size() {
  const auto* io = reinterpret_cast<const unsigned char*>(&ImGui::GetIO());
  const auto* style = reinterpret_cast<const unsigned char*>(&ImGui::GetStyle());
  return style > io ? static_cast<std::size_t>(style - io) : 0;
}

// sizeof(ImWchar) of the linked ImGui: its default glyph ranges begin
// 0x0020, 0x00FF, so the second 16-bit unit is 0x00FF only for 16-bit
// ImWchar. Reads the IO record, so only once its size agreed.
std::size_t linked_wchar_size() {
  const void* ranges = ImGui::GetIO().Fonts->GetGlyphRangesDefault();
  std::uint16_t units[2];
  std::memcpy(units, ranges, sizeof units);
  return units[1] == 0x00FF ? 2 : 4;
}

std::string size_text(const char* what, std::size_t linked, std::size_t built) {
  return "the program links a Dear ImGui " + std::string(IMGUI_VERSION) + " built with another imconfig.h (its " +
         what + " is " + std::to_string(linked) + " bytes, the launcher's " + std::to_string(built) +
         "); the launcher needs Dear ImGui's default imconfig.h";
}

}  // namespace

ImguiLayout built_imgui_layout() { return {IMGUI_VERSION, sizeof(ImGuiIO), sizeof(ImWchar)}; }

bool linked_imgui_matches(const ImguiLayout& built, std::string* why) {
  const char* linked = ImGui::GetVersion();
  if (!linked || built.version != linked) {
    *why = "the launcher needs Dear ImGui " + built.version + " but the program links Dear ImGui " +
           (linked ? linked : "(unknown)") + "; link Dear ImGui " + built.version + " (see tesselui/launcher_window.h)";
    return false;
  }
  // Measured in a context of the linked ImGui's own making; the host's
  // context, if any, stays current afterwards.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* probe = ImGui::CreateContext();
  ImGui::SetCurrentContext(probe);
  std::string problem;
  if (const std::size_t io = linked_io_size(); io != built.io) problem = size_text("ImGuiIO", io, built.io);
  else if (const std::size_t wchar = linked_wchar_size(); wchar != built.wchar)
    problem = size_text("ImWchar", wchar, built.wchar);
  ImGui::DestroyContext(probe);
  ImGui::SetCurrentContext(previous);
  if (!problem.empty()) {
    *why = problem;
    return false;
  }
  // The remaining structures (ImGuiStyle, ImVec2, ImVec4, ImDrawVert,
  // ImDrawIdx) by ImGui's own check, now that it cannot trip on the version.
  if (!ImGui::DebugCheckVersionAndDataLayout(IMGUI_VERSION, sizeof(ImGuiIO), sizeof(ImGuiStyle), sizeof(ImVec2),
                                             sizeof(ImVec4), sizeof(ImDrawVert), sizeof(ImDrawIdx))) {
    *why = "the linked Dear ImGui " + built.version +
           " lays out its drawing structures differently; the launcher needs Dear ImGui's default imconfig.h";
    return false;
  }
  return true;
}

}  // namespace tesselui
