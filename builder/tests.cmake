thv_add_test(builder_core_test
  SOURCES core/paths_test.cc core/stamp_test.cc core/runner_test.cc core/staging_test.cc
          core/preflight_test.cc core/pipeline_test.cc core/game_args_test.cc
  LIBS builder_core builder_spec_synthetic
  DEFINITIONS THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}")
thv_add_test(builder_scan_test
  SOURCES scan/scan_test.cc
  LIBS builder_scan builder_spec_synthetic)
thv_add_test(builder_entry_test
  SOURCES cli_test.cc entry_test.cc progress_line_test.cc diagnosis_cli_test.cc json_cli_test.cc
          utf8_paths_test.cc
  LIBS builder_app builder_spec_synthetic
  DEFINITIONS THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>"
              THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}")
if(TARGET builder_entry_test)
  add_dependencies(builder_entry_test ThornvaleBuilder-synthetic)
endif()

# End to end with the stand-in sources: real cmake, ninja and g++.
thv_add_test(builder_e2e_test SINGLE TIMEOUT 1200
  SOURCES e2e_test.cc
  LABELS e2e
  DEFINITIONS THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>"
              THV_STAND_IN_DIR="${PROJECT_SOURCE_DIR}/stand_in"
              THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}")
if(TARGET builder_e2e_test)
  add_dependencies(builder_e2e_test ThornvaleBuilder-synthetic)
endif()
thv_add_test(builder_workers_test
  SOURCES workers_test.cc
  LIBS builder_app builder_spec_synthetic
  LABELS threads
  DEFINITIONS THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}")
thv_add_test(builder_window_test
  SOURCES setup_window_test.cc
  LIBS builder_app builder_spec_synthetic PkgConfig::STB X11
  DEFINITIONS THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>")
if(TARGET builder_window_test)
  add_dependencies(builder_window_test ThornvaleBuilder-synthetic)
endif()
thv_add_test(builder_extras_test
  SOURCES diagnosis_test.cc json_report_test.cc failure_view_test.cc
  LIBS builder_app builder_extras builder_spec_synthetic thv_synthetic)
# The search's likely files and ZIP archives, with real archives made by
# minizip (not in the Windows build, which reads no ZIP archives).
if(NOT WIN32)
  thv_add_test(builder_seen_test
    SOURCES seen_files_test.cc
    LIBS builder_app builder_spec_synthetic thv_synthetic ${MINIZIP_STATIC} ZLIB::ZLIB
    DEFINITIONS THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>"
                THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}")
  if(TARGET builder_seen_test)
    target_include_directories(builder_seen_test PRIVATE ${MINIZIP_INCLUDE_DIRS})
    add_dependencies(builder_seen_test ThornvaleBuilder-synthetic)
  endif()
endif()
