if(THV_BUILD_BENCH)
  thv_add_benchmark(patch_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/patch_bench.cc LIBS tesselui ZLIB::ZLIB)
endif()
