// The one window kit of the project's Dear ImGui windows, the launcher
// window and the builder's setup window: an SDL2 window with an OpenGL 3.3
// core context, Dear ImGui on it through its SDL2 and OpenGL 3 back ends,
// and each frame's start, drawing and presentation. Each window keeps its
// own look, texts and messages; SDL itself is the caller's to quit, since a
// host game may keep it running after the launcher window closes.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <string>

namespace tesselui::window {

// Why a window did not open: the SDL call that failed and why. unseen: SDL
// started, but on a video driver that shows nothing (why names it).
struct OpenFailure {
  const char* call = "";
  std::string why;
  bool unseen = false;
};

// Starts SDL's video and game controller subsystems and those in extra.
// False when SDL fails or draws where no one sees; SDL may then be running.
bool start_video(Uint32 extra, OpenFailure& failure);

struct GlWindow {
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
};

// A centred, resizable window of width x height (window units) that asks
// for the display's full density, with a double-buffered OpenGL 3.3 core
// context current on it, swapping once per refresh. extra_flags adds SDL
// window flags (SDL_WINDOW_HIDDEN). On failure nothing is left open.
bool open_gl_window(const char* title, int width, int height, Uint32 extra_flags, GlWindow& out,
                    OpenFailure& failure);
void close_gl_window(GlWindow& window);

// A new Dear ImGui context, made current, on the window: config_flags
// (ImGuiConfigFlags, navigation) set, no ini file, both back ends ready.
// The context that was current before is the caller's to restore.
ImGuiContext* open_imgui(const GlWindow& window, ImGuiConfigFlags config_flags);
void close_imgui(ImGuiContext* context);

// The back ends' part of a new frame; the caller adjusts the frame's input
// afterwards and then calls ImGui::NewFrame.
void new_frame();
// Clears the drawable (width x height pixels) to clear and draws the frame
// that ImGui::Render finished.
void draw_frame(int width, int height, const ImVec4& clear);
void present(SDL_Window* window);

}  // namespace tesselui::window
