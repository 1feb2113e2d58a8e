// The Dear ImGui that the program links against the one the library was
// compiled with. The library's ImGui calls resolve against whichever ImGui
// the host links; another release or another imconfig.h lays its structures
// out differently, and the window would read them wrongly.
#pragma once

#include <cstddef>
#include <string>

namespace tesselui {

struct ImguiLayout {
  std::string version;      // IMGUI_VERSION
  std::size_t io = 0;       // sizeof(ImGuiIO)
  std::size_t wchar = 0;    // sizeof(ImWchar)
};

// What this library was compiled with.
ImguiLayout built_imgui_layout();

// True when the linked Dear ImGui has built's version and layout; otherwise
// a message for the user in *why. Unlike ImGui's own check this never
// asserts: the version and the sizes are measured first, and ImGui's
// DebugCheckVersionAndDataLayout (for the remaining structures) is asked
// only once they agree.
bool linked_imgui_matches(const ImguiLayout& built, std::string* why);

}  // namespace tesselui
