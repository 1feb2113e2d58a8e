thv_add_benchmark(filters_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/filters_bench.cc LIBS tesselui)
