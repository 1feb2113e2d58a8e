#include "window/setup_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <memory>

#include "common/file_dialog.h"
#include "core/game_spec.h"
#include "core/hand_off.h"
#include "scan/diagnosis.h"
#include "tesselui/capture.h"
#include "window/failure_view.h"
#include "window/file_browser.h"
#include "window/file_browser_view.h"
#include "window/gl_window.h"
#include "window/imgui_compat.h"
#include "window/workers.h"

namespace thv::builder {
namespace {

namespace imgui_compat = tesselui::imgui_compat;

const ImVec4 kRightColour(0.45f, 0.85f, 0.50f, 1.0f);
const ImVec4 kWrongColour(0.95f, 0.55f, 0.45f, 1.0f);
const ImVec4 kBackground(0.07f, 0.07f, 0.09f, 1.0f);

struct Picker {
  const char* title;
  int pattern_count;
  const char* const* patterns;
  const char* description;
  // The in-window browser's filter and the folders it prefers to start in.
  AssetFilter filter;
  const char* emulation_folder;
};
const char* const kRomPatterns[] = {"*.gba", "*.agb", "*.bin"};
const char* const kBiosPatterns[] = {"*.bin", "*.rom"};
const Picker kRomPicker = {"Select Thornvale (USA)", 3, kRomPatterns, "Game Boy Advance ROM",
                           kGbaFiles, "Emulation/roms/gba"};
const Picker kBiosPicker = {"Select your Game Boy Advance BIOS (gba_bios.bin)", 2, kBiosPatterns,
                            "Game Boy Advance BIOS", kBiosFiles, "Emulation/bios"};

enum class Screen { kChoose, kSearching, kBuilding, kBuilt };

struct Snapshot {
  Progress progress;
  std::string error;
  std::string remedy;
};

// Everything the window keeps for its life.
struct Window {
  Paths paths;
  Assets assets;
  AssetCheck rom_check;
  AssetCheck bios_check;
  std::shared_ptr<Shared> shared;
  bool auto_build = false;
  bool play_requested = false;
  bool quit_requested = false;
  // Which button should hold the keyboard and gamepad focus by default; a
  // change asks Dear ImGui to place the focus again.
  int focus_target = -1;
  // Why a wrong file is wrong, shown under the verdict.
  std::string rom_why, bios_why;
  // The likely files the last search saw that were not the ones.
  std::vector<SeenNote> seen;
  // A failed build as shown, and for which error it was made.
  FailureView failure;
  std::string failure_for;
  std::string log_text;  // its log lines, one text
  bool scroll_log_to_end = false;
  int frames = 0;  // frames begun
  // The in-window file browser while it is open, and for which row.
  std::unique_ptr<FileBrowser> browser;
  bool browsing_bios = false;
  // The SDL window, its GL context and the input fed to Dear ImGui.
  tesselui::window::GlWindow gl;
  Uint32 sdl_id = 0;
  imgui_compat::NavInput nav;

  void check_both() {
    rom_check = check_asset(assets.rom, game_spec().rom_sha1, "ROM");
    bios_check = check_asset(assets.bios, game_spec().bios_sha1, "BIOS");
    explain_both();
  }
  void explain_both() {
    rom_why = explain(assets.rom, rom_check, FileRole::kRom);
    bios_why = explain(assets.bios, bios_check, FileRole::kBios);
  }
  // Only a file that was read and is wrong has a diagnosis.
  static std::string explain(const std::string& path, const AssetCheck& check, FileRole role) {
    if (check.ok || path.empty() || check.verdict.rfind("Wrong file", 0) != 0) return "";
    return diagnose_file(path, role).message;
  }
  bool both_ok() const { return rom_check.ok && bios_check.ok; }
  // Paths whose check is right are known; the search looks for the others.
  Assets known() const { return {rom_check.ok ? assets.rom : "", bios_check.ok ? assets.bios : ""}; }
};

void text(const std::string& s) { ImGui::TextUnformatted(s.c_str()); }
void wrapped(const std::string& s) { ImGui::TextWrapped("%s", s.c_str()); }
void dimmed(const std::string& s) { ImGui::TextDisabled("%s", s.c_str()); }
void coloured_wrapped(const ImVec4& c, const std::string& s) {
  ImGui::PushStyleColor(ImGuiCol_Text, c);
  wrapped(s);
  ImGui::PopStyleColor();
}

// Re-applies the default focus when the screen (or which button is the
// default) changes; otherwise it would only be placed when the window
// first appears.
void want_default_focus(Window& w, int target) {
  if (w.focus_target == target) return;
  w.focus_target = target;
  imgui_compat::focus_default_item(false);
}

void draw_searching() {
  text("Looking for your ROM and BIOS...");
  ImGui::Spacing();
  wrapped("Searching ~/Emulation (EmuDeck), Downloads, your home folder and SD cards.");
}

void draw_building(const Snapshot& snap) {
  text(snap.progress.headline);
  ImGui::Spacing();
  ImGui::ProgressBar(snap.progress.fraction, ImVec2(-FLT_MIN, 0.0f));
  ImGui::Spacing();
  dimmed(snap.progress.detail);
  ImGui::Spacing();
  wrapped(
      "Turning a Game Boy Advance game into a native one takes a few minutes. You only wait for this once.");
}

void draw_built(Window& w) {
  want_default_focus(w, 0);
  text("The game is built.");
  ImGui::Spacing();
  wrapped("This only happens once. Next time, the game starts directly.");
  ImGui::Spacing();
  if (ImGui::Button("Play")) w.play_requested = true;
  ImGui::SetItemDefaultFocus();
}

// The likely files the search saw for a missing row, each with what it is;
// a ZIP that held the file says where it was unpacked.
void draw_seen(const std::vector<SeenNote>& seen, bool bios, bool missing) {
  for (const SeenNote& n : seen) {
    if (n.bios != bios || (!missing && !n.unpacked)) continue;
    ImGui::Indent();
    dimmed(n.path);
    wrapped(n.text);
    ImGui::Unindent();
  }
}

// One "ROM:" or "BIOS:" row: verdict, path and the file picker. True when
// the in-window browser should open: asked for, a modifier key held, or no
// system dialog could be shown.
bool draw_asset_row(const char* label, std::string& path, AssetCheck& check, const Picker& picker,
                    const char* expected_sha1, const char* check_label, const std::string& why,
                    const std::vector<SeenNote>& seen) {
  text(label);
  ImGui::SameLine();
  ImGui::TextColored(check.ok ? kRightColour : kWrongColour, "%s", check.verdict.c_str());
  if (!path.empty()) dimmed(path);
  // On the screen, not as a tooltip: a touch or gamepad player cannot hover.
  if (!why.empty()) wrapped(why);
  draw_seen(seen, &picker == &kBiosPicker, path.empty());
  bool browse = false;
  const std::string button = std::string("Choose file...##") + label;
  if (ImGui::Button(button.c_str())) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.KeyShift || io.KeyCtrl || io.KeyAlt || io.KeySuper) {
      browse = true;
    } else {
      // Blocks this frame until the dialog closes; a cancel changes nothing.
      tesselui::FileDialogRequest request;
      request.title = picker.title;
      request.patterns.assign(picker.patterns, picker.patterns + picker.pattern_count);
      request.description = picker.description;
      const tesselui::FileDialogAnswer answer = tesselui::run_file_dialog(request);
      if (answer.outcome == tesselui::FileDialogAnswer::kChosen) {
        path = answer.path;
        check = check_asset(path, expected_sha1, check_label);
      }
      browse = answer.outcome == tesselui::FileDialogAnswer::kUnavailable;
    }
  }
  ImGui::SameLine();
  if (ImGui::Button((std::string("Browse here instead##") + label).c_str())) browse = true;
  return browse;
}

void open_browser(Window& w, bool bios) {
  const Picker& picker = bios ? kBiosPicker : kRomPicker;
  std::vector<BrowserPlace> places = tesselui::default_browser_places(asset_emulation_folders());
  const std::string start = tesselui::browser_start_among(bios ? w.assets.bios : w.assets.rom, places, picker.emulation_folder);
  w.browser = std::make_unique<FileBrowser>(start, asset_filters(), picker.filter, std::move(places));
  w.browsing_bios = bios;
}

// The browser in place of choose-and-build; a picked file is checked at once,
// as one from the system dialog.
void draw_browsing(Window& w) {
  const bool bios = w.browsing_bios;
  const BrowserResult r = tesselui::draw_file_browser(*w.browser, (bios ? kBiosPicker : kRomPicker).title);
  if (r.kind == BrowserResult::kNone) return;
  if (r.kind == BrowserResult::kPicked) {
    std::string& path = bios ? w.assets.bios : w.assets.rom;
    AssetCheck& check = bios ? w.bios_check : w.rom_check;
    path = r.path;
    check = check_asset(path, bios ? game_spec().bios_sha1 : game_spec().rom_sha1, bios ? "BIOS" : "ROM");
    w.explain_both();
  }
  w.browser.reset();
}

// The log path (once) with a button that copies it and the error, and the
// end of the build log in a box that scrolls by mouse wheel, Page Up and
// Page Down, or the gamepad's shoulder buttons (LB up, RB down) wherever the
// focus is: Dear ImGui 1.86's navigation passes a box with no items by.
void draw_failure(Window& w, const std::string& error) {
  if (w.failure_for != error) {
    w.failure = failure_view(error, w.paths.log_file());
    w.failure_for = error;
    w.log_text.clear();
    for (const std::string& line : w.failure.log_tail) w.log_text += line + "\n";
    w.scroll_log_to_end = true;
  }
  const FailureView& f = w.failure;
  ImGui::Spacing();
  if (f.show_log_path) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextDisabled("Full log: %s", w.paths.log_file().c_str());
    ImGui::SameLine();
  }
  if (ImGui::Button("Copy log path and error")) ImGui::SetClipboardText(f.clipboard.c_str());
  if (w.log_text.empty()) return;
  ImGui::Spacing();
  const float height = ImGui::GetTextLineHeight() * 4.0f + ImGui::GetStyle().WindowPadding.y * 2.0f;
  ImGui::BeginChild("##log", ImVec2(-FLT_MIN, height), true, ImGuiWindowFlags_HorizontalScrollbar);
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
  ImGui::TextUnformatted(w.log_text.c_str(), w.log_text.c_str() + w.log_text.size() - 1);
  ImGui::PopStyleColor();
  // Half a line a frame while held.
  const imgui_compat::HeldNav held = imgui_compat::held_nav();
  const float step = ImGui::GetTextLineHeight() * 0.5f;
  if (held.pad_prev || imgui_compat::key_held(ImGuiKey_PageUp)) ImGui::SetScrollY(ImGui::GetScrollY() - step);
  if (held.pad_next || imgui_compat::key_held(ImGuiKey_PageDown)) ImGui::SetScrollY(ImGui::GetScrollY() + step);
  if (w.scroll_log_to_end) {
    ImGui::SetScrollHereY(1.0f);
    w.scroll_log_to_end = false;
  }
  ImGui::EndChild();
}

void draw_choose(Window& w, const Snapshot& snap) {
  const bool ready = w.both_ok();
  want_default_focus(w, ready ? 1 : 2);
  text("Thornvale needs to be built once on this machine.");
  ImGui::Spacing();
  wrapped(
      "This app contains no game data. It uses your own ROM and Game Boy Advance BIOS, reads them where they "
      "are, and never copies them.");
  ImGui::Separator();
  ImGui::Spacing();
  const std::string rom_before = w.assets.rom, bios_before = w.assets.bios;
  if (draw_asset_row("ROM:", w.assets.rom, w.rom_check, kRomPicker, game_spec().rom_sha1, "ROM", w.rom_why, w.seen))
    open_browser(w, false);
  ImGui::Spacing();
  if (draw_asset_row("BIOS:", w.assets.bios, w.bios_check, kBiosPicker, game_spec().bios_sha1, "BIOS", w.bios_why,
                     w.seen))
    open_browser(w, true);
  if (w.assets.rom != rom_before || w.assets.bios != bios_before) w.explain_both();
  ImGui::Spacing();
  if (!w.rom_check.ok || !w.bios_check.ok) {
    wrapped(
        "Expected: Thornvale (USA, Australia).gba and gba_bios.bin. With EmuDeck, put them in Emulation/roms/gba "
        "and Emulation/bios, then search again.");
    ImGui::Spacing();
  }
  if (!snap.error.empty()) {
    ImGui::Separator();
    ImGui::Spacing();
    coloured_wrapped(kWrongColour, snap.error);
    if (!snap.remedy.empty()) {
      ImGui::Spacing();
      wrapped("Run this in a terminal, then start this app again:");
      // Read-only but selectable, so the command can be copied.
      std::string remedy = snap.remedy;
      ImGui::SetNextItemWidth(-FLT_MIN);
      ImGui::InputText("##remedy", &remedy, ImGuiInputTextFlags_ReadOnly);
    }
    draw_failure(w, snap.error);
  }
  ImGui::Separator();
  ImGui::Spacing();
  ImGui::BeginDisabled(!ready);
  // Re-checked: a picker in this frame may have changed the verdicts.
  if (ImGui::Button("Build and play") && w.both_ok()) start_build(*w.shared, w.paths, w.assets);
  // Also after a pick or a search, not only when the window first appears.
  if (ready) imgui_compat::answer_default_focus_with_last_item();
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Search again")) start_scan(*w.shared, w.paths, w.known());
  if (!ready) imgui_compat::answer_default_focus_with_last_item();
  ImGui::SameLine();
  if (ImGui::Button("Quit")) w.quit_requested = true;
}

void open_controller(int index) {
  if (SDL_IsGameController(index)) SDL_GameControllerOpen(index);
}

// The kit's window; false (with the reason on stderr) when there is none.
bool open_sdl_window(Window& w) {
  namespace kit = tesselui::window;
  kit::OpenFailure failure;
  if (!kit::start_video(0, failure)) {
    if (failure.unseen) {
      std::fprintf(stderr,
                   "SDL_Init: %s.\nThe setup window needs a desktop session. Start this program from the desktop (or "
                   "Steam's Desktop Mode), or build without a window: %s --build\n",
                   failure.why.c_str(), "ThornvaleBuilder");
      SDL_Quit();
    } else {
      std::fprintf(stderr, "SDL_Init: %s\n", failure.why.c_str());
    }
    return false;
  }
  if (!kit::open_gl_window("Thornvale - setup", 1280, 800, 0, w.gl, failure)) {
    std::fprintf(stderr, "%s: %s\n", failure.call, failure.why.c_str());
    SDL_Quit();
    return false;
  }
  w.sdl_id = SDL_GetWindowID(w.gl.sdl);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_controller(i);
  return true;
}

// Text 1.6 times the default size at least, larger on high-density
// displays; fixed for the window's life.
float text_scale(SDL_Window* window) {
  int win_w = 0, win_h = 0, draw_w = 0, draw_h = 0;
  SDL_GetWindowSize(window, &win_w, &win_h);
  SDL_GL_GetDrawableSize(window, &draw_w, &draw_h);
  const float scale = win_w > 0 ? static_cast<float>(draw_w) / static_cast<float>(win_w) : 1.0f;
  return std::clamp(scale, 1.6f, 2.4f);
}

// Dear ImGui's own font and dark style, larger and roomier.
void open_imgui(const Window& w) {
  tesselui::window::open_imgui(w.gl, ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
  const float scale = text_scale(w.gl.sdl);
  ImGui::GetIO().FontGlobalScale = scale;

  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0.0f;
  style.FramePadding = ImVec2(10.0f, 7.0f);
  style.FrameRounding = 4.0f;
  style.ItemSpacing = ImVec2(10.0f, 9.0f);
  style.ScaleAllSizes(scale);
}

void close_window(Window& w) {
  tesselui::window::close_imgui(ImGui::GetCurrentContext());
  tesselui::window::close_gl_window(w.gl);
  SDL_Quit();
}

// Files already right build at once when asked to; otherwise the search
// looks for them.
void start_work(Window& w) {
  w.check_both();
  if (w.both_ok()) {
    if (w.auto_build) start_build(*w.shared, w.paths, w.assets);
  } else {
    start_scan(*w.shared, w.paths, w.known());
  }
}

void read_events(Window& w) {
  w.nav.start_frame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    w.nav.feed(e);
    if (e.type == SDL_QUIT) w.quit_requested = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == w.sdl_id)
      w.quit_requested = true;
    if (e.type == SDL_CONTROLLERDEVICEADDED) open_controller(e.cdevice.which);
  }
}

// The workers' news before the frame: a build cannot be left half done (a
// search can), and a finished search hands over what it found.
void step_workers(Window& w) {
  Shared& shared = *w.shared;
  if (shared.building.load()) w.quit_requested = false;
  if (!shared.scan_done.exchange(false)) return;
  {
    std::lock_guard lock(shared.mutex);
    w.assets = shared.found;
    w.seen = shared.seen;
    w.check_both();
  }
  if (w.auto_build && w.both_ok()) start_build(shared, w.paths, w.assets);
}

void begin_frame(Window& w) {
  tesselui::window::new_frame();
  // The focus ring shows from the first frame, so a keyboard or gamepad
  // player sees at once what Enter or A presses; a mouse move hides it.
  w.nav.before_new_frame(w.frames++ == 0);
  ImGui::NewFrame();
}

Snapshot take_snapshot(Shared& shared) {
  std::lock_guard lock(shared.mutex);
  return {shared.progress, shared.error, shared.remedy};
}

// One screen over the whole window: built, building, searching, browsing or
// choosing, in that order.
void draw(Window& w) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->WorkPos);
  ImGui::SetNextWindowSize(vp->WorkSize);
  ImGui::Begin("builder", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  Shared& shared = *w.shared;
  const Snapshot snap = take_snapshot(shared);
  if (shared.build_done.load() && shared.build_ok.load()) {
    draw_built(w);
  } else if (shared.building.load()) {
    w.focus_target = -1;
    draw_building(snap);
  } else if (shared.searching.load()) {
    w.focus_target = -1;
    draw_searching();
  } else if (w.browser) {
    w.focus_target = -1;
    draw_browsing(w);
  } else {
    draw_choose(w, snap);
  }
  ImGui::End();
}

// Renders the frame; returns the drawable's size.
void draw_to_screen(const Window& w, int& draw_w, int& draw_h) {
  SDL_GL_GetDrawableSize(w.gl.sdl, &draw_w, &draw_h);
  ImGui::Render();
  tesselui::window::draw_frame(draw_w, draw_h, kBackground);
}

// The self-test's picture waits for a running search: it would only show
// "Looking for your ROM and BIOS...". A search that ended after this frame
// took the results still has them pending (scan_done is set before
// searching is cleared): wait one more frame for them too.
bool capture_due(const Window& w, int frames_drawn, int frames_to_settle) {
  return frames_drawn >= frames_to_settle && !w.shared->searching.load() && !w.shared->scan_done.load();
}

// Reports the capture: 0 when written.
int capture_outcome(const std::string& capture_path, bool written) {
  if (written) {
    std::printf("wrote %s\n", capture_path.c_str());
    return 0;
  }
  std::fprintf(stderr, "could not write %s\n", capture_path.c_str());
  return 1;
}

}  // namespace

int run_setup_window(const Paths& paths, const Assets& assets, const std::string& capture_path, int frames_to_settle,
                     bool auto_build, const std::vector<std::string>& passthrough) {
  Window w;
  if (!open_sdl_window(w)) return 1;
  open_imgui(w);
  w.paths = paths;
  w.assets = assets;
  w.shared = Shared::create();
  w.auto_build = auto_build;
  start_work(w);

  int frames_drawn = 0;
  bool capture_written = false;
  for (;;) {
    read_events(w);
    step_workers(w);
    begin_frame(w);
    draw(w);
    int draw_w = 0, draw_h = 0;
    draw_to_screen(w, draw_w, draw_h);
    if (!capture_path.empty() && capture_due(w, ++frames_drawn, frames_to_settle)) {
      capture_written = launcher_capture_png(capture_path.c_str(), draw_w, draw_h) != 0;
      tesselui::window::present(w.gl.sdl);
      break;
    }
    tesselui::window::present(w.gl.sdl);
    if (w.play_requested || w.quit_requested) break;
  }
  close_window(w);

  if (!capture_path.empty()) return capture_outcome(capture_path, capture_written);
  if (w.play_requested) exec_game(paths, w.assets, passthrough);
  return 0;
}

}  // namespace thv::builder
