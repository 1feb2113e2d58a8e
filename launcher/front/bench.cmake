if(THV_BUILD_BENCH)
  find_package(OpenSSL REQUIRED)
  find_package(ZLIB REQUIRED)
  thv_add_benchmark(rom_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rom_bench.cc
    LIBS tesselui_internal OpenSSL::Crypto ZLIB::ZLIB)

  # First presented frame of the launcher window beside a bare ImGui window;
  # run by bench/launcher_window.bench.sh (it needs an X server).
  add_executable(first_frame_bench ${CMAKE_CURRENT_LIST_DIR}/first_frame_bench.cc)
  thv_warnings(first_frame_bench)
  target_link_libraries(first_frame_bench PRIVATE tesselui thv_imgui)
  set_target_properties(first_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_programs)
  thv_use_launcher_assets(first_frame_bench)
endif()
