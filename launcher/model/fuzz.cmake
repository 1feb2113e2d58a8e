# libFuzzer targets of what the launcher model reads (scripts/fuzz.sh).
set(_fuzz_src ${CMAKE_CURRENT_LIST_DIR}/fuzz_front.cc)
foreach(t rom_identity remembered_rom shader_presets network_settings)
  thv_add_fuzzer(fuzz_${t} SOURCES ${_fuzz_src} LIBS tesselui launcher_model_headers)
  if(TARGET fuzz_${t})
    string(TOUPPER ${t} _up)
    target_compile_definitions(fuzz_${t} PRIVATE FUZZ_${_up})
  endif()
endforeach()
