# THV_UPDATE_GOLDEN=1 makes the renderer test rewrite its reference images.
thv_add_test(launcher_runtime_ui_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/runtime_ui_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/standard_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/render_argb_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/blend_test.cc
  LIBS tesselui launcher_runtime_ui_headers PkgConfig::STB
  DEFINITIONS THV_RUNTIME_UI_TESTDATA="${CMAKE_CURRENT_LIST_DIR}/testdata")

thv_add_test(launcher_theme_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/launcher_theme_test.cc
  LIBS tesselui launcher_runtime_ui_headers)

# Real windows on a private X server, one process for all cases; the
# pictures stay in the build tree for a look.
thv_add_test(launcher_runtime_ui_imgui_test SINGLE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_imgui_test.cc
  LIBS tesselui launcher_runtime_ui_headers thv_imgui PkgConfig::STB
  DEFINITIONS THV_IMGUI_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/imgui_shots")
