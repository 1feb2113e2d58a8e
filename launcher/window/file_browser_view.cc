#include "window/file_browser_view.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "window/imgui_compat.h"

namespace tesselui {
namespace {

const ImVec4 kMessageColour(0.95f, 0.55f, 0.45f, 1.0f);

bool key(ImGuiKey k) { return imgui_compat::key_held(k); }

BrowserResult handle_input(FileBrowser& b) {
  static BrowserKeyRepeat presses;
  presses.start(&b, ImGui::GetFrameCount());
  const ImGuiIO& io = ImGui::GetIO();
  BrowserResult r;
  int slot = 0;
  auto press = [&](bool is_down, bool repeats, BrowserKey k) {
    if (presses.pressed(slot++, is_down, repeats, io.DeltaTime) && r.kind == BrowserResult::kNone) r = b.press(k);
  };
  const imgui_compat::HeldNav nav = imgui_compat::held_nav();
  press(nav.up, true, BrowserKey::kUp);
  press(nav.down, true, BrowserKey::kDown);
  press(nav.left, false, BrowserKey::kLeft);
  press(nav.right, false, BrowserKey::kRight);
  press(key(ImGuiKey_PageUp), true, BrowserKey::kPageUp);
  press(key(ImGuiKey_PageDown), true, BrowserKey::kPageDown);
  press(key(ImGuiKey_Home), false, BrowserKey::kFirst);
  press(key(ImGuiKey_End), false, BrowserKey::kLast);
  press(key(ImGuiKey_Backspace) || nav.pad_prev, false, BrowserKey::kParent);
  press(key(ImGuiKey_Tab) && !io.KeyShift, false, BrowserKey::kNextFilter);
  press(nav.pad_menu, false, BrowserKey::kNextFilter);
  press(key(ImGuiKey_Tab) && io.KeyShift, false, BrowserKey::kPrevFilter);
  press(nav.activate, false, BrowserKey::kActivate);
  press(nav.cancel, false, BrowserKey::kCancel);
  presses.end_frame();
  if (io.MouseWheel != 0.0f && ImGui::IsWindowHovered()) b.scroll(io.MouseWheel > 0 ? -3 : 3);
  return r;
}

// One list row; the selection of the pane that has the keys is brighter.
bool row(const std::string& label, bool selected, bool active_pane, float width) {
  if (selected && active_pane) ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_HeaderActive));
  const bool clicked = ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick, ImVec2(width, 0));
  if (selected && active_pane) ImGui::PopStyleColor();
  return clicked;
}

using NoteItem = void (*)(const char* label);

void note(NoteItem note_item, const std::string& label) {
  if (note_item) note_item(label.c_str());
}

// The title, a button per filter (the one shown is lit), the keys and the
// folder listed.
void draw_header(FileBrowser& b, const char* title, NoteItem note_item) {
  ImGui::TextUnformatted(title);
  ImGui::Spacing();
  ImGui::TextUnformatted("Show:");
  for (int f = 0; f < static_cast<int>(b.filters().size()); ++f) {
    ImGui::SameLine();
    const bool on = b.filter() == f;
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const std::string label = b.filters()[f].label;  // a copy: the click changes the list shown
    if (ImGui::Button(label.c_str())) b.set_filter(f);
    note(note_item, label);
    if (on) ImGui::PopStyleColor();
  }
  ImGui::TextDisabled("Enter: open   Backspace: up   Tab: filter   Esc: cancel   (gamepad: A, LB, X, B)");
  ImGui::TextDisabled("%s", b.folder().c_str());
  ImGui::Separator();
}

// The two panes side by side over the room the header and the footer leave.
struct Panes {
  int rows = 1;          // list rows that fit
  float footer = 0.0f;   // the footer's height
  float places_w = 0.0f, files_w = 0.0f;
  bool in_places = false;  // the places pane has the keys
};

// Measures the panes and tells the browser how many rows it shows.
Panes lay_out_panes(FileBrowser& b) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float line = ImGui::GetTextLineHeightWithSpacing();
  Panes p;
  p.footer = ImGui::GetFrameHeightWithSpacing() + (b.message().empty() ? 0.0f : line) + style.ItemSpacing.y;
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  p.rows = std::max(1, static_cast<int>((avail.y - p.footer) / line));
  b.set_visible_rows(p.rows);
  p.places_w = std::min(avail.x * 0.3f, 420.0f);
  p.files_w = avail.x - p.places_w - style.ItemSpacing.x;
  p.in_places = b.pane() == BrowserPane::kPlaces;
  return p;
}

// The places pane; a click opens the place.
void draw_places(FileBrowser& b, const Panes& p, BrowserResult& result, NoteItem note_item) {
  ImGui::BeginGroup();
  const std::vector<BrowserPlace>& places = b.places();
  for (int i = 0; i < static_cast<int>(places.size()) && i < p.rows; ++i) {
    ImGui::PushID(i);
    const std::string label = places[i].label;  // a copy: activating lists another folder
    if (row(label, i == b.selected_place(), p.in_places, p.places_w)) {
      b.select_place(i);
      result = b.activate();
    }
    note(note_item, label);
    ImGui::PopID();
  }
  ImGui::Dummy(ImVec2(p.places_w, 0));
  ImGui::EndGroup();
}

// A file's size at the right end of its row.
void draw_size(const BrowserEntry& e, bool selected) {
  const std::string size = format_size(e.size);
  const ImVec2 max = ImGui::GetItemRectMax();
  const float w = ImGui::CalcTextSize(size.c_str()).x;
  // Dimmed grey vanishes on the bright selection bar: full text there.
  const ImGuiCol colour = selected ? ImGuiCol_Text : ImGuiCol_TextDisabled;
  ImGui::GetWindowDrawList()->AddText(ImVec2(max.x - w - ImGui::GetStyle().FramePadding.x, ImGui::GetItemRectMin().y),
                                      ImGui::GetColorU32(colour), size.c_str());
}

// The visible rows of the folder's entries; a click selects, a double click
// opens or chooses.
void draw_entries(FileBrowser& b, const Panes& p, BrowserResult& result, NoteItem note_item) {
  ImGui::BeginGroup();
  const std::vector<BrowserEntry>& entries = b.entries();
  const int first = b.first_row();
  for (int i = first; i < static_cast<int>(entries.size()) && i < first + p.rows; ++i) {
    const BrowserEntry& e = entries[i];
    ImGui::PushID(i);
    const std::string label = e.folder ? "[" + e.name + "]" : e.name;
    const bool clicked = row(label, i == b.selected(), !p.in_places, p.files_w);
    note(note_item, label);
    if (!e.folder) draw_size(e, i == b.selected());
    ImGui::PopID();
    // Last: activating lists another folder, and e belongs to this one.
    if (clicked) {
      b.select(i);
      if (ImGui::IsMouseDoubleClicked(0) && result.kind == BrowserResult::kNone) {
        result = b.activate();
        break;
      }
    }
  }
  const bool nothing = entries.empty() || (entries.size() == 1 && entries[0].name == "..");
  if (nothing) ImGui::TextDisabled("No %s here.", b.showing_all_files() ? "files" : "matching files");
  ImGui::Dummy(ImVec2(p.files_w, 0));
  ImGui::EndGroup();
}

// At the window's bottom: the browser's message and its buttons.
void draw_footer(FileBrowser& b, const Panes& p, BrowserResult& result, NoteItem note_item) {
  const ImGuiStyle& style = ImGui::GetStyle();
  ImGui::SetCursorPosY(ImGui::GetWindowHeight() - p.footer - style.WindowPadding.y + style.ItemSpacing.y);
  if (!b.message().empty()) ImGui::TextColored(kMessageColour, "%s", b.message().c_str());
  ImGui::Separator();
  if (ImGui::Button("Open") && result.kind == BrowserResult::kNone) result = b.activate();
  note(note_item, "Open");
  ImGui::SameLine();
  if (ImGui::Button("Up one folder") && result.kind == BrowserResult::kNone) result = b.press(BrowserKey::kParent);
  note(note_item, "Up one folder");
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) result = {BrowserResult::kCancelled, ""};
  note(note_item, "Cancel");
}

}  // namespace

BrowserResult draw_file_browser(FileBrowser& b, const char* title, void (*note_item)(const char* label)) {
  // Every widget here is left out of Dear ImGui's own navigation: the keys
  // belong to the browser's rules.
  imgui_compat::push_no_nav();
  BrowserResult result = handle_input(b);
  draw_header(b, title, note_item);
  const Panes panes = lay_out_panes(b);
  draw_places(b, panes, result, note_item);
  ImGui::SameLine();
  draw_entries(b, panes, result, note_item);
  draw_footer(b, panes, result, note_item);
  imgui_compat::pop_no_nav();
  return result;
}

}  // namespace tesselui
