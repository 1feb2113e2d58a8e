# libFuzzer target of the settings file (scripts/fuzz.sh).
thv_add_fuzzer(fuzz_launcher_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cc LIBS tesselui launcher_entry_headers)
foreach(t window_size launch_record launcher_script)
  thv_add_fuzzer(fuzz_${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_entry.cc LIBS tesselui launcher_entry_headers)
  if(TARGET fuzz_${t})
    string(TOUPPER ${t} _up)
    target_compile_definitions(fuzz_${t} PRIVATE FUZZ_${_up})
  endif()
endforeach()
