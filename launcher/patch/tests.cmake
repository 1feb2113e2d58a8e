thv_add_test(launcher_patch_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/patch_test.cc
  LIBS tesselui launcher_patch_headers)
