set(builder_test_digests THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}")
set(builder_test_exe THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>")
# The JSON reader and regular expressions of the tests, compiled once: its
# header pulls neither into the tests.
if(THV_BUILD_TESTS)
  add_library(builder_test_json STATIC test_support/json_view.cc)
  thv_warnings(builder_test_json)
  target_include_directories(builder_test_json PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endif()
# Tests that run the synthetic builder wait for it to be linked.
function(thv_builder_test_needs_exe name)
  if(TARGET ${name})
    add_dependencies(${name} ThornvaleBuilder-synthetic)
  endif()
endfunction()


thv_add_test(builder_core_test
  SOURCES core/paths_test.cc core/stamp_test.cc core/runner_test.cc core/staging_test.cc
          core/preflight_test.cc core/pipeline_test.cc core/game_args_test.cc
  LIBS builder_core builder_spec_synthetic
  DEFINITIONS THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}")
thv_add_test(builder_scan_test
  SOURCES scan/scan_test.cc scan/diagnosis_test.cc scan/diagnosis_cli_test.cc
  LIBS builder_scan builder_spec_synthetic thv_synthetic
  DEFINITIONS ${builder_test_exe} ${builder_test_digests})
thv_builder_test_needs_exe(builder_scan_test)
# The search's likely files and ZIP archives, with real archives made by
# minizip (not in the Windows build, which reads no ZIP archives).
if(NOT WIN32)
  thv_add_test(builder_seen_test
    SOURCES scan/seen_files_test.cc
    LIBS builder_scan builder_spec_synthetic thv_synthetic builder_test_json minizip::minizip
    DEFINITIONS ${builder_test_exe} ${builder_test_digests})
  thv_builder_test_needs_exe(builder_seen_test)
endif()

thv_add_test(builder_report_test
  SOURCES report/progress_line_test.cc report/json_objects_test.cc report/json_cli_test.cc
  LIBS builder_report builder_spec_synthetic builder_test_json
  DEFINITIONS ${builder_test_exe} ${builder_test_digests})
thv_builder_test_needs_exe(builder_report_test)

thv_add_test(builder_workers_test
  SOURCES window/workers_test.cc
  LIBS builder_window builder_spec_synthetic
  LABELS threads
  DEFINITIONS ${builder_test_digests})
thv_add_test(builder_window_test
  SOURCES window/setup_window_test.cc window/failure_view_test.cc
  LIBS builder_window builder_spec_synthetic thv_synthetic PkgConfig::STB X11
  DEFINITIONS ${builder_test_exe})
thv_builder_test_needs_exe(builder_window_test)

thv_add_test(builder_entry_test
  SOURCES app/cli_test.cc app/entry_test.cc app/utf8_paths_test.cc
  LIBS builder_app builder_spec_synthetic
  DEFINITIONS ${builder_test_exe} ${builder_test_digests})
thv_builder_test_needs_exe(builder_entry_test)

# End to end with the stand-in sources: real cmake, ninja and g++.
thv_add_test(builder_e2e_test SINGLE TIMEOUT 1200
  SOURCES app/e2e_test.cc
  LIBS builder_test_json
  LABELS e2e
  DEFINITIONS ${builder_test_exe} THV_STAND_IN_DIR="${PROJECT_SOURCE_DIR}/stand_in" ${builder_test_digests})
thv_builder_test_needs_exe(builder_e2e_test)
