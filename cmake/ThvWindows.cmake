# The Windows build (cmake/toolchain-mingw64.cmake, scripts/build-windows.sh).
# SDL2 is linked statically, so the programs need no SDL2.dll beside them;
# the names the rest of the project links (SDL2::SDL2, PkgConfig::SDL2)
# point at the static library.
find_package(SDL2 REQUIRED CONFIG)
foreach(name SDL2::SDL2 PkgConfig::SDL2)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  endif()
endforeach()
get_target_property(_sdl_global SDL2::SDL2-static IMPORTED_GLOBAL)
if(NOT _sdl_global)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_GLOBAL TRUE)
endif()

# The project's test tree needs POSIX; the Windows tests are their own list
# (cmake/ThvWindowsTests.cmake), run under Wine by scripts/test-windows.sh.
set(THV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
option(THV_WINDOWS_TESTS "Build the tests that run on Windows (under Wine)" ON)

# Found once at the top, so that the library target one folder above the
# modules that link it sees the imported target too.
find_package(Threads REQUIRED)
