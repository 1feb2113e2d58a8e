# thv_launcher_module(NAME SOURCES a.cc ... [DEPS folder...] [LIBS dep...])
# Each launcher module is an object library launcher_<NAME>; the library that
# host games link (tesselui) is made of all of them.
#
# A folder's headers are reached as "<folder>/name.h" only through an include
# root that holds that one folder (a link in the build tree). A module sees
# its own folder and the folders named in DEPS (and theirs), so an include
# that goes against the layers fails to compile instead of growing a circle.
# launcher_<folder>_headers carries the same roots for the folder's tests and
# for programs outside the library that use a folder's internal interface.
function(thv_launcher_headers folder)
  set(target launcher_${folder}_headers)
  if(TARGET ${target})
    return()
  endif()
  set(root "${CMAKE_BINARY_DIR}/launcher_include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${THV_LAUNCHER_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set_property(GLOBAL PROPERTY THV_LAUNCHER_ROOTS_${folder} "${root}")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${THV_LAUNCHER_INCLUDE_DIR} "${root}")
endfunction()

function(thv_launcher_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  thv_launcher_headers(${folder})
  get_property(roots GLOBAL PROPERTY THV_LAUNCHER_ROOTS_${folder})
  foreach(dep IN LISTS M_DEPS)
    get_property(dep_roots GLOBAL PROPERTY THV_LAUNCHER_ROOTS_${dep})
    if(NOT dep_roots)
      message(FATAL_ERROR "launcher module ${name}: folder ${dep} must come before ${folder}")
    endif()
    list(APPEND roots ${dep_roots})
  endforeach()
  list(REMOVE_DUPLICATES roots)
  set_property(GLOBAL PROPERTY THV_LAUNCHER_ROOTS_${folder} "${roots}")
  set_property(TARGET launcher_${folder}_headers PROPERTY INTERFACE_INCLUDE_DIRECTORIES
    ${THV_LAUNCHER_INCLUDE_DIR} ${roots})

  set(target launcher_${name})
  add_library(${target} OBJECT ${M_SOURCES})
  thv_warnings(${target})
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${THV_LAUNCHER_INCLUDE_DIR}>
    PRIVATE ${roots})
  if(M_LIBS)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY THV_LAUNCHER_MODULES ${target})
endfunction()
