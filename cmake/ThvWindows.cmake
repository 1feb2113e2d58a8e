# The Windows build (cmake/toolchain-mingw64.cmake, scripts/build-windows.sh).

# The project's test tree needs POSIX; the Windows tests are their own list
# (cmake/ThvWindowsTests.cmake), run under Wine by scripts/test-windows.sh.
set(THV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
option(THV_WINDOWS_TESTS "Build the tests that run on Windows (under Wine)" ON)
