set(_emoji_test_definitions "")
if(TARGET Freetype::Freetype AND NOT WIN32)
  set(_emoji_test_definitions THV_EMOJI_FREETYPE=1)
endif()
thv_add_test(launcher_emoji_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/emoji_test.cc
  LIBS tesselui launcher_emoji_headers
  DEFINITIONS ${_emoji_test_definitions})
