thv_add_test(launcher_filters_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flash_guard_test.cc ${CMAKE_CURRENT_LIST_DIR}/frame_blend_test.cc
  LIBS tesselui launcher_filters_headers)
