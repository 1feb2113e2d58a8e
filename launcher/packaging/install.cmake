# Installing the launcher library for host games: headers, libtesselui.a,
# libtesselui_stb.a, the fonts and pictures, a CMake package
# (find_package(tesselui) gives tesselui::tesselui) and a pkg-config file.
# Included by launcher/CMakeLists.txt once every module exists. The
# dependencies are named as any system names them (sdl2, GL, imgui), never
# by this tree's own targets.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(_pkg_dir "${CMAKE_INSTALL_LIBDIR}/cmake/tesselui")

# The installed archive is the build tree's library plus Dear ImGui's SDL2
# and OpenGL 3 back ends (the ImGui package ships them only as sources; the
# objects thv_imgui compiled), so a host needs nothing of this tree's
# making. Dear ImGui itself stays outside: the program links one copy,
# which may be the host's own.
add_library(tesselui_installed STATIC $<TARGET_OBJECTS:thv_imgui>)
foreach(m IN LISTS modules)
  target_sources(tesselui_installed PRIVATE $<TARGET_OBJECTS:${m}>)
endforeach()
target_include_directories(tesselui_installed INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# Dear ImGui is added by tesseluiConfig.cmake, where the host can choose it.
target_link_libraries(tesselui_installed INTERFACE SDL2::SDL2 OpenGL::GL Threads::Threads ${CMAKE_DL_LIBS})
# The colour emoji back end on Linux.
set(TESSELUI_WITH_FREETYPE OFF)
if(TARGET Freetype::Freetype AND NOT WIN32)
  set(TESSELUI_WITH_FREETYPE ON)
  target_link_libraries(tesselui_installed INTERFACE Freetype::Freetype)
endif()
set_target_properties(tesselui_installed PROPERTIES OUTPUT_NAME tesselui EXPORT_NAME tesselui
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/installed)

# stb's image, image-writer, TrueType and rectangle-packer code, compiled
# from the system's headers: the library decodes and encodes images with
# it, and a Dear ImGui built against a shared stb (Debian's) finds its
# TrueType code here too. Its own archive, linked after Dear ImGui; one
# member per part, so a host with its own stb keeps its copy. TrueType
# packs with the real rectangle packer (the one Dear ImGui packs with
# afterwards), so the two share one unit, as in the shared stb.
set(_stb_units "")
foreach(_unit IN ITEMS "image" "image_write" "rect_pack;truetype")
  set(_code "")
  foreach(_header IN LISTS _unit)
    string(TOUPPER "${_header}" _upper)
    string(APPEND _code "#define STB_${_upper}_IMPLEMENTATION\n#include <stb_${_header}.h>\n")
  endforeach()
  string(JOIN "_" _name ${_unit})
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/stb/stb_${_name}.c" CONTENT "${_code}")
  list(APPEND _stb_units "${CMAKE_CURRENT_BINARY_DIR}/stb/stb_${_name}.c")
endforeach()
add_library(tesselui_stb STATIC ${_stb_units})
target_include_directories(tesselui_stb SYSTEM PRIVATE $<TARGET_PROPERTY:PkgConfig::STB,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(tesselui_stb INTERFACE m)
set_target_properties(tesselui_stb PROPERTIES EXPORT_NAME stb)

install(TARGETS tesselui_installed tesselui_stb EXPORT tesseluiTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tesselui)
install(DIRECTORY ${THV_LAUNCHER_INCLUDE_DIR}/tesselui
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT tesselui
  FILES_MATCHING PATTERN "*.h")
install(EXPORT tesseluiTargets NAMESPACE tesselui:: DESTINATION ${_pkg_dir} COMPONENT tesselui)

# The fonts and pictures, in the data folder the installed library looks
# in: the install writes that folder's path into the installed archive
# (model/rom/asset_folders.cc), for the prefix given at install time.
set(_assets_dir "${CMAKE_INSTALL_DATADIR}/tesselui")
thv_install_launcher_assets(${_assets_dir} tesselui)
add_executable(tesselui_stamp_assets ${CMAKE_CURRENT_LIST_DIR}/stamp_assets.cc)
thv_warnings(tesselui_stamp_assets)
install(CODE "
  set(_assets \"${_assets_dir}/assets\")
  if(NOT IS_ABSOLUTE \"\${_assets}\")
    set(_assets \"\${CMAKE_INSTALL_PREFIX}/\${_assets}\")
  endif()
  execute_process(COMMAND \"$<TARGET_FILE:tesselui_stamp_assets>\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tesselui_installed>\" \"\${_assets}\"
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR \"could not record the launcher's asset folder in libtesselui.a\")
  endif()
" COMPONENT tesselui)

# What a host links besides the library, for pkg-config. SDL2 ships sdl2.pc
# everywhere; Dear ImGui is a plain -limgui (no pkg-config module of its own
# on most systems), which a host with its own ImGui replaces:
#   pkg-config --define-variable=imgui_libs= --libs tesselui
set(TESSELUI_PC_REQUIRES sdl2)
if(TESSELUI_WITH_FREETYPE)
  string(APPEND TESSELUI_PC_REQUIRES " freetype2")
endif()
set(TESSELUI_PC_LIBS "-ltesselui_stb -lGL -pthread")
foreach(_lib IN LISTS CMAKE_DL_LIBS)
  string(APPEND TESSELUI_PC_LIBS " -l${_lib}")
endforeach()
string(APPEND TESSELUI_PC_LIBS " -lstdc++ -lm")
set(TESSELUI_IMGUI_VERSION "${IMGUI_VERSION}")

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

set(TESSELUI_ASSET_DIR "${_assets_dir}/assets")
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tesseluiConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tesseluiConfig.cmake INSTALL_DESTINATION ${_pkg_dir}
  PATH_VARS TESSELUI_ASSET_DIR)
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

    # The example host built against the install and run from a folder
    # without assets draws the build tree's example's home page.
    thv_add_test(tesselui_installed_host_test SINGLE
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/installed_host_test.cc
      LIBS PkgConfig::STB
      DEFINITIONS THV_CMAKE="${CMAKE_COMMAND}" THV_BUILD_DIR="${CMAKE_BINARY_DIR}"
        THV_PKG_CONFIG="${PKG_CONFIG_EXECUTABLE}" THV_C_COMPILER="${CMAKE_C_COMPILER}"
        THV_MAKE_PROGRAM="${CMAKE_MAKE_PROGRAM}"
        THV_HOST_SOURCES="${CMAKE_SOURCE_DIR}/examples/launcher_host"
        THV_FIRST_HOST="${CMAKE_CURRENT_LIST_DIR}/first_host.c"
        THV_STAMP_TOOL="$<TARGET_FILE:tesselui_stamp_assets>"
        THV_DEMO_ROM_SHA1="${THV_DEMO_ROM_SHA1}"
        THV_DEMO_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}"
        THV_PC_REQUIRES="${TESSELUI_PC_REQUIRES}"
        THV_LAUNCHER_HOST="$<TARGET_FILE:launcher_host>"
        THV_PICTURE_DIR="${CMAKE_CURRENT_BINARY_DIR}/installed_host_pictures"
      TIMEOUT 300)
    add_dependencies(tesselui_installed_host_test launcher_host tesselui_installed tesselui_stb
      tesselui_stamp_assets thv_launcher_assets)
  endif()
endif()
