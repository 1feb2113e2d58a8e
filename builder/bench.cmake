thv_add_benchmark(staging_bench
  SOURCES core/staging_bench.cc
  LIBS builder_core builder_spec_synthetic thv_testing)
