// The check for cut text that a test script reads: after an item is drawn
// its text is measured against its box, the window's content edge and the
// item that follows it; a cut one is recorded with the hooks under the view
// being drawn. The same notes gather the glyphs the fonts need and the
// items the focus can move to.
#include <imgui.h>

#include "hooks/hooks.h"
#include "pages/glyphs.h"
#include "pages/ui.h"

namespace tesselui {
namespace {

int g_fit_view = 0;

void record_cut(const char* text) { hooks::text_cut(g_fit_view, text); }

// The right edge of the current window's content, in screen units.
float content_right() { return ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x; }

}  // namespace

void note_text(const char* text) {
  note_glyphs(text);
  if (ImGui::GetItemRectMax().x > content_right() + 0.5f) record_cut(text);
}

void note_button(const char* label, const char* focus_name) {
  note_glyphs(label);
  const float need = ImGui::CalcTextSize(label, nullptr, true).x + 2 * ImGui::GetStyle().FramePadding.x;
  if (ImGui::GetItemRectSize().x + 0.5f < need || ImGui::GetItemRectMax().x > content_right() + 0.5f) record_cut(label);
  note_focus(focus_name);
}

void note_button(const char* label) { note_button(label, label); }

void note_label(const char* text, float next_x) {
  note_text(text);
  if (ImGui::GetItemRectMax().x > next_x + 0.5f) record_cut(text);
}

void fit_set_view(int view) { g_fit_view = view; }

}  // namespace tesselui
