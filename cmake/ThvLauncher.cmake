# thv_launcher_module(NAME SOURCES a.cc ... [LIBS dep...])
# Each launcher module is an object library launcher_<NAME>; the library that
# host games link (tesselui) is made of all of them.
function(thv_launcher_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  set(target launcher_${name})
  add_library(${target} OBJECT ${M_SOURCES})
  thv_warnings(${target})
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${THV_LAUNCHER_INCLUDE_DIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${THV_LAUNCHER_SOURCE_DIR})
  if(M_LIBS)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY THV_LAUNCHER_MODULES ${target})
endfunction()
