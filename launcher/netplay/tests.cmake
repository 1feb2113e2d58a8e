thv_add_test(launcher_netplay_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/moderation_test.cc ${CMAKE_CURRENT_LIST_DIR}/udp_endpoint_test.cc
  LIBS tesselui launcher_netplay_headers
  # They hold the lobby's default ports (7777 and the guest ports above it).
  RESOURCE_LOCK udp_default_ports)
# GCC 12 at -O2 sees the endpoint table's string temporaries through the
# precompiled GoogleTest header as a read past the array (-Warray-bounds, a
# false positive); compiled on its own the file is clean.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/udp_endpoint_test.cc PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
