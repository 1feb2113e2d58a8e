thv_add_test(launcher_netplay_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/moderation_test.cc ${CMAKE_CURRENT_LIST_DIR}/udp_endpoint_test.cc
  LIBS tesselui_internal)
