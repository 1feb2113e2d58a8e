// The launcher window's pages, drawn with Dear ImGui over the launcher
// model. Thin: every rule lives in the model's functions.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "model/setup/mod_job.h"
#include "pages/textures.h"
#include "tesselui/launcher_model.h"
#include "tesselui/launcher_platform.h"
#include "tesselui/launcher_theme.h"

namespace tesselui {

enum VerdictMark { kVerdictOk = 0, kVerdictWarn, kVerdictBad, kVerdictNone, kVerdictCount };

// What the pages need besides the model: pictures, fonts, the job.
struct UiContext {
  LauncherTexture box_art;
  LauncherTexture pad;
  LauncherTexture console_a;
  LauncherTexture console_b;
  LauncherTexture brand;
  LauncherTexture brand_b;
  LauncherTexture verdict[kVerdictCount];
  LauncherTexture memcard;
  ImFont* title_font = nullptr;   // theme.aux_size_large
  const char* window_title = nullptr;  // the header's title when the game gives none
  LauncherModCommitJob* job = nullptr;
  bool back_requested = false;    // Escape or the pad's B outside a capture
  int last_view = -1;             // for placing the focus on a new page
  bool page_opened = false;       // this frame drew a page for the first time: it is not shown
  bool ring_on_open = true;       // the first page shows the focus ring, as a pad player expects
  bool log_focus = false;         // a test script runs: focus moves are printed
};

// The launcher's background: the theme's gradient, a glow and scanlines.
void draw_background(const LauncherTheme& theme, float width, float height);

// The whole window for one frame, in logical units.
void draw_ui(LauncherModel* model, const LauncherTheme& theme, float width, float height, UiContext& ui);

// The window shown while the mods are prepared.
void draw_preparing(const LauncherTheme& theme, float width, float height, bool closing);

// Pages, one per view.
void draw_home(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_settings(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_controller(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_mods(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_assist(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_credits(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_netplay(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
void draw_setup_wizard(LauncherModel* m, const LauncherTheme& theme, UiContext& ui);
// The setup job's window (title, busy text, progress or endless bar, result)
// while a job runs or its result waits (ui_setup_jobs.cc). The frame loop
// polls the job before drawing.
bool setup_job_shown(const LauncherModel* m);
void draw_setup_job(LauncherModel* m, const LauncherTheme& theme, float width, float height);

// Shared widgets.
ImVec4 colour(const LauncherThemeColor& c, float alpha_scale = 1.0f);
void section_title(const LauncherTheme& theme, const char* text);
// A row "label ........ [value]": the value is a button filling the rest of
// the row; true in the frame it is pressed.
bool value_row(const char* label, const char* value, const char* id, float label_width);
void rom_patch_block(LauncherModel* m, const LauncherTheme& theme);
// One entry of an open combo's list, noted for the focus; true when chosen.
bool choice(const char* label, bool selected);
void image(const LauncherTexture& t, float width, float height);
// Text as one item that wraps at the window's edge, for values that may be
// longer than the room beside their label.
void text_wrapped(const char* text);

// A check for cut text, read by the test script: after an item is drawn,
// note_text (a text item) or note_button (a button or field with that label)
// records the item when its text is wider than its box, it runs past the
// window's content edge, or a label runs under the item that follows it
// (note_label with the x where that item starts).
void note_text(const char* text);
void note_button(const char* label);
// The same for an item whose focus line names it otherwise: a value row by
// its row's label, a combo by what it chooses.
void note_button(const char* label, const char* focus_name);
void note_label(const char* text, float next_x);
// Cut items are recorded with the hooks (hooks::text_cut) under the view
// set here.
void fit_set_view(int view);

// A file choice of the pages (ui_file_browser.cc): the system's open-file
// dialog, or, when none can be shown (none installed, it failed, or the
// window is fullscreen), the in-window browser over the following frames.
// The chosen file reaches the model as the dialog's answer would.
enum class FileChoiceKind;
void choose_file(LauncherModel* m, FileChoiceKind kind);
bool file_browser_shown(const LauncherModel* m);
// Draws the browser over the whole window when it is shown; true then, and
// the pages are not drawn.
bool draw_file_browser_page(LauncherModel* m, const LauncherTheme& theme, float width, float height);
// Forgets a browser left open when the window closes.
void file_browser_window_closed();

// The keyboard and pad focus over the items that note_button saw this
// frame: arrows and the D-pad move it by launcher_nav_pick, a page's first
// item takes it when the page opens (PLAY on the home page), and while
// log is set every move prints "[dbg] focus: <name>" on standard error.
void focus_frame_begin();
void focus_frame_end(bool log);
// The item just drawn as a place for the focus, named name (note_button
// calls it).
void note_focus(const char* name);
// While wanted, the first usable item noted answers the request for the
// page's default focus (otherwise the header's Back would, being drawn
// first).
void focus_page_first_item(bool wanted);

}  // namespace tesselui
