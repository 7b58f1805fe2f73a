#include <benchmark/benchmark.h>

// The one main of the benchmark program; each area adds its own *_bench.cpp.
BENCHMARK_MAIN();
