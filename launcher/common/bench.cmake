if(THV_BUILD_BENCH)
  find_package(OpenSSL REQUIRED)
  find_package(ZLIB REQUIRED)
endif()
thv_add_benchmark(digest_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/digest_bench.cc
  LIBS tesselui_internal OpenSSL::Crypto ZLIB::ZLIB)
