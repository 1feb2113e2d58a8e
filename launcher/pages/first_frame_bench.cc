// Time from start to the first presented frame, in two forms side by side:
//   first_frame_bench bare      a bare SDL2 + OpenGL 3.3 + Dear ImGui window
//                               with the default font, one frame
//   first_frame_bench launcher  recomp_launcher_run_window for a GBA game
//                               (fonts, pictures, model, home page), one frame
// Prints "first frame: %.1f ms". Run by bench/launcher_window.bench.sh under
// Xvfb, each form many times, alternating.
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tesselui/launcher_settings.h"
#include "tesselui/launcher_window.h"

namespace {

double now_ms() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

int bare() {
  const double start = now_ms();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100, 880,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) return 1;
  SDL_GLContext gl = SDL_GL_CreateContext(w);
  SDL_GL_MakeCurrent(w, gl);
  SDL_GL_SetSwapInterval(1);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(w, gl);
  ImGui_ImplOpenGL3_Init("#version 330");
  SDL_Event e;
  while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::Begin("Hello");
  ImGui::TextUnformatted("A bare Dear ImGui window.");
  ImGui::Button("PLAY");
  ImGui::End();
  ImGui::Render();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  glViewport(0, 0, dw, dh);
  glClearColor(0.05f, 0.05f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(w);
  std::printf("first frame: %.1f ms\n", now_ms() - start);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

// The launcher prints its own marks; the first frame is "tui:first_swap".
int launcher(const char* rom) {
  setenv("LNG_SMOKE_FRAMES", "1", 1);
  setenv("LNG_BOOT_TIMING", "1", 1);
  RecompLauncherCGame game;
  std::memset(&game, 0, sizeof game);
  game.system_name = "GAME BOY ADVANCE";
  game.platform_code = "GBA";
  game.game_title = "Thornvale";
  game.settings_path = "first_frame_bench.ini";
  game.offer_rom_patch = 1;
  game.patch_cache_dir = "patch_cache";
  // Each form remembers its ROM apart: the run without one must not find
  // the other's.
  game.rom_cache_name = rom ? "first_frame_bench_rom.cfg" : "first_frame_bench_no_rom.cfg";
  // Identified as the example host game does: by the demo ROM's SHA-1, so
  // the ROM run shows the launcher verifying it.
  static const char* const kRomSha1[] = {THV_DEMO_ROM_SHA1};
  game.rom_sha1 = kRomSha1;
  game.rom_sha1_count = 1;
  RecompLauncherCSettings settings;
  std::memset(&settings, 0, sizeof settings);
  settings.window_scale = 3;
  settings.volume = 80;
  char out[512];
  recomp_launcher_run_window("Thornvale", &settings, &game, nullptr, rom, out, sizeof out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "bare") == 0) return bare();
  if (argc >= 2 && std::strcmp(argv[1], "launcher") == 0) return launcher(argc >= 3 ? argv[2] : nullptr);
  std::fprintf(stderr, "usage: %s bare|launcher [ROM]\n", argv[0]);
  return 2;
}
