thv_add_test(launcher_common_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/digest_test.cc ${CMAKE_CURRENT_LIST_DIR}/file_dialog_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/utf8_paths_test.cc ${CMAKE_CURRENT_LIST_DIR}/ini_scan_test.cc
  LIBS tesselui_internal)
# The capture reads back a real OpenGL framebuffer: an SDL2 window on an X server.
find_package(PkgConfig REQUIRED)
if(THV_BUILD_TESTS AND NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
endif()
thv_add_test(launcher_capture_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/capture_test.cc
  LIBS tesselui_internal PkgConfig::SDL2 PkgConfig::STB)
