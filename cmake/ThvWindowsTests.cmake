# The tests of the Windows build, run under Wine (scripts/test-windows.sh):
# the Windows halves of the platform services, and those unit tests of the
# shared code that need no POSIX programs (sh, cmake, ninja, zenity, X).
# Each program is one ctest test so that Wine starts once per program.
enable_testing()
find_package(GTest REQUIRED CONFIG)

add_library(thv_testing_win32 STATIC ${PROJECT_SOURCE_DIR}/testing/test_util_win32.cc)
thv_warnings(thv_testing_win32)
target_include_directories(thv_testing_win32 PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(thv_testing_win32 PUBLIC thv_synthetic tesselui_base)

# The child program of the process tests.
add_executable(thv_win_child ${PROJECT_SOURCE_DIR}/testing/win_child.cc)
thv_warnings(thv_win_child)
target_include_directories(thv_win_child PRIVATE ${PROJECT_SOURCE_DIR})
target_link_options(thv_win_child PRIVATE -municode)

# These programs gather the tests of several launcher folders, each test
# including only its own folder's headers.
add_library(thv_launcher_test_headers INTERFACE)
foreach(folder IN LISTS THV_LAUNCHER_FOLDERS)
  target_link_libraries(thv_launcher_test_headers INTERFACE launcher_${folder}_headers)
endforeach()

function(thv_win_test name)
  cmake_parse_arguments(T "" "FILTER" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  thv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} thv_testing_win32 GTest::gtest GTest::gtest_main)
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  set(args)
  if(T_FILTER)
    set(args --gtest_filter=${T_FILTER})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS windows)
endfunction()

set(b ${PROJECT_SOURCE_DIR}/builder)
set(l ${PROJECT_SOURCE_DIR}/launcher)
thv_win_test(builder_win32_test
  SOURCES ${b}/core/platform_win32_test.cc
  LIBS builder_scan builder_core builder_spec_synthetic
  DEFINITIONS THV_WIN_CHILD="$<TARGET_FILE:thv_win_child>")
add_dependencies(builder_win32_test thv_win_child)
thv_win_test(builder_core_win32_test
  SOURCES ${b}/core/game_args_test.cc ${b}/core/stamp_test.cc ${b}/app/cli_test.cc ${b}/report/progress_line_test.cc
    ${b}/app/utf8_paths_test.cc
  LIBS builder_app builder_spec_synthetic
  DEFINITIONS THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}"
    THV_BUILDER_EXE="$<TARGET_FILE:ThornvaleBuilder-synthetic>"
  # These expect "/"-joined paths; on Windows the code joins (and the stamp
  # records) them with the platform separator "\".
  FILTER -StampTest.WriteThenReadBack:StampTest.RecordsAbsolutePaths:StampTest.FillFromStampKeepsCommandLinePaths:GameArgs.OrderAndPassThrough)
add_dependencies(builder_core_win32_test ThornvaleBuilder-synthetic)
# The build engine's runner, staging and pre-flight, with the test child
# standing in for the compiler and CMake, and the window-free rules.
thv_win_test(builder_engine_win32_test
  SOURCES ${b}/core/runner_test.cc ${b}/core/staging_test.cc ${b}/core/preflight_test.cc
    ${b}/core/pipeline_test.cc ${b}/scan/diagnosis_test.cc
  LIBS builder_app builder_spec_synthetic
  DEFINITIONS THV_ROM_SHA1="${THV_DEMO_ROM_SHA1}" THV_BIOS_SHA1="${THV_DEMO_BIOS_SHA1}"
    THV_WIN_CHILD="$<TARGET_FILE:thv_win_child>"
  # The runner's cases are sh scripts (its Windows half is proved with the
  # test child in builder_win32_test); the probe's log line names the real
  # compiler and "/"-joined paths.
  FILTER -Run.LinesExitCodesAndLog:Run.LongOutputIsSplitAcrossReads:Run.PathsAreOneArgumentAndNeverExecuted:Run.QuietSystemDiscardsOutput:Run.UnwritableLogDoesNotFailTheCommand:HaveNinja.*:Preflight.PassesWithTheRightFiles)
add_dependencies(builder_engine_win32_test thv_win_child)
thv_win_test(launcher_model_win32_test
  SOURCES ${l}/netplay/moderation_test.cc ${l}/model/rom/memcard_test.cc ${l}/input/n64_genesis_gb_test.cc
    ${l}/model/rom/rom_test.cc ${l}/model/launcher_model_test.cc ${l}/model/settings/shader_presets_test.cc
    ${l}/model/navigation/page_flow_test.cc ${l}/model/setup/mod_job_test.cc
    ${l}/pages/textures_test.cc ${l}/entry/script_driver_test.cc
  LIBS tesselui thv_launcher_test_headers
  DEFINITIONS THV_LAUNCHER_ASSETS="${THV_LAUNCHER_ASSETS}"
  # Windows differs by design: file names ignore case ("A.glsl" is
  # "a.glsl"), a remembered ROM path is recorded with "\\", and files carry
  # no POSIX permission bits. (setup_jobs_test.cc is left out: its cases
  # time the worker with a fixed 20 ms wait and 1 ms polls, which Wine's
  # thread start under load misses now and then; it runs on Linux and under
  # ThreadSanitizer.)
  FILTER -ShaderPresets.LabelsHiddenFilesAndOrder:ModelLife.InitCopiesSettingsAndCommitHandsThemBack:Rom.CommitRemembersARecognisedCartridge:Memcard.ReplacesExistingFileWhole)
thv_win_test(launcher_win32_test
  SOURCES ${l}/common/digest_test.cc ${l}/common/utf8_paths_test.cc ${l}/emoji/emoji_test.cc ${l}/entry/settings_file_test.cc
    ${l}/filters/flash_guard_test.cc ${l}/filters/frame_blend_test.cc ${l}/model/settings/settings_choices_test.cc
    ${l}/input/console_binds_test.cc ${l}/input/pad_binds_test.cc ${l}/input/keybinds_test.cc
    ${l}/input/launcher_binds_test.cc ${l}/patch/patch_test.cc ${l}/common/mapped_file_test.cc ${l}/hooks/hooks_test.cc
    ${l}/os/env_var_test.cc
  LIBS tesselui thv_launcher_test_headers
  # Open under Windows: the settings file is not written when a text field
  # is unterminated, and input.ini in the current folder is not found by
  # its POSIX getcwd/chdir test.
  FILTER -SettingsFile.UnterminatedTextFieldIsNotWritten:PadBinds.NullPathMeansInputIniInTheCurrentFolder)
thv_win_test(launcher_runtime_ui_win32_test
  SOURCES ${l}/runtime_ui/runtime_ui_test.cc ${l}/runtime_ui/standard_test.cc ${l}/runtime_ui/render_argb_test.cc
    ${l}/runtime_ui/blend_test.cc ${l}/runtime_ui/launcher_theme_test.cc
  LIBS tesselui thv_launcher_test_headers PkgConfig::STB
  DEFINITIONS THV_RUNTIME_UI_TESTDATA="${l}/runtime_ui/testdata")

# The setup window drawn by the Windows program through Wine's OpenGL (Mesa
# under Xvfb) into a PNG.
add_test(NAME builder_window_win32_shot
  COMMAND ThornvaleBuilder-synthetic --shot ${CMAKE_BINARY_DIR}/window_win32_shot.png --shot-frames 3)
set_tests_properties(builder_window_win32_shot PROPERTIES TIMEOUT 120 LABELS windows
  ENVIRONMENT LIBGL_ALWAYS_SOFTWARE=1 PASS_REGULAR_EXPRESSION "wrote .*window_win32_shot.png")

# Every path reaches the system as UTF-16: no library object makes a path
# from a narrow string or calls a narrow (ANSI code page) file function.
add_test(NAME win32_path_audit
  COMMAND bash ${PROJECT_SOURCE_DIR}/testing/win32_path_audit.sh ${CMAKE_NM}
    $<TARGET_FILE:tesselui> $<TARGET_FILE:builder_core> $<TARGET_FILE:builder_scan>
    $<TARGET_FILE:builder_report> $<TARGET_FILE:builder_window> $<TARGET_FILE:builder_app>)
set_tests_properties(win32_path_audit PROPERTIES LABELS windows)
