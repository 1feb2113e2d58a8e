# The capture reads back a real OpenGL framebuffer: an SDL2 window on an X server.
thv_add_test(launcher_capture_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/capture_test.cc
  LIBS tesselui launcher_window_headers SDL2::SDL2 PkgConfig::STB)
# The window kit on a real X server and OpenGL: a frame drawn, read back and
# decoded; the font atlas built from the launcher's font files.
thv_add_test(launcher_window_kit_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_kit_test.cc
  LIBS tesselui launcher_window_headers thv_imgui PkgConfig::STB
  DEFINITIONS THV_FONT_DIR="${THV_LAUNCHER_ASSETS}/fonts")
if(TARGET launcher_window_kit_test)
  add_dependencies(launcher_window_kit_test thv_launcher_assets)
endif()
