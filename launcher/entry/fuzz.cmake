# libFuzzer target of the settings file (scripts/fuzz.sh).
thv_add_fuzzer(fuzz_launcher_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cc LIBS tesselui_internal)
