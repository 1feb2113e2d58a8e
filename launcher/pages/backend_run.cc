#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "emoji/emoji_font.h"
#include "hooks/hooks.h"
#include "model/navigation/page_flow.h"
#include "model/netplay/netplay_lobby.h"
#include "model/record.h"
#include "model/rom/asset_folders.h"
#include "model/rom/program_folder.h"
#include "model/setup/mod_job.h"
#include "model/setup/setup_jobs.h"
#include "pages/backend.h"
#include "pages/emoji_text.h"
#include "pages/glyphs.h"
#include "pages/input_poll.h"
#include "pages/ui.h"
#include "tesselui/emoji.h"
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_window.h"
#include "tesselui/moderation.h"
#include "window/font_atlas.h"
#include "window/gl_window.h"
#include "window/imgui_compat.h"
#include "window/launcher_theme_imgui.h"

namespace tesselui {
namespace {

constexpr Uint32 kQuitLikeEvent = 0x7FFFFFF0u;

// A relative asset path: the host's folder, the program's folder, then the
// installed library's data folder (model/rom/asset_folders.h).
std::string asset_path(const char* rel) { return find_asset(rel); }

bool file_exists(const std::string& path) {
  std::FILE* f = tesselui::open_file_utf8(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The fonts: Lato for text, the CJK collection's Japanese face (when a text
// needs it), the symbols and emoji filling in what Lato lacks; the header's
// title in Lato, larger.
struct Fonts : FontAtlas {
  bool announced = false;  // the emoji line was printed
};

// Rebuilds the font atlas for the UI scale (the window kit rasterises at
// pixel size and draws at logical size) and the theme's style with it.
void apply_scale(const LauncherTheme& theme, float scale, Fonts& fonts, UiContext& ui) {
  ui.title_font = fonts.build(theme.font_size, theme.aux_size_large, scale);
  launcher_theme_apply_imgui(theme, ImGui::GetStyle());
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
  char shown_job_result[256] = "";
  bool shown_browser = false;
  ImGuiContext* imgui = nullptr;       // the launcher's own context
  ImGuiContext* host_imgui = nullptr;  // the host's, current again on closing
  LauncherPolledPad pads[8] = {};      // the pads polled this frame
  int pad_count = 0;
};

void open_imgui(LauncherWindow& w) {
  // A host that draws with ImGui itself keeps its context: the launcher's
  // is made current here and the host's given back on closing.
  w.host_imgui = ImGui::GetCurrentContext();
  w.imgui = window::open_imgui({w.platform->window, static_cast<SDL_GLContext>(w.platform->gl_context)},
                               ImGuiConfigFlags_NavEnableKeyboard);
  w.always_nav = hooks::enabled(hooks::Switch::nav_always);
  launcher_boot_timing_mark("tui:imgui_gl_ready");
}

void load_assets(LauncherWindow& w) {
  load_textures(w.ui, w.model);
  w.ui.window_title = SDL_GetWindowTitle(w.platform->window);
  launcher_boot_timing_mark("tui:textures_loaded");
  w.fonts.main.path = asset_path("assets/fonts/LatoLatin-Regular.ttf");
  w.fonts.cjk.path = asset_path("assets/fonts/NotoSansCJK-Regular.ttc");
  w.fonts.symbols.path = asset_path("assets/fonts/NotoSansSymbols2-Regular.ttf");
  w.fonts.emoji.path = asset_path("assets/fonts/OpenMoji-black-glyf.ttf");
  // The colour emoji font goes with the launcher's assets when they have it.
  const std::string colour_emoji = asset_path("assets/fonts/NotoColorEmoji.ttf");
  if (file_exists(colour_emoji)) set_emoji_font_file(colour_emoji.c_str());
  glyphs_add_game_texts(w.fonts.glyphs, w.model ? w.model->game : nullptr);
  glyphs_add_model_texts(w.fonts.glyphs, w.model);
  w.fonts.title_glyphs.add(launcher_model_header_title(w.model, w.ui.window_title));
  set_current_glyphs(&w.fonts.glyphs);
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
      launcher_model_set_action(w.model, LAUNCHER_ACTION_PLAY);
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
  // Texts that turned up since the last frame (typed names, lobby lists,
  // file names) bring their characters into the atlas.
  glyphs_add_model_texts(w.fonts.glyphs, w.model);
  if (p->ui_scale == w.fonts.built_scale() && !w.fonts.glyphs.rebuild_due() && !w.fonts.title_glyphs.rebuild_due())
    return;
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
  w.pad_count = launcher_input_pads(w.pads, 8);
  launcher_binds_sync_psx_pad_sources(w.model, w.pads, w.pad_count);
  launcher_binds_hydrate_snes_pad_names(w.model, w.pads, w.pad_count);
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
  window::new_frame();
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
  if (!w.ui.log_focus) return;
  const bool browser = file_browser_shown(w.model);
  const int dialog = launcher_model_np_state(w.model)->netplay_dialog;
  if (w.model->view != w.shown_view || dialog != w.shown_dialog || browser != w.shown_browser) {
    w.shown_view = w.model->view;
    w.shown_dialog = dialog;
    w.shown_browser = browser;
    if (browser) hooks::file_browser_shown();
    else hooks::page_shown(w.shown_view, w.shown_dialog);
  }
  // And each setup job's result text when it appears.
if (std::strcmp(w.model->setup.job_result, w.shown_job_result) != 0) {
    std::snprintf(w.shown_job_result, sizeof w.shown_job_result, "%s", w.model->setup.job_result);
    if (w.shown_job_result[0]) hooks::setup_job_result(w.shown_job_result);
  }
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
  window::draw_frame(w.platform->drawable_width, w.platform->drawable_height, to_imvec4(w.theme.bg));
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

// For the test script: the characters its texts needed that no font had
// ("U+XXXX" each, "none" when every one was drawn as itself).
void report_missing_glyphs(const LauncherWindow& w) {
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->Fonts.Size == 0) return;
  std::string missing;
  const auto check = [&missing](const GlyphSet& set, const ImFont* font) {
    if (!font) return;
    for (uint32_t c = 0x20; c < 0x10000; ++c) {
      if (!set.has(c) || c == 0x7F || font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
      char item[16];
      std::snprintf(item, sizeof item, " U+%04X", static_cast<unsigned>(c));
      missing += item;
    }
  };
  check(w.fonts.glyphs, atlas->Fonts[0]);
  check(w.fonts.title_glyphs, w.ui.title_font);
  hooks::glyphs_missing(w.fonts.glyphs.size(), missing.empty() ? " none" : missing.c_str());
}

void close_imgui(LauncherWindow& w) {
  if (w.script.step) report_missing_glyphs(w);
  launcher_boot_timing_mark("tui:action_requested");
  w.pad_count = launcher_input_pads(w.pads, 8);  // the pads as the game will find them
  launcher_input_shutdown();
  launcher_boot_timing_mark("tui:input_closed");
  free_textures(w.ui);
  emoji_textures_free();
  set_current_glyphs(nullptr);
  w.fonts.release();
  window::close_imgui(w.imgui);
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
  hooks::cut_texts_reset();
  open_imgui(w);
  load_assets(w);
  w.smoke_frames = hooks::number(hooks::Switch::smoke_frames);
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
      // Nor is it one of LNG_SMOKE_FRAMES' frames, which count frames shown.
      if (w.smoke_frames > 0) --w.passes;
      continue;
    }
    draw_to_screen(w);
    script_step(w);
    present(w);
  }
  close_imgui(w);
  file_browser_window_closed();
  if (w.script.step) {
    // For the test script: every text item that was cut while it ran.
    hooks::report_cut_texts();
  }

  if (platform->quit && model->action == LAUNCHER_ACTION_NONE) mod_close_without_action(model);
  if (model->action == LAUNCHER_ACTION_PLAY || model->action == LAUNCHER_ACTION_RELAUNCH)
    launcher_binds_prepare_psx_launch(model, w.pads, w.pad_count);
  mod_job_join(w.job);
  return model->action;
}

}  // namespace tesselui
