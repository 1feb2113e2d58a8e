thv_add_test(launcher_input_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pad_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/keybinds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/console_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/n64_genesis_gb_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/launcher_binds_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/unreadable_file_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/restart_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/pad_follow_test.cc
  LIBS tesselui launcher_input_headers)

