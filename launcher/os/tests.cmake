thv_add_test(launcher_os_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/env_var_test.cc
  LIBS tesselui launcher_os_headers)
