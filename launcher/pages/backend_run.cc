#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "model/asset_folders.h"
#include "model/front_model.h"
#include "model/launcher_model_c.h"
#include "model/mod_job.h"
#include "model/program_folder.h"
#include "model/setup_jobs.h"
#include "pages/backend.h"
#include "pages/input_poll.h"
#include "pages/ui.h"
#include "runtime_ui/imgui_compat.h"
#include "runtime_ui/launcher_theme_imgui.h"
#include "tesselui/emoji.h"
#include "tesselui/launcher_window.h"
#include "tesselui/moderation.h"

namespace tesselui {
namespace {

constexpr Uint32 kQuitLikeEvent = 0x7FFFFFF0u;

// A relative asset path: the host's folder, the program's folder, then the
// installed library's data folder (model/asset_folders.h).
std::string asset_path(const char* rel) { return find_asset(rel); }

struct Fonts {
  std::string main, japanese, symbols, emoji;
  float built_scale = 0.0f;
  bool announced = false;
};

bool file_exists(const std::string& path) {
  std::FILE* f = tesselui::open_file_utf8(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Rebuilds the font atlas for the UI scale: text is rasterised at its
// pixel size and drawn at logical size, so it stays sharp on dense displays.
// Dear ImGui 1.86 has no RasterizerDensity: the fonts are loaded at
// size x scale and shrunk back by FontGlobalScale.
void apply_scale(const LauncherTheme& theme, float scale, Fonts& fonts, UiContext& ui) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  // Only the ranges the launcher's texts use: every glyph is rasterised
  // (four times, with two-by-two oversampling) before the first frame.
  static const ImWchar kLatin[] = {0x0020, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2122, 0x2122, 0};
  static const ImWchar kTitle[] = {0x0020, 0x007E, 0};
  // Arrows and shapes for key and pad glyphs.
  static const ImWchar kSymbols[] = {0x2190, 0x2199, 0x25A0, 0x25CF, 0x2B05, 0x2B0D, 0};
  // Kana and the punctuation that Japanese titles and pad names use.
  static const ImWchar kJapanese[] = {0x3000, 0x30FF, 0xFF01, 0xFF5E, 0};
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 2;
  const float px = theme.font_size * scale;
  ImFont* main = nullptr;
  if (file_exists(fonts.main)) main = io.Fonts->AddFontFromFileTTF(fonts.main.c_str(), px, &cfg, kLatin);
  if (main) {
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    merge.PixelSnapH = true;
    if (file_exists(fonts.japanese)) io.Fonts->AddFontFromFileTTF(fonts.japanese.c_str(), px, &merge, kJapanese);
    if (file_exists(fonts.symbols)) io.Fonts->AddFontFromFileTTF(fonts.symbols.c_str(), px, &merge, kSymbols);
    if (file_exists(fonts.emoji)) io.Fonts->AddFontFromFileTTF(fonts.emoji.c_str(), px, &merge, kSymbols);
    // The title is large enough to need no oversampling.
    ImFontConfig title;
    title.OversampleH = title.OversampleV = 1;
    ui.title_font = io.Fonts->AddFontFromFileTTF(fonts.main.c_str(), theme.aux_size_large * scale, &title, kTitle);
  } else {
    ImFontConfig def;
    def.SizePixels = theme.font_size * scale;
    io.Fonts->AddFontDefault(&def);
    ui.title_font = nullptr;
  }
  io.FontGlobalScale = 1.0f / scale;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  launcher_theme_apply_imgui(theme, ImGui::GetStyle());
  fonts.built_scale = scale;
  if (!fonts.announced) {
    fonts.announced = true;
    std::fprintf(stderr, "[tui] color emoji backend: %s; flags: %s\n", recomp_emoji_backend_name(),
                 recomp_emoji_flags_available() ? "bundled sheet" : "provider");
  }
}

void load_textures(UiContext& ui, const LauncherModel* m) {
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  const char* box = g && g->box_art_path && *g->box_art_path ? g->box_art_path : "assets/img/boxart.tga";
  ui.box_art = launcher_texture_load(asset_path(box));
  const std::string pad = asset_path("assets/img/pad.tga");
  ui.pad = tga_has_alpha(pad) ? launcher_texture_load(pad) : launcher_texture_load_colorkey(pad, 24);
  ui.brand = launcher_texture_load(asset_path("assets/img/brand_mark.tga"));
  static const char* const kVerdicts[kVerdictCount] = {"assets/img/verdict_ok.tga", "assets/img/verdict_warn.tga",
                                                       "assets/img/verdict_bad.tga", "assets/img/verdict_none.tga"};
  for (int i = 0; i < kVerdictCount; ++i) ui.verdict[i] = launcher_texture_load(asset_path(kVerdicts[i]));
  ui.memcard = launcher_texture_load(asset_path("assets/img/memcard.tga"));
  if (!recomp_emoji_flags_load(asset_path("assets/img/flags.png").c_str()))
    std::fprintf(stderr, "[tui] no flag sheet at assets/img/flags.png; flags fall back to the emoji provider\n");
}

void free_textures(UiContext& ui) {
  for (LauncherTexture* t : {&ui.box_art, &ui.pad, &ui.console_a, &ui.console_b, &ui.brand, &ui.brand_b, &ui.memcard})
    launcher_texture_free(*t);
  for (LauncherTexture& t : ui.verdict) launcher_texture_free(t);
}

// Window coordinates to logical units.
void to_logical(SDL_Event& e, float ratio) {
  if (ratio == 1.0f || !(ratio > 0.0f)) return;
  auto div = [ratio](Sint32 v) { return static_cast<Sint32>(static_cast<float>(v) / ratio); };
  if (e.type == SDL_MOUSEMOTION) {
    e.motion.x = div(e.motion.x);
    e.motion.y = div(e.motion.y);
    e.motion.xrel = div(e.motion.xrel);
    e.motion.yrel = div(e.motion.yrel);
  } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    e.button.x = div(e.button.x);
    e.button.y = div(e.button.y);
  }
}

bool is_key_or_pad(Uint32 type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_CONTROLLERBUTTONDOWN ||
         type == SDL_CONTROLLERBUTTONUP || type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP ||
         type == SDL_CONTROLLERAXISMOTION || type == SDL_JOYAXISMOTION;
}

bool sdl_has_global_mouse() {
  static const char* const kWhitelist[] = {"windows", "cocoa", "x11", "DIVE", "VMAN"};
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  for (const char* d : kWhitelist)
    if (std::strncmp(driver, d, std::strlen(d)) == 0) return true;
  return false;
}


// Everything the window keeps from frame to frame.
struct LauncherWindow {
  LauncherPlatform* platform = nullptr;
  LauncherModel* model = nullptr;
  LauncherTheme theme;
  UiContext ui;
  Fonts fonts;
  LauncherModCommitJob job;
  imgui_compat::NavInput nav;
  LauncherScriptHooks script;
  int smoke_frames = 0;        // LNG_SMOKE_FRAMES: close after this many frames
  int passes = 0;
  bool always_nav = false;     // LNG_NAV_ALWAYS: the focus ring stays shown
  bool global_mouse = false;
  bool close_when_done = false;  // close once the running job ends
  bool pad_nav_armed = false;    // a pad button was pressed: the pad navigates
  bool fonts_marked = false;
  bool first_swap = false;
  int shown_view = -1, shown_dialog = -1;  // last reported to the test script
  ImGuiContext* imgui = nullptr;       // the launcher's own context
  ImGuiContext* host_imgui = nullptr;  // the host's, current again on closing
};

void open_imgui(LauncherWindow& w) {
  IMGUI_CHECKVERSION();  // the installed Dear ImGui (1.86 on Debian 12)
  // A host that draws with ImGui itself keeps its context: ImGui makes a new
  // context current only when none is, so the launcher's is made current
  // here and the host's given back on closing.
  w.host_imgui = ImGui::GetCurrentContext();
  w.imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(w.imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  io.IniFilename = nullptr;
  const char* nav_always = SDL_getenv("LNG_NAV_ALWAYS");
  w.always_nav = nav_always && nav_always[0] == '1';
  ImGui_ImplSDL2_InitForOpenGL(w.platform->window, w.platform->gl_context);
  ImGui_ImplOpenGL3_Init("#version 330");
  launcher_boot_timing_mark("tui:imgui_gl_ready");
}

void load_assets(LauncherWindow& w) {
  load_textures(w.ui, w.model);
  w.ui.window_title = SDL_GetWindowTitle(w.platform->window);
  launcher_boot_timing_mark("tui:textures_loaded");
  w.fonts.main = asset_path("assets/fonts/LatoLatin-Regular.ttf");
  w.fonts.japanese = asset_path("assets/fonts/NotoSansJP-Subset.ttf");
  w.fonts.symbols = asset_path("assets/fonts/NotoSansSymbols2-Regular.ttf");
  w.fonts.emoji = asset_path("assets/fonts/OpenMoji-black-glyf.ttf");
  if (w.script.init) w.script.init();
  w.ui.log_focus = w.script.active && w.script.active();
  recomp_moderation_load(program_folder().c_str());
}

// A finished mod job: true when the loop ends (a close waited for it, or it
// was started by PLAY); a failure shows on the mods page.
bool take_job_outcome(LauncherWindow& w) {
  w.ui.last_view = -1;  // the pages come back: place the focus again
  if (w.close_when_done || w.platform->quit) {
    w.platform->quit = 1;
    return true;
  }
  if (!w.job.success) {
    launcher_model_set_status_text(w.model, w.job.message);
    launcher_model_set_view(w.model, LAUNCHER_VIEW_MODS);
  } else {
    launcher_model_set_status_text(w.model, "");
    if (w.job.launch_when_done) {
      w.model->action = LAUNCHER_ACTION_PLAY;
      return true;
    }
  }
  return w.platform->quit || w.model->action != LAUNCHER_ACTION_NONE;
}

// LNG_SMOKE_FRAMES counts frames; once they are drawn the window closes, or
// closes when the running job ends.
bool smoke_frames_done(LauncherWindow& w) {
  if (w.smoke_frames <= 0 || ++w.passes <= w.smoke_frames) return false;
  if (!w.job.active) {
    w.platform->quit = 1;
    return true;
  }
  w.close_when_done = true;
  return false;
}

// Whether the loop ends before the next frame. A running job is never left
// behind: an action or a close waits for it.
bool loop_ends(LauncherWindow& w) {
  if (!w.job.active && (w.model->action != LAUNCHER_ACTION_NONE || w.platform->quit)) return true;
  if (w.job.active && mod_job_collect(w.job) && take_job_outcome(w)) return true;
  return smoke_frames_done(w);
}

bool is_close_request(const SDL_Event& e) {
  return e.type == SDL_QUIT || e.type == kQuitLikeEvent ||
         (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// What the window itself reads from keys and pad buttons before Dear ImGui
// sees them: the pad arms pad navigation, Escape and B go back.
void note_nav_input(LauncherWindow& w, const SDL_Event& e) {
  if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) w.pad_nav_armed = true;
  if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) w.ui.back_requested = true;
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) w.ui.back_requested = true;
}

// A close asks the running job to finish first; a capture takes keys and
// pad buttons before Dear ImGui does.
void handle_event(LauncherWindow& w, SDL_Event& e) {
  to_logical(e, w.platform->window_ratio);
  const bool capturing = launcher_model_capture_kind(w.model) != LAUNCHER_CAPTURE_NONE;
  if (is_close_request(e)) {
    if (w.job.active) w.close_when_done = true;
    else w.platform->quit = 1;
    if (!capturing) ImGui_ImplSDL2_ProcessEvent(&e);
    return;
  }
  if (capturing && is_key_or_pad(e.type)) {
    launcher_capture_event(w.model, e);
    return;
  }
  note_nav_input(w, e);
  w.nav.feed(e);
}

// Waits up to 16 ms for the first event, then takes all that are queued.
void read_events(LauncherWindow& w) {
  w.nav.start_frame();
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, 16)) return;
  do {
    handle_event(w, e);
  } while (SDL_PollEvent(&e));
}

void refresh_metrics_and_fonts(LauncherWindow& w) {
  LauncherPlatform* p = w.platform;
  launcher_platform_refresh_metrics(p);
  if (p->ui_scale == w.fonts.built_scale) return;
  apply_scale(w.theme, p->ui_scale > 0 ? p->ui_scale : 1.0f, w.fonts, w.ui);
  if (!w.fonts_marked) {
    w.fonts_marked = true;
    launcher_boot_timing_mark("tui:fonts_built");
  }
}

// The model's own per-frame work, before the pages draw it: pads, the
// quality preset's tracking and the setup job's progress. A running mod job
// holds the pages, and with them all of this.
void step_model(LauncherWindow& w) {
  if (w.job.active) return;
  launcher_input_poll(w.model, 8);
  launcher_model_quality_track(w.model);
  launcher_model_poll_prepare_disc(w.model);
}

// The pad navigates once a pad button was pressed, unless a job, a capture
// or the automatic mapping has the pad.
void set_pad_nav(const LauncherWindow& w, ImGuiIO& io) {
  const bool capturing = launcher_model_capture_kind(w.model) != LAUNCHER_CAPTURE_NONE;
  if (!w.job.active && !capturing && w.model->automap_index < 0 && w.pad_nav_armed)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
}

// Dear ImGui works in logical units on a scaled window; the pointer is read
// globally there, where the video driver offers it.
void set_logical_display(const LauncherWindow& w, ImGuiIO& io) {
  const LauncherPlatform* p = w.platform;
  if (p->window_ratio == 1.0f || p->logical_width <= 0) return;
  if (SDL_GetWindowFlags(p->window) & SDL_WINDOW_MINIMIZED) {
    io.DisplaySize = ImVec2(0, 0);
    return;
  }
  io.DisplaySize = ImVec2(static_cast<float>(p->logical_width), static_cast<float>(p->logical_height));
  io.DisplayFramebufferScale = ImVec2(p->ui_scale, p->ui_scale);
  if (!w.global_mouse || SDL_GetKeyboardFocus() != p->window) return;
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(p->window, &wx, &wy);
  io.MousePos = ImVec2(static_cast<float>(gx - wx) / p->window_ratio, static_cast<float>(gy - wy) / p->window_ratio);
}

void begin_frame(LauncherWindow& w) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  set_pad_nav(w, io);
  set_logical_display(w, io);
  w.nav.before_new_frame(w.always_nav);
  ImGui::NewFrame();
}

// For the test script: the page and netplay dialog this frame shows,
// whenever they change, so a script driven by keys alone can be followed.
// Printed before the frame is drawn, so that the focus lines of a page
// follow its line.
void report_shown(LauncherWindow& w) {
  if (!w.ui.log_focus || (w.model->view == w.shown_view && w.model->netplay_dialog == w.shown_dialog)) return;
  w.shown_view = w.model->view;
  w.shown_dialog = w.model->netplay_dialog;
  std::fprintf(stderr, "[dbg] shown: view %d dialog %d\n", w.shown_view, w.shown_dialog);
}

// The pages, or only the preparing window while the mod job runs.
void draw(LauncherWindow& w) {
  const float lw = static_cast<float>(w.platform->logical_width), lh = static_cast<float>(w.platform->logical_height);
  if (!w.job.active) {
    report_shown(w);
    draw_ui(w.model, w.theme, lw, lh, w.ui);
  } else {
    draw_background(w.theme, lw, lh);
    draw_preparing(w.theme, lw, lh, w.close_when_done || w.platform->quit);
  }
  w.ui.back_requested = false;
}

// After the frame: the mods' readiness is checked while nobody is busy with
// a widget or a popup, and a job asked for (by PLAY or the check) starts.
void start_mod_work(LauncherWindow& w) {
  LauncherModel* m = w.model;
  if (!w.job.active && m->action == LAUNCHER_ACTION_NONE && !w.platform->quit && m->mods_ready_to_check &&
      !launcher_model_is_netplay_view(m->view) && !ImGui::IsAnyItemActive() &&
      !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
    mod_readiness_check(m, w.job);
  if (w.job.start_requested) {
    mod_job_start(w.job);
    if (w.platform->quit) w.close_when_done = true;
  }
}

void draw_to_screen(const LauncherWindow& w) {
  glViewport(0, 0, w.platform->drawable_width, w.platform->drawable_height);
  glClearColor(w.theme.bg.r, w.theme.bg.g, w.theme.bg.b, w.theme.bg.a);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The test script's next step on the drawn frame; while the mod job runs a
// waiting step closes the window once the job ends.
void script_step(LauncherWindow& w) {
  if (!w.job.active) {
    if (w.script.step) w.script.step(w.platform, w.model, &w.job);
  } else if (w.script.ended_during_job && w.script.ended_during_job(w.platform)) {
    w.close_when_done = true;
  }
}

void present(LauncherWindow& w) {
  launcher_platform_present(w.platform);
  if (w.first_swap) return;
  w.first_swap = true;
  launcher_boot_timing_mark("tui:first_swap");
}

void close_imgui(LauncherWindow& w) {
  launcher_boot_timing_mark("tui:action_requested");
  launcher_input_shutdown();
  launcher_boot_timing_mark("tui:input_closed");
  free_textures(w.ui);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(w.imgui);
  ImGui::SetCurrentContext(w.host_imgui);
  launcher_boot_timing_mark("tui:backend_closed");
}

}  // namespace

int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme,
                         const LauncherScriptHooks* script) {
  LauncherWindow w;
  w.platform = platform;
  w.model = model;
  if (script) w.script = *script;
  if (theme) w.theme = *theme;
  else launcher_theme_by_name(&w.theme, nullptr);
  w.ui.job = &w.job;

  launcher_boot_timing_mark("tui:backend_run:begin");
  fit_reset();
  open_imgui(w);
  load_assets(w);
  const char* smoke = SDL_getenv("LNG_SMOKE_FRAMES");
  w.smoke_frames = smoke ? SDL_atoi(smoke) : 0;
  w.global_mouse = sdl_has_global_mouse();
  while (!loop_ends(w)) {
    read_events(w);
    refresh_metrics_and_fonts(w);
    step_model(w);
    begin_frame(w);
    draw(w);
    ImGui::Render();
    start_mod_work(w);
    if (w.ui.page_opened) {
      // A page's first frame only places its focus (Dear ImGui applies it
      // a frame later): the page is shown from its second frame, with the
      // focus ring on its default item.
      w.ui.page_opened = false;
      continue;
    }
    draw_to_screen(w);
    script_step(w);
    present(w);
  }
  close_imgui(w);
  if (w.script.step) {
    // For the test script: every text item that was cut while it ran.
    for (const std::string& item : fit_cut_items()) std::fprintf(stderr, "[dbg] cut text: %s\n", item.c_str());
    std::fprintf(stderr, "[dbg] cut text items: %d\n", static_cast<int>(fit_cut_items().size()));
  }

  if (platform->quit && model->action == LAUNCHER_ACTION_NONE) mod_close_without_action(model);
  mod_job_join(w.job);
  return model->action;
}

}  // namespace tesselui
