#pragma once
// The lake chart library takes its heap once per process: every benchmark that uses the library
// goes through this one set-up, whichever runs first.

#include <stdlib.h>

#include <vector>

#include "lakechart/cl_malloc.h"

namespace tessix_bench {

inline void lakeLibraryHeap() {
    static std::vector<unsigned long long> heap(4u << 20);  // 32 MiB
    static const bool set = ClSetHeap(heap.data(), heap.size() * sizeof heap[0]) == 1;
    if (!set) abort();
}

}  // namespace tessix_bench
