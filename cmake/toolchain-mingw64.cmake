# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which has std::thread and std::mutex). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(THV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${THV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${THV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${THV_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot and from the prefix the
# dependencies were cross-built into (CMAKE_PREFIX_PATH); programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${THV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime goes into each program, so the .exe files need no DLLs
# from the compiler next to them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Test programs (and gtest discovery) run through Wine.
find_program(THV_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(THV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${THV_WINE})
endif()

# THV_WIN_DEPS: the prefix SDL2, Dear ImGui, stb and GoogleTest were
# cross-built into (scripts/build-windows.sh).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES THV_WIN_DEPS)
if(THV_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${THV_WIN_DEPS})
  list(APPEND CMAKE_PREFIX_PATH ${THV_WIN_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${THV_WIN_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -L${THV_WIN_DEPS}/lib")
endif()
