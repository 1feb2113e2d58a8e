# libFuzzer targets of the build engine's readers (scripts/fuzz.sh).
thv_add_fuzzer(fuzz_stamp SOURCES core/fuzz_stamp.cc LIBS builder_core builder_spec_synthetic)
thv_add_fuzzer(fuzz_progress_lines SOURCES core/fuzz_progress_lines.cc LIBS builder_core builder_spec_synthetic)
