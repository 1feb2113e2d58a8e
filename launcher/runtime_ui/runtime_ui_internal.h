// The overlay menu object as its renderers see it. The renderers read these
// fields directly (and write the status countdown, the cursor and the text
// edit flag); hosts only ever see the opaque type of tesselui/runtime_ui.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesselui/runtime_ui.h"

struct RecompRuntimeUi {
  RecompRuntimeUiConfig config;
  char** section_names;  // owned copies, in order of discovery
  size_t section_count;
  size_t section;  // current section, kept while the menu is closed
  size_t cursor;   // selected entry on the current page; may be stale
  uint32_t open;
  uint32_t in_section;    // 0: section list has the focus; 1: a section page
  char folder_path[192];  // folders below the section, joined by "/"
  size_t folder_depth;
  size_t folder_cursor[8];  // page index of each entered folder in its parent
  uint32_t status_frames;   // frames the status line still shows
  float status_fraction;    // carried part of a frame (time-based countdown)
  char status[48];
  RecompRuntimeUiItem* owned_items;
  const char** owned_choice_labels;
  int32_t* owned_choice_values;
  const char** confirm_prompts;  // per item index: prompt of a two-press action
  const RecompRuntimeUiItem* pending_confirm;
  uint32_t text_active;
  char text_buffer[128];
  float backdrop_dim;   // 0..1, how dark the game is drawn behind the menu
  float panel_opacity;  // 0..1
  char toast_title[96];
  char toast_body[320];
  // Pointer history of the ImGui renderer: the ImGui frame it last saw,
  // whether the pointer was in the window then, and whether it came in
  // this frame.
  int pointer_frame;
  uint32_t pointer_was_inside;
  uint32_t pointer_came_in;
};

namespace tesselui::runtime_ui {

inline constexpr size_t kMaxFolderDepth = 8;
inline constexpr uint32_t kStatusFrames = 180;     // set_status and prompts
inline constexpr uint32_t kShortStatusFrames = 90;  // "Saved" and "Done"
inline constexpr float kDefaultDim = 150.0f / 255.0f;

// One entry of the page that has the focus: an item, or a folder whose name
// points into some item's path (not terminated; folder_len bytes).
struct PageEntry {
  const RecompRuntimeUiItem* item = nullptr;
  const char* folder = nullptr;
  size_t folder_len = 0;
};

// Whether section is a valid index.
bool section_valid(const RecompRuntimeUi* ui);

// Number of entries of the current page (0 for an invalid section).
size_t page_count(const RecompRuntimeUi* ui);

// Entry index of the current page; false when out of range.
bool page_lookup(const RecompRuntimeUi* ui, size_t index, PageEntry* out);

}  // namespace tesselui::runtime_ui
