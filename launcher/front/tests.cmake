thv_add_test(launcher_front_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/memcard_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/launcher_model_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/settings_choices_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/shader_presets_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/rom_test.cc
  LIBS tesselui_internal)
thv_add_test(launcher_front_job_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mod_job_test.cc ${CMAKE_CURRENT_LIST_DIR}/front_model_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/textures_test.cc
  LIBS tesselui_internal
  LABELS threads
  DEFINITIONS THV_LAUNCHER_ASSETS="${THV_LAUNCHER_ASSETS}")
if(TARGET launcher_front_job_test)
  add_dependencies(launcher_front_job_test thv_launcher_assets)
endif()
thv_add_test(launcher_netplay_lobby_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/netplay_lobby_test.cc
  LIBS tesselui_internal
  # They hold the lobby's default ports (7777 and the guest ports above it).
  RESOURCE_LOCK udp_default_ports)
thv_add_test(launcher_setup_jobs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_jobs_test.cc
  LIBS tesselui_internal
  LABELS threads)
