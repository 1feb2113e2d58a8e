/*
 * Opens and closes the SDL window with its OpenGL context and the Dear ImGui context on it, and
 * runs the back ends' share of each frame. The calls go in order: start_video, open_gl_window,
 * then open_imgui; each frame new_frame, the caller's ImGui::NewFrame and ImGui::Render,
 * draw_frame, then present; at the end close_imgui before close_gl_window, since the back ends
 * shut down while the context still exists.
 */
#include "window/gl_window.h"

#include <SDL_opengl.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "window/imgui_compat.h"

namespace tesselui::window {

bool start_video(Uint32 extra, OpenFailure& failure) {
  // SDL_Init returns nonzero on failure; unseen stays false because SDL never started.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | extra) != 0) {
    failure = {"SDL_Init", SDL_GetError(), false};
    return false;
  }
  // Checked only after SDL_Init, since the current video driver is known only once video runs; SDL
  // is left initialised on this path.
  if (const char* why = imgui_compat::unseen_video_driver()) {
    failure = {"SDL_Init", why, true};
    return false;
  }
  return true;
}

bool open_gl_window(const char* title, int width, int height, Uint32 extra_flags, GlWindow& out,
                    OpenFailure& failure) {
  // The attributes apply to the context created later, so they must be set before SDL_CreateWindow
  // and SDL_GL_CreateContext.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // Dear ImGui draws flat
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | extra_flags;
  out.sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!out.sdl) {
    failure = {"SDL_CreateWindow", SDL_GetError(), false};
    return false;
  }
  out.gl = SDL_GL_CreateContext(out.sdl);
  if (!out.gl) {
    failure = {"SDL_GL_CreateContext", SDL_GetError(), false};
    // The window is destroyed and its pointer cleared, so a failed open leaves out holding no
    // handles.
    SDL_DestroyWindow(out.sdl);
    out.sdl = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(out.sdl, out.gl);
  // An interval of 1 waits for the display's refresh on each swap.
  SDL_GL_SetSwapInterval(1);
  return true;
}

void close_gl_window(GlWindow& window) {
  if (window.gl) SDL_GL_DeleteContext(window.gl);
  if (window.sdl) SDL_DestroyWindow(window.sdl);
  // Resetting to empty handles makes a second close do nothing.
  window = GlWindow{};
}

ImGuiContext* open_imgui(const GlWindow& window, ImGuiConfigFlags config_flags) {
  IMGUI_CHECKVERSION();  // the installed Dear ImGui (1.86 on Debian 12)
  // ImGui makes a new context current only when none is: a host that draws
  // with ImGui itself has one.
  ImGuiContext* context = ImGui::CreateContext();
  // Needed because CreateContext leaves an existing current context in place.
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= config_flags;
  io.IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window.sdl, window.gl);
  ImGui_ImplOpenGL3_Init("#version 330");
  return context;
}

void close_imgui(ImGuiContext* context) {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context);
}

void new_frame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
}

void draw_frame(int width, int height, const ImVec4& clear) {
  // width and height are drawable pixels, which can exceed window units on a high-density display.
  glViewport(0, 0, width, height);
  glClearColor(clear.x, clear.y, clear.z, clear.w);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void present(SDL_Window* window) { SDL_GL_SwapWindow(window); }

}  // namespace tesselui::window
