// The setup window: search, choose, build and play, in one SDL2 + OpenGL
// window drawn with Dear ImGui. With a capture path it renders itself into a
// PNG file instead of waiting for the user (a self-test).
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/stamp.h"

namespace thv::builder {

// Returns the exit code: 0 after a normal close or a written capture, 1 when
// the window cannot be opened or the capture cannot be written. After
// "Play" it does not return: the game is started (exec_game).
int run_setup_window(const Paths& paths, const Assets& assets, const std::string& capture_path, int frames_to_settle,
                     bool auto_build, const std::vector<std::string>& passthrough);

}  // namespace thv::builder
