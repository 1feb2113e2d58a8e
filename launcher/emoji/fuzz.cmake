thv_add_fuzzer(fuzz_emoji_scan SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_emoji_scan.cc LIBS tesselui launcher_emoji_headers)
