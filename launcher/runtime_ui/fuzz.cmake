# Arbitrary items and input streams through the model and the renderer.
thv_add_fuzzer(fuzz_runtime_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_ui_fuzz.cc LIBS tesselui launcher_runtime_ui_headers)
