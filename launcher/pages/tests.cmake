thv_add_test(launcher_pages_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures_test.cc ${CMAKE_CURRENT_LIST_DIR}/glyphs_test.cc
  LIBS tesselui launcher_pages_headers
  DEFINITIONS THV_LAUNCHER_ASSETS="${THV_LAUNCHER_ASSETS}")
if(TARGET launcher_pages_test)
  add_dependencies(launcher_pages_test thv_launcher_assets)
endif()
