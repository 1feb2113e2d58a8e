if(THV_BUILD_BENCH)
endif()
thv_add_benchmark(digest_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/digest_bench.cc
  LIBS tesselui launcher_common_headers OpenSSL::Crypto ZLIB::ZLIB)
