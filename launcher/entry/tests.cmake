thv_add_test(launcher_entry_settings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cc ${CMAKE_CURRENT_LIST_DIR}/ini_kv_write_test.cc
  LIBS tesselui_internal)
