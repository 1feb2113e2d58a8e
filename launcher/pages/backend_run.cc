#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "pages/backend.h"
#include "model/front_model.h"
#include "pages/input_poll.h"
#include "model/launcher_model_c.h"
#include "model/mod_job.h"
#include "model/program_folder.h"
#include "pages/ui.h"
#include "runtime_ui/launcher_theme_imgui.h"
#include "tesselui/emoji.h"
#include "tesselui/launcher_window.h"
#include "tesselui/moderation.h"

namespace tesselui {
namespace {

LauncherModCommitJob* g_job = nullptr;

constexpr Uint32 kQuitLikeEvent = 0x7FFFFFF0u;

// A relative asset path under the program's folder.
std::string asset_path(const char* rel) {
  if (rel[0] == '/' || rel[0] == '\\') return rel;
  return program_folder() + rel;
}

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

}  // namespace

LauncherModCommitJob* launcher_active_mod_job() { return g_job; }

int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme_in) {
  LauncherTheme theme;
  if (theme_in) theme = *theme_in;
  else launcher_theme_by_name(&theme, nullptr);

  launcher_boot_timing_mark("tui:backend_run:begin");
  IMGUI_CHECKVERSION();  // the installed Dear ImGui (1.86 on Debian 12)
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  io.IniFilename = nullptr;
  const char* nav_always = SDL_getenv("LNG_NAV_ALWAYS");
  const bool always_nav = nav_always && nav_always[0] == '1';
  ImGui_ImplSDL2_InitForOpenGL(platform->window, platform->gl_context);
  ImGui_ImplOpenGL3_Init("#version 330");
  launcher_boot_timing_mark("tui:imgui_gl_ready");

  UiContext ui;
  load_textures(ui, model);
  launcher_boot_timing_mark("tui:textures_loaded");

  Fonts fonts;
  fonts.main = asset_path("assets/fonts/LatoLatin-Regular.ttf");
  fonts.japanese = asset_path("assets/fonts/NotoSansJP-Subset.ttf");
  fonts.symbols = asset_path("assets/fonts/NotoSansSymbols2-Regular.ttf");
  fonts.emoji = asset_path("assets/fonts/OpenMoji-black-glyf.ttf");
  launcher_debug_init();
  recomp_moderation_load(program_folder().c_str());
  const char* smoke_env = SDL_getenv("LNG_SMOKE_FRAMES");
  const int smoke_frames = smoke_env ? SDL_atoi(smoke_env) : 0;

  LauncherModCommitJob job;
  g_job = &job;
  ui.job = &job;
  bool close_when_done = false;
  bool pad_nav_armed = false;
  bool fonts_marked = false;
  bool first_swap = false;
  int passes = 0;
  const bool global_mouse = sdl_has_global_mouse();
  std::vector<SDL_Event> deferred_keyups;
  bool nav_poked = false;
  std::vector<SDL_Scancode> pressed_now;

  for (;;) {
    // 1-3: leave, or collect a finished job.
    if (!job.active && (model->action != LAUNCHER_ACTION_NONE || platform->quit)) break;
    if (job.active && mod_job_collect(job)) {
      ui.last_view = -1;  // the pages come back: place the focus again
      if (close_when_done || platform->quit) {
        platform->quit = 1;
        break;
      }
      if (!job.success) {
        launcher_model_set_status_text(model, job.message);
        launcher_model_set_view(model, LAUNCHER_VIEW_MODS);
      } else {
        launcher_model_set_status_text(model, "");
        if (job.launch_when_done) {
          model->action = LAUNCHER_ACTION_PLAY;
          break;
        }
      }
      if (platform->quit || model->action != LAUNCHER_ACTION_NONE) break;
    }
    // 4: smoke frames.
    if (smoke_frames > 0 && ++passes > smoke_frames) {
      if (!job.active) {
        platform->quit = 1;
        break;
      }
      close_when_done = true;
    }
    // 5: events. Dear ImGui 1.86 reads keys as held or not once per frame,
    // so a key released in the same frame as it was pressed (a quick tap,
    // a scripted key) would never be seen: its release waits a frame.
    for (SDL_Event& up : deferred_keyups) ImGui_ImplSDL2_ProcessEvent(&up);
    deferred_keyups.clear();
    pressed_now.clear();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 16)) {
      do {
        to_logical(e, platform->window_ratio);
        const bool capturing = launcher_model_capture_kind(model) != LAUNCHER_CAPTURE_NONE;
        if (e.type == SDL_QUIT || e.type == kQuitLikeEvent ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
          if (job.active) close_when_done = true;
          else platform->quit = 1;
          if (!capturing) ImGui_ImplSDL2_ProcessEvent(&e);
          continue;
        }
        if (capturing && is_key_or_pad(e.type)) {
          launcher_capture_event(model, e);
          continue;
        }
        if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) pad_nav_armed = true;
        if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) ui.back_requested = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) ui.back_requested = true;
        if (e.type == SDL_KEYDOWN) pressed_now.push_back(e.key.keysym.scancode);
        if (e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) nav_poked = true;
        if (e.type == SDL_KEYUP &&
            std::find(pressed_now.begin(), pressed_now.end(), e.key.keysym.scancode) != pressed_now.end()) {
          deferred_keyups.push_back(e);
          continue;
        }
        ImGui_ImplSDL2_ProcessEvent(&e);
      } while (SDL_PollEvent(&e));
    }
    // 6: metrics and fonts.
    launcher_platform_refresh_metrics(platform);
    if (platform->ui_scale != fonts.built_scale) {
      apply_scale(theme, platform->ui_scale > 0 ? platform->ui_scale : 1.0f, fonts, ui);
      if (!fonts_marked) {
        fonts_marked = true;
        launcher_boot_timing_mark("tui:fonts_built");
      }
    }
    // 7: pads.
    if (!job.active) launcher_input_poll(model, 8);
    // 8: new frame in logical units.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    const bool capturing = launcher_model_capture_kind(model) != LAUNCHER_CAPTURE_NONE;
    if (!job.active && !capturing && model->automap_index < 0 && pad_nav_armed)
      io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    else
      io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    if (platform->window_ratio != 1.0f && platform->logical_width > 0) {
      if (SDL_GetWindowFlags(platform->window) & SDL_WINDOW_MINIMIZED) {
        io.DisplaySize = ImVec2(0, 0);
      } else {
        io.DisplaySize = ImVec2(static_cast<float>(platform->logical_width), static_cast<float>(platform->logical_height));
        io.DisplayFramebufferScale = ImVec2(platform->ui_scale, platform->ui_scale);
        if (global_mouse && SDL_GetKeyboardFocus() == platform->window) {
          int gx = 0, gy = 0, wx = 0, wy = 0;
          SDL_GetGlobalMouseState(&gx, &gy);
          SDL_GetWindowPosition(platform->window, &wx, &wy);
          io.MousePos = ImVec2(static_cast<float>(gx - wx) / platform->window_ratio,
                               static_cast<float>(gy - wy) / platform->window_ratio);
        }
      }
    }
    // Enter activates the focused widget as Space does (1.86 gives Enter to
    // text fields only), unless a text field takes it.
    if (!io.WantTextInput && (io.KeysDown[SDL_SCANCODE_RETURN] || io.KeysDown[SDL_SCANCODE_KP_ENTER]))
      io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
    // A key or pad button shows the focus ring, and only a shown ring
    // activates in 1.86. LNG_NAV_ALWAYS keeps it shown even after the mouse
    // moved (1.86 has no ConfigNavCursorVisibleAlways).
    if (always_nav || nav_poked) GImGui->NavDisableHighlight = false;
    nav_poked = false;
    ImGui::NewFrame();

    // 9: draw.
    const float lw = static_cast<float>(platform->logical_width), lh = static_cast<float>(platform->logical_height);
    if (!job.active) {
      draw_ui(model, theme, lw, lh, ui);
    } else {
      draw_background(theme, lw, lh);
      draw_preparing(theme, lw, lh, close_when_done || platform->quit);
    }
    ui.back_requested = false;
    // 10: render, then the mods check and the PLAY job.
    ImGui::Render();
    if (!job.active && model->action == LAUNCHER_ACTION_NONE && !platform->quit && model->mods_ready_to_check &&
        !launcher_model_is_netplay_view(model->view) &&
        !ImGui::IsAnyItemActive() && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
      mod_readiness_check(model, job);
    if (job.start_requested) {
      mod_job_start(job);
      if (platform->quit) close_when_done = true;
    }
    // 11: show.
    glViewport(0, 0, platform->drawable_width, platform->drawable_height);
    glClearColor(theme.bg.r, theme.bg.g, theme.bg.b, theme.bg.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (!job.active) launcher_debug_step(platform, model);
    else if (launcher_debug_step_pending(platform)) close_when_done = true;
    launcher_platform_present(platform);
    if (!first_swap) {
      first_swap = true;
      launcher_boot_timing_mark("tui:first_swap");
    }
  }

  // Close.
  launcher_boot_timing_mark("tui:action_requested");
  launcher_input_shutdown();
  launcher_boot_timing_mark("tui:input_closed");
  free_textures(ui);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  launcher_boot_timing_mark("tui:backend_closed");
  if (platform->quit && model->action == LAUNCHER_ACTION_NONE) mod_close_without_action(model);
  mod_job_join(job);
  g_job = nullptr;
  return model->action;
}

}  // namespace tesselui
