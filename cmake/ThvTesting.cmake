# thv_add_test(NAME SOURCES a.cc b.cc LIBS lib... [DEFINITIONS D=1...] [LABELS l...]
#              [SINGLE] [TIMEOUT s] [RESOURCE_LOCK name])
# One gtest executable, registered with ctest test by test; SINGLE registers
# it as one ctest test, so its tests share one process (and expensive
# fixtures made once in SetUpTestSuite). Tests that share a RESOURCE_LOCK
# never run at the same time (tests that hold fixed UDP ports, say).
function(thv_add_test name)
  if(NOT THV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "SINGLE" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;DEFINITIONS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  thv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} thv_testing GTest::gtest GTest::gtest_main)
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  if(TARGET thv_gtest_pch)
    target_precompile_headers(${name} REUSE_FROM thv_gtest_pch)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests of code that runs threads also run under ThreadSanitizer
  # (target thread_tests, label "threads").
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY THV_THREAD_TESTS ${name})
  endif()
  # Unquoted list expansion drops empty values, so each property goes in
  # only when it has one.
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_SINGLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
endfunction()
