# Drawing the open menu into a 1920x1080 frame, beside a memcpy of that frame.
thv_add_benchmark(bench_runtime_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_ui_bench.cc
  LIBS tesselui launcher_runtime_ui_headers)
