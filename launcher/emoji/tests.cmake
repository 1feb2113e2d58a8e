thv_add_test(launcher_emoji_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/emoji_test.cc
  LIBS tesselui launcher_emoji_headers)
