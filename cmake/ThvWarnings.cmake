# Applied to every target of the project through thv_warnings(target): the
# same set for C and C++ sources, less the options that only C++ knows.
function(thv_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter
      $<$<COMPILE_LANGUAGE:CXX>:-Wconversion-null> $<$<BOOL:${THV_WERROR}>:-Werror>)
  endif()
endfunction()
