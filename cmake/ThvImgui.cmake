# SDL2 and Dear ImGui from the system, shared by the setup window and the
# launcher library's windows. The ImGui package ships its SDL2 and OpenGL 3
# back ends as sources; they are compiled here once, without the project's
# warning flags (not our code).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
set_target_properties(OpenGL::GL PROPERTIES IMPORTED_GLOBAL TRUE)
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
endif()
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)
find_path(THV_IMGUI_BACKEND_SOURCES imgui_impl_sdl.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
find_path(THV_IMGUI_BACKEND_HEADERS imgui_impl_sdl.h PATH_SUFFIXES imgui/backends REQUIRED)

add_library(thv_imgui STATIC
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_sdl.cpp
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_opengl3.cpp)
target_include_directories(thv_imgui SYSTEM PUBLIC ${THV_IMGUI_BACKEND_HEADERS})
target_link_libraries(thv_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
