find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)
endif()

# THV_UPDATE_GOLDEN=1 makes the renderer test rewrite its reference images.
thv_add_test(launcher_runtime_ui_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/runtime_ui_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/standard_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/render_argb_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/blend_test.cc
  LIBS tesselui_internal PkgConfig::STB
  DEFINITIONS THV_RUNTIME_UI_TESTDATA="${CMAKE_CURRENT_LIST_DIR}/testdata")
