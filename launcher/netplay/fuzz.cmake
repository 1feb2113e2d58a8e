thv_add_fuzzer(fuzz_moderation_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_moderation.cc LIBS tesselui_internal)
