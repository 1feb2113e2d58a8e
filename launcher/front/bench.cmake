if(THV_BUILD_BENCH)
  find_package(OpenSSL REQUIRED)
  find_package(ZLIB REQUIRED)
  thv_add_benchmark(rom_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rom_bench.cc
    LIBS tesselui_internal OpenSSL::Crypto ZLIB::ZLIB)
endif()
