# The setup window's libraries: SDL2 and Dear ImGui from the system. The
# ImGui package ships its SDL2 and OpenGL 3 back ends as sources; they are
# compiled here, without the project's warning flags (not our code).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
endif()
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)
find_path(THV_IMGUI_BACKEND_SOURCES imgui_impl_sdl.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
find_path(THV_IMGUI_BACKEND_HEADERS imgui_impl_sdl.h PATH_SUFFIXES imgui/backends REQUIRED)

add_library(builder_imgui STATIC
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_sdl.cpp
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_opengl3.cpp)
target_include_directories(builder_imgui SYSTEM PUBLIC ${THV_IMGUI_BACKEND_HEADERS})
target_link_libraries(builder_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
