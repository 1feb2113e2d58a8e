thv_add_test(launcher_model_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rom/memcard_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/launcher_model_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/settings/settings_choices_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/settings/shader_presets_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/rom/rom_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/rom/asset_folders_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/navigation/page_layout_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/rom/file_choice_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/navigation/focus_nav_test.cc
  LIBS tesselui launcher_model_headers)
thv_add_test(launcher_model_job_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup/mod_job_test.cc ${CMAKE_CURRENT_LIST_DIR}/navigation/page_flow_test.cc
  LIBS tesselui launcher_model_headers
  LABELS threads)
thv_add_test(launcher_netplay_lobby_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/netplay/netplay_lobby_test.cc
  LIBS tesselui launcher_model_headers
  # They hold the lobby's default ports (7777 and the guest ports above it).
  RESOURCE_LOCK udp_default_ports)
thv_add_test(launcher_setup_jobs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup/setup_jobs_test.cc ${CMAKE_CURRENT_LIST_DIR}/setup/setup_wizard_test.cc
  LIBS tesselui launcher_model_headers
  LABELS threads)

# The public headers and the model record must compile as plain C.
if(THV_BUILD_TESTS)
  add_library(launcher_model_c_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/c_headers_check.c)
  target_compile_options(launcher_model_c_headers PRIVATE -std=c11 -Wall -Wextra -Wshadow -pedantic -Werror)
  target_link_libraries(launcher_model_c_headers PRIVATE launcher_model_headers)
  add_dependencies(launcher_model_test launcher_model_c_headers)
endif()
