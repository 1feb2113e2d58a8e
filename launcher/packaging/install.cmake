# Installing the launcher library for host games: headers, libtesselui.a, a
# CMake package (find_package(tesselui) gives tesselui::tesselui) and a
# pkg-config file. Included by launcher/CMakeLists.txt once the library and
# all modules exist, so the dependencies are read from the real target.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(_pkg_dir "${CMAKE_INSTALL_LIBDIR}/cmake/tesselui")
install(TARGETS tesselui EXPORT tesseluiTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tesselui
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${THV_LAUNCHER_INCLUDE_DIR}/tesselui
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT tesselui
  FILES_MATCHING PATTERN "*.h")
install(EXPORT tesseluiTargets NAMESPACE tesselui:: DESTINATION ${_pkg_dir} COMPONENT tesselui)

# Translate the library's link interface for both package formats. The
# library is C++, so a C program also needs the C++ runtime.
set(_find_deps "")
set(_pc_requires "")
set(_pc_libs "")
get_target_property(_work tesselui INTERFACE_LINK_LIBRARIES)
if(NOT _work)
  set(_work "")
endif()
set(_seen "")
# A work list: in-tree libraries that the library links are installed with it
# and their own dependencies are translated in turn.
while(_work)
  list(POP_FRONT _work lib)
  if(lib IN_LIST _seen)
    continue()
  endif()
  list(APPEND _seen "${lib}")
  if(lib MATCHES "^SDL2::")
    string(APPEND _find_deps "find_dependency(SDL2)\n")
    list(APPEND _pc_requires sdl2)
  elseif(lib MATCHES "^OpenGL::")
    string(APPEND _find_deps "find_dependency(OpenGL)\n")
    list(APPEND _pc_libs -lGL)
  elseif(lib STREQUAL "Threads::Threads")
    string(APPEND _find_deps "find_dependency(Threads)\n")
    list(APPEND _pc_libs -pthread)
  elseif(lib MATCHES "^PkgConfig::(.+)$")
    # Recreated from the module name pkg_check_modules recorded.
    set(_prefix "${CMAKE_MATCH_1}")
    set(_module "${${_prefix}_MODULE_NAME}")
    if(NOT _module)
      string(TOLOWER "${_prefix}" _module)
    endif()
    string(APPEND _find_deps "find_dependency(PkgConfig)\n"
      "pkg_check_modules(${_prefix} REQUIRED IMPORTED_TARGET ${_module})\n")
    # A module that is a static archive (Dear ImGui) names its own
    # dependencies (libm) only for static links, and pkg-config moves a
    # required module's libraries behind ours: its static link line goes into
    # ours instead. The public headers are plain C, so its flags are not needed.
    set(_static_archive FALSE)
    foreach(_path IN LISTS ${_prefix}_LINK_LIBRARIES)
      if(_path MATCHES "\\.a$")
        set(_static_archive TRUE)
      endif()
    endforeach()
    if(_static_archive)
      list(APPEND _pc_libs ${${_prefix}_STATIC_LDFLAGS})
      set(_more_libs ${${_prefix}_STATIC_LIBRARIES})
      list(REMOVE_ITEM _more_libs ${_module})
      if(_more_libs)
        string(APPEND _find_deps
          "set_property(TARGET PkgConfig::${_prefix} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${_more_libs})\n")
      endif()
    else()
      list(APPEND _pc_requires ${_module})
    endif()
  elseif(lib MATCHES "^\\$<")
    message(WARNING "tesselui.pc: generator expression ${lib} left out")
  elseif(TARGET "${lib}")
    get_target_property(_imported ${lib} IMPORTED)
    get_target_property(_type ${lib} TYPE)
    if(_imported)
      message(WARNING "tesselui packages: no installed form known for ${lib}")
    else()
      install(TARGETS ${lib} EXPORT tesseluiTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tesselui)
      if(_type STREQUAL "STATIC_LIBRARY")
        get_target_property(_out ${lib} OUTPUT_NAME)
        if(NOT _out)
          set(_out ${lib})
        endif()
        list(APPEND _pc_libs "-l${_out}")
      endif()
      get_target_property(_more ${lib} INTERFACE_LINK_LIBRARIES)
      if(_more)
        list(APPEND _work ${_more})
      endif()
    endif()
  elseif(IS_ABSOLUTE "${lib}" OR lib MATCHES "^-")
    list(APPEND _pc_libs "${lib}")
  else()
    list(APPEND _pc_libs "-l${lib}")
  endif()
endwhile()
list(REMOVE_DUPLICATES _pc_requires)
if(_find_deps)
  string(PREPEND _find_deps "include(CMakeFindDependencyMacro)\n")
endif()
list(APPEND _pc_libs -lstdc++ -lm)
list(REMOVE_DUPLICATES _pc_libs)
string(REPLACE ";" " " TESSELUI_PC_LIBS "${_pc_libs}")
string(REPLACE ";" ", " TESSELUI_PC_REQUIRES "${_pc_requires}")
set(TESSELUI_FIND_DEPENDENCIES "${_find_deps}")

# The .pc file finds its prefix from its own place, so the installed tree can
# be moved (and installed with --prefix).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TESSELUI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  set(TESSELUI_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" _parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(_p IN LISTS _parts)
    string(APPEND TESSELUI_PC_PREFIX "/..")
  endforeach()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tesselui.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tesselui.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesselui.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT tesselui)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tesseluiConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tesseluiConfig.cmake INSTALL_DESTINATION ${_pkg_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tesseluiConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesseluiConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/tesseluiConfigVersion.cmake
  DESTINATION ${_pkg_dir} COMPONENT tesselui)

if(THV_BUILD_TESTS)
  # Every public header alone in a C translation unit, strict C11.
  file(GLOB _headers CONFIGURE_DEPENDS ${THV_LAUNCHER_INCLUDE_DIR}/tesselui/*.h)
  set(_units "")
  foreach(h IN LISTS _headers)
    get_filename_component(_name "${h}" NAME_WE)
    set(_unit "${CMAKE_CURRENT_BINARY_DIR}/header_c/${_name}.c")
    file(CONFIGURE OUTPUT "${_unit}" CONTENT "#include <tesselui/${_name}.h>\n#include <tesselui/${_name}.h>\nint header_${_name}_compiles_as_c;\n")
    list(APPEND _units "${_unit}")
  endforeach()
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/header_c/main.c" CONTENT "int main(void) { return 0; }\n")
  add_executable(tesselui_headers_c ${_units} ${CMAKE_CURRENT_BINARY_DIR}/header_c/main.c)
  set_target_properties(tesselui_headers_c PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_include_directories(tesselui_headers_c PRIVATE ${THV_LAUNCHER_INCLUDE_DIR})
  if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(tesselui_headers_c PRIVATE -Wall -Wextra -Wpedantic -Wstrict-prototypes -Werror)
  endif()
  add_test(NAME tesselui_headers_c COMMAND tesselui_headers_c)

  # Installs into a fresh prefix and builds a C program against it, once
  # through pkg-config and once through find_package. Not in sanitizer
  # trees: the consumer is an ordinary program and cannot link an
  # instrumented library.
  if(NOT THV_SANITIZE AND NOT THV_BUILD_FUZZ)
    add_test(NAME tesselui_install_and_link
      COMMAND ${CMAKE_COMMAND}
        -DBUILD_DIR=${CMAKE_BINARY_DIR}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_test
        -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/consumer.c
        -DC_COMPILER=${CMAKE_C_COMPILER}
        -DGENERATOR=${CMAKE_GENERATOR}
        -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
        -P ${CMAKE_CURRENT_LIST_DIR}/install_test.cmake)
    set_tests_properties(tesselui_install_and_link PROPERTIES TIMEOUT 120)
  endif()
endif()
