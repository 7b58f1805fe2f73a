#pragma once
// CPU time of the calling thread. Budgets and ratios are taken from it: on a loaded machine the
// wall clock also counts the time other processes hold the cores, and the same frame reads several
// times slower.

#include <time.h>

namespace tessix_bench {

inline double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

}  // namespace tessix_bench
