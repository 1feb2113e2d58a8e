thv_add_test(launcher_common_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/digest_test.cc ${CMAKE_CURRENT_LIST_DIR}/file_dialog_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/utf8_paths_test.cc ${CMAKE_CURRENT_LIST_DIR}/ini_kv_write_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/ini_scan_test.cc ${CMAKE_CURRENT_LIST_DIR}/file_browser_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/mapped_file_test.cc
  LIBS tesselui launcher_common_headers)
