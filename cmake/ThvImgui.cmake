# Dear ImGui's SDL2 and OpenGL 3 back ends, shared by the setup window and
# the launcher library's windows. The ImGui package ships them as sources;
# they are compiled here once, without the project's warning flags (not our
# code); the installed library takes these same objects.
find_path(THV_IMGUI_BACKEND_SOURCES imgui_impl_sdl.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
find_path(THV_IMGUI_BACKEND_HEADERS imgui_impl_sdl.h PATH_SUFFIXES imgui/backends REQUIRED)

add_library(thv_imgui STATIC
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_sdl.cpp
  ${THV_IMGUI_BACKEND_SOURCES}/imgui_impl_opengl3.cpp)
target_include_directories(thv_imgui SYSTEM PUBLIC ${THV_IMGUI_BACKEND_HEADERS})
target_link_libraries(thv_imgui PUBLIC PkgConfig::IMGUI SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
