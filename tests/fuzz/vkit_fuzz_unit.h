#pragma once
// What the vector chart kit's fuzz targets share: the chart task that walks each input, and the
// block cache reading the input from memory (its read function serves the input's bytes, the slot's
// file only gives the size). Included by one source of each target.

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "chartsource/u_chart_cache.h"
#include "fixtures/test_runtime.h"
#include "fuzz_task.h"
#include "runtime/l_log.h"

TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

const uint8_t* s_data = nullptr;
size_t s_size = 0;

ssize_t memoryRead(int, void* buffer, size_t count, off_t offset) {
    if (offset < 0 || (size_t)offset >= s_size) return 0;
    const size_t n = s_size - (size_t)offset < count ? s_size - (size_t)offset : count;
    memcpy(buffer, s_data + offset, n);
    return (ssize_t)n;
}

// One chart task for the whole run walks each input in turn (a task started per input would cost
// a thread and a stack each time).
struct Unit {
    tessix_test::TempDir dir;
    std::string path;
    std::unique_ptr<tessix_fuzz::TaskWorker> task;
    explicit Unit(const char* name) {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        U_CHART_CACHE_vInit();
        U_CHART_CACHE_vSetReadFunction(memoryRead);
        path = dir.file(name);
        task = std::make_unique<tessix_fuzz::TaskWorker>(CHARTTASK);
    }
    void run(std::function<void()> fn) { task->Run(std::move(fn)); }
};

// The unit of the run, its file named `name` (the first call's).
Unit& unit(const char* name) {
    // Outlives main (its task cannot be joined); TempDir removes its folder at exit.
    static Unit* u = new Unit(name);
    return *u;
}

// Opens the input as the unit's file in the block cache: the slot takes the file's size at the
// open, the bytes come from the input.
S32 s32OpenInput(Unit& u, const uint8_t* data, size_t size) {
    const int fd = open(u.path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) abort();
    close(fd);
    s_data = data;
    s_size = size;
    const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, u.path.c_str(), CHART_FILETYPE_ZV1);
    if (slot < 0) abort();
    return slot;
}

// Closes the slot and checks the cache.
void vCloseInput(S32 slot) {
    U_CHART_CACHE_vCloseChartFile((U32)slot);
    char why[128];
    if (!U_CHART_CACHE_bConsistent(why, sizeof why)) abort();
}

}  // namespace
