# thv_add_fuzzer(NAME SOURCES a.cc ... LIBS lib...): a libFuzzer target, built
# only with -DTHV_BUILD_FUZZ=ON under clang (scripts/fuzz.sh).
function(thv_add_fuzzer name)
  if(NOT THV_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  # The fuzzing helpers (testing/fuzz_file.h) are headers only.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY THV_FUZZERS ${name})
endfunction()

# thv_add_benchmark(NAME SOURCES a.cc ... LIBS lib...): a Google Benchmark
# program, built only with -DTHV_BUILD_BENCH=ON (bench/run.sh).
function(thv_add_benchmark name)
  if(NOT THV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  thv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
