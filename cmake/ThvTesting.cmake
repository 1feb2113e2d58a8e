# thv_add_test(NAME SOURCES a.cc b.cc LIBS lib... [DEFINITIONS D=1...] [LABELS l...]
#              [SINGLE] [TIMEOUT s])
# One gtest executable, registered with ctest test by test; SINGLE registers
# it as one ctest test, so its tests share one process (and expensive
# fixtures made once in SetUpTestSuite).
function(thv_add_test name)
  if(NOT THV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "SINGLE" "TIMEOUT" "SOURCES;LIBS;DEFINITIONS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  thv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} thv_testing GTest::gtest GTest::gtest_main)
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests of code that runs threads also run under ThreadSanitizer
  # (target thread_tests, label "threads").
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY THV_THREAD_TESTS ${name})
  endif()
  if(T_SINGLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  endif()
endfunction()
