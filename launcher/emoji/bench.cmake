thv_add_benchmark(emoji_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/emoji_bench.cc LIBS tesselui)
