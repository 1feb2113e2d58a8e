# Applied to every target of the project through thv_warnings(target).
function(thv_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion-null
      -Wno-unused-parameter $<$<BOOL:${THV_WERROR}>:-Werror>)
  endif()
endfunction()
