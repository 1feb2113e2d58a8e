// Widgets the pages share: rows, choices, pictures and titles.
#include <imgui.h>

#include <cfloat>
#include <cstdint>

#include "model/navigation/page_layout.h"
#include "pages/ui.h"

namespace tesselui {

// Only the alpha is scaled. For example, begin_panel's 0.92 turns a colour with alpha 1 into one
// with alpha 0.92.
ImVec4 colour(const LauncherThemeColor& c, float alpha_scale) { return ImVec4(c.r, c.g, c.b, c.a * alpha_scale); }

void text_wrapped(const char* text) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
}

void image(const LauncherTexture& t, float width, float height) {
  // A texture id of 0 stands for no picture. A Dummy of the same size keeps the layout from
  // shifting.
  if (!t.id) {
    ImGui::Dummy(ImVec2(width, height));
    return;
  }
  // The integer id is widened through intptr_t before it becomes ImTextureID.
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)), ImVec2(width, height));
}

void section_title(const LauncherTheme& theme, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::Separator();
}

bool value_row(const char* label, const char* value, const char* id, float label_width) {
  const ImGuiStyle& st = ImGui::GetStyle();
  // The label column is measured from the window's edge, as SameLine places it.
  const float x0 = ImGui::GetCursorPosX();
  // Both the right edge and the label's end are taken from the window's left edge, the same
  // coordinates as fit.label_width.
  const RowFit fit = page_row_fit(x0 + ImGui::GetContentRegionAvail().x, label_width, x0 + ImGui::CalcTextSize(label).x,
                                  st.ItemSpacing.x, ImGui::CalcTextSize(value).x + 2 * st.FramePadding.x);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  // When stacked, the value button goes on its own line under the label, across the full width.
  if (fit.stacked) {
    note_text(label);
  } else {
    ImGui::SameLine(fit.label_width);
    note_label(label, ImGui::GetCursorScreenPos().x);
  }
  // Scoping the button by id keeps rows whose values read alike, such as two "On" buttons, apart.
  ImGui::PushID(id);
  const bool pressed = ImGui::Button(value, ImVec2(-FLT_MIN, 0));
  note_button(value, label);
  ImGui::PopID();
  return pressed;
}

bool choice(const char* label, bool selected) {
  const bool chosen = ImGui::Selectable(label, selected);
  note_button(label);
  return chosen;
}

}  // namespace tesselui
