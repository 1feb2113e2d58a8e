# Every outside library, found once for the whole tree. Imported targets made
# here, at the top, are seen by every folder below, so no module finds them
# again or promotes them to global by hand. Each has one name in the tree:
#   Threads::Threads, OpenGL::GL, SDL2::SDL2, PkgConfig::STB, PkgConfig::IMGUI,
#   ZLIB::ZLIB, minizip::minizip
find_package(Threads REQUIRED)  # the launcher's and the setup window's workers
find_package(OpenGL REQUIRED)
find_package(PkgConfig REQUIRED)
if(WIN32)
  # Linked statically, so the programs need no SDL2.dll beside them.
  find_package(SDL2 REQUIRED CONFIG)
  if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 INTERFACE IMPORTED)
    set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  endif()
else()
  find_package(SDL2 REQUIRED)
endif()
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# THV_STATIC_STB: stb from its archive instead of libstb.so, so the release
# package starts on distributions that have no libstb (SteamOS). Every
# target reaches stb through PkgConfig::STB, or through Dear ImGui, which
# requires it: those two names are the only places that name the library.
if(THV_STATIC_STB)
  find_library(THV_STB_ARCHIVE NAMES libstb.a HINTS ${STB_LIBRARY_DIRS} REQUIRED)
  foreach(t PkgConfig::STB PkgConfig::IMGUI)
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM libs REPLACE "^(stb|.*/libstb\\.so)$" "${THV_STB_ARCHIVE}")
    set_property(TARGET ${t} PROPERTY INTERFACE_LINK_LIBRARIES "${libs}")
  endforeach()
endif()
# Colour emoji on Linux (Freetype::Freetype); without it the launcher draws
# flags from its sheet only.
if(NOT WIN32)
  find_package(Freetype)
endif()
# ZIP archives in the builder's search (not in the Windows build, which reads
# none). minizip from its static archive, so the release package needs no ZIP
# library on the player's machine; zlib is on every system. The benchmarks
# compare with zlib's CRC-32.
if(NOT WIN32 OR THV_BUILD_BENCH)
  find_package(ZLIB REQUIRED)
endif()
if(NOT WIN32)
  pkg_check_modules(MINIZIP REQUIRED minizip)
  find_library(MINIZIP_STATIC NAMES libminizip.a HINTS ${MINIZIP_LIBRARY_DIRS} REQUIRED)
  add_library(minizip::minizip INTERFACE IMPORTED)
  set_target_properties(minizip::minizip PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${MINIZIP_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${MINIZIP_STATIC};ZLIB::ZLIB")
endif()
