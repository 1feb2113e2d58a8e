if(THV_BUILD_BENCH)
  thv_add_benchmark(rom_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rom/rom_bench.cc
    LIBS tesselui launcher_model_headers OpenSSL::Crypto ZLIB::ZLIB)
endif()
