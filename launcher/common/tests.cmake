thv_add_test(launcher_common_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/digest_test.cc
  LIBS tesselui_internal)
