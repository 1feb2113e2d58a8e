thv_add_test(launcher_entry_settings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cc
  LIBS tesselui launcher_entry_headers)
thv_add_test(launcher_window_entry_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_entry_test.cc ${CMAKE_CURRENT_LIST_DIR}/script_driver_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/imgui_check_test.cc
  LIBS tesselui launcher_entry_headers thv_imgui)
