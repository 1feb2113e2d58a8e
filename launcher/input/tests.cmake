thv_add_test(launcher_input_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pad_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/keybinds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/console_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/n64_genesis_gb_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/launcher_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/unreadable_file_test.cc
  LIBS tesselui_internal)

# The public headers must compile as plain C.
if(THV_BUILD_TESTS)
  add_library(launcher_input_c_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/c_headers_check.c)
  target_compile_options(launcher_input_c_headers PRIVATE -std=c11 -Wall -Wextra -Wshadow -pedantic -Werror)
  target_link_libraries(launcher_input_c_headers PRIVATE tesselui_internal)
  add_dependencies(launcher_input_test launcher_input_c_headers)
endif()
