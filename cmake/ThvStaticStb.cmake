# THV_STATIC_STB: stb from its archive instead of libstb.so, so the release
# package starts on distributions that have no libstb (SteamOS). Included
# once every target exists; rewrites each place that names the library.
find_library(THV_STB_ARCHIVE NAMES libstb.a HINTS ${STB_LIBRARY_DIRS} REQUIRED)
get_property(thv_stb_users GLOBAL PROPERTY THV_LAUNCHER_MODULES)
foreach(t PkgConfig::STB PkgConfig::IMGUI tesselui ${thv_stb_users})
  get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
  if(libs)
    list(TRANSFORM libs REPLACE "^(stb|.*/libstb\\.so)$" "${THV_STB_ARCHIVE}")
    set_property(TARGET ${t} PROPERTY INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
endforeach()
