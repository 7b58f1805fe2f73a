// The benchmark program: the runtime objects exist before any benchmark runs.

#include <benchmark/benchmark.h>

#include "app/app_main.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"

int main(int argc, char** argv) {
    // Spare task ids get the benchmark's own entries before the runtime starts.
    extern void BENCH_vInstallTaskEntries();
    BENCH_vInstallTaskEntries();
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    MAIN_vRegisterHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
