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
  DEFINITIONS THV_LAUNCHER_ASSETS="${THV_LAUNCHER_ASSETS}")
if(TARGET launcher_front_job_test)
  add_dependencies(launcher_front_job_test thv_launcher_assets)
endif()
