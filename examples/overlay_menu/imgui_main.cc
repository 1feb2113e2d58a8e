// overlay_menu_imgui: the example game in an SDL2 window with an OpenGL 3.3
// context, its overlay menu drawn by the Dear ImGui renderer over a moving
// "game picture" and driven from the keyboard as a game would drive it.
//
//   overlay_menu_imgui [--theme NAME] [--touch] [--size WxH]
//                      [--script KEYS --capture FILE.png]
//
// Keys: Escape or F1 opens the menu; arrows move and change; Enter accepts;
// Escape or Backspace goes back. While a text is edited every key goes to
// the editor (Enter keeps the text, Escape drops it). --script feeds a
// comma-separated list of SDL key names ("Escape,Down,Return") and
// "text:WORD" entries as real key events, one every few frames, then saves
// the window to FILE.png and exits.
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "tesselui/capture.h"
#include "tesselui/launcher_theme.h"

namespace {

struct Options {
  std::string theme = "GBA";
  bool touch = false;
  int width = 1280, height = 720;
  std::vector<std::string> script;
  std::string capture;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--touch") {
      o.touch = true;
    } else if (a == "--theme" && has_value) {
      o.theme = argv[++i];
    } else if (a == "--size" && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 ||
          o.width > 8192 || o.height > 8192)
        return false;
    } else if (a == "--script" && has_value) {
      std::string list = argv[++i];
      size_t start = 0;
      while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string key = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!key.empty()) o.script.push_back(key);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--capture" && has_value) {
      o.capture = argv[++i];
    } else {
      return false;
    }
  }
  return o.script.empty() == o.capture.empty();
}

// The game's keyboard handler: turns a key into one of the menu's input
// codes. Returns 1 when the menu took the key (the game must not see it).
int menu_key(RecompRuntimeUi* menu, const SDL_KeyboardEvent& key) {
  // A text edit owns the keyboard; ImGui gets the keys.
  if (recomp_runtime_ui_wants_text_input(menu)) return 1;
  const int open = recomp_runtime_ui_is_open(menu);
  int code = -1;
  switch (key.keysym.sym) {
    case SDLK_F1: code = RECOMP_RUNTIME_UI_INPUT_MENU; break;
    case SDLK_ESCAPE: code = open ? RECOMP_RUNTIME_UI_INPUT_BACK : RECOMP_RUNTIME_UI_INPUT_MENU; break;
    case SDLK_BACKSPACE: code = RECOMP_RUNTIME_UI_INPUT_BACK; break;
    case SDLK_UP: code = RECOMP_RUNTIME_UI_INPUT_UP; break;
    case SDLK_DOWN: code = RECOMP_RUNTIME_UI_INPUT_DOWN; break;
    case SDLK_LEFT: code = RECOMP_RUNTIME_UI_INPUT_LEFT; break;
    case SDLK_RIGHT: code = RECOMP_RUNTIME_UI_INPUT_RIGHT; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: code = RECOMP_RUNTIME_UI_INPUT_ACCEPT; break;
    default: return open;  // the open menu swallows every key
  }
  return recomp_runtime_ui_handle_input(menu, code, key.type == SDL_KEYDOWN, key.repeat != 0);
}

// Pushes one scripted entry as the events a real keyboard would give: a key
// goes down now and up (release) in a later frame, as ImGui expects.
bool push_scripted(const std::string& entry, SDL_Keycode* release) {
  SDL_Event e{};
  if (entry.rfind("text:", 0) == 0) {
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", entry.c_str() + 5);
    SDL_PushEvent(&e);
    return true;
  }
  const SDL_Keycode sym = SDL_GetKeyFromName(entry.c_str());
  if (sym == SDLK_UNKNOWN) return false;
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&e);
  *release = sym;
  return true;
}

void push_release(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&e);
}

// The "game": colour bands that drift, so the dimmed backdrop shows.
void draw_game(int w, int h, double seconds) {
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  const int bands = 12;
  for (int i = 0; i < bands; ++i) {
    const double phase = seconds * 0.6 + i * 0.5;
    glScissor(i * w / bands, 0, w / bands + 1, h);
    glClearColor(static_cast<float>(0.25 + 0.2 * std::sin(phase)), 0.45f,
                 static_cast<float>(0.5 + 0.2 * std::cos(phase)), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: overlay_menu_imgui [--theme NAME] [--touch] [--size WxH] "
                 "[--script KEYS --capture FILE.png]\n");
    return 2;
  }
  Game game;
  game.verbose = 0;
  if (!game_init(&game, opt.theme.c_str(), opt.touch ? 1u : 0u)) {
    std::fprintf(stderr, "overlay_menu_imgui: out of memory\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "overlay_menu_imgui: %s\n", SDL_GetError());
    game_destroy(&game);
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Overlay menu (ImGui)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        opt.width, opt.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::fprintf(stderr, "overlay_menu_imgui: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    game_destroy(&game);
    return 1;
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(opt.script.empty() ? 1 : 0);  // a script runs as fast as it can

  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // The overlay brings its own colours; the font is the launcher's size.
  LauncherTheme theme;
  launcher_theme_by_name(&theme, opt.theme.c_str());
  const char* lato = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
  if (!io.Fonts->AddFontFromFileTTF(lato, theme.font_size)) {
    ImFontConfig config;
    config.SizePixels = theme.font_size;
    io.Fonts->AddFontDefault(&config);
  }
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 330");

  if (opt.script.empty())
    std::printf("Escape or F1 opens the menu; arrows, Enter, Escape/Backspace; close the window to quit.\n");
  const Uint64 start = SDL_GetPerformanceCounter();
  size_t next_entry = 0;
  SDL_Keycode release = SDLK_UNKNOWN;
  int status = 0;
  bool running = true;
  for (long frame = 0; running; ++frame) {
    if (release != SDLK_UNKNOWN) {
      push_release(release);
      release = SDLK_UNKNOWN;
    } else if (!opt.script.empty() && frame % 4 == 3 && next_entry < opt.script.size()) {
      if (!push_scripted(opt.script[next_entry++], &release)) {
        std::fprintf(stderr, "overlay_menu_imgui: unknown key %s\n", opt.script[next_entry - 1].c_str());
        status = 2;
        break;
      }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) menu_key(game.menu, e.key);
    }
    if (game.quit_requested) running = false;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    recomp_runtime_ui_render_imgui(game.menu);
    if (game.show_fps) {
      char fps[32];
      std::snprintf(fps, sizeof fps, "%.0f FPS", io.Framerate);
      ImGui::GetForegroundDrawList()->AddText(ImVec2(8, io.DisplaySize.y - 28), IM_COL32(255, 255, 255, 255), fps);
    }
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    const double seconds =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    draw_game(w, h, seconds);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The script's last key has had a few frames to take effect.
    if (!opt.capture.empty() && next_entry == opt.script.size() && frame % 4 == 2) {
      if (!launcher_capture_png(opt.capture.c_str(), w, h)) status = 1;
      running = false;
    }
    SDL_GL_SwapWindow(window);
  }
  std::printf("fullscreen %d, window scale %d, volume %d, player name %s, show fps %d, quit requested %d\n",
              game.fullscreen, game.window_scale, game.volume, game.player_name, game.show_fps,
              game.quit_requested);

  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  game_destroy(&game);
  return status;
}
