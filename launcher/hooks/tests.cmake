thv_add_test(launcher_hooks_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hooks_test.cc
  LIBS tesselui launcher_hooks_headers)
