thv_add_test(launcher_front_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/memcard_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/launcher_model_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/settings_choices_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/shader_presets_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/rom_test.cc
  LIBS tesselui_internal)
