if(THV_BUILD_BENCH)
  # First presented frame of the launcher window beside a bare ImGui window;
  # run by bench/launcher_window.bench.sh (it needs an X server).
  add_executable(first_frame_bench ${CMAKE_CURRENT_LIST_DIR}/first_frame_bench.cc)
  thv_warnings(first_frame_bench)
  target_link_libraries(first_frame_bench PRIVATE tesselui thv_imgui)
  target_compile_definitions(first_frame_bench PRIVATE THV_DEMO_ROM_SHA1="${THV_DEMO_ROM_SHA1}")
  set_target_properties(first_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_programs)
  thv_use_launcher_assets(first_frame_bench)
endif()
