thv_add_test(launcher_netplay_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/moderation_test.cc ${CMAKE_CURRENT_LIST_DIR}/udp_endpoint_test.cc
  LIBS tesselui launcher_netplay_headers
  # They hold the lobby's default ports (7777 and the guest ports above it).
  RESOURCE_LOCK udp_default_ports)
