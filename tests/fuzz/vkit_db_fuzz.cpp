// Vector chart databases, mutated, walked as tools/vkit_dump walks them: map directory, port pages,
// languages and texts, every map's zoom and view, its layers, features, attributes, vectors and
// relations. The input is the chart file itself; the block cache reads it from memory (its read
// function serves the input's bytes, the slot's file only gives the size). The reader may end any
// walk early with a status, or abandon it at a read past the file's end, but never read or write
// outside a buffer, loop, or stop the unit.

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "chartsource/u_chart_cache.h"
#include "fixtures/test_runtime.h"
#include "runtime/l_log.h"
#include "vkit_dump/vkit_walk.h"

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
    std::mutex m;
    std::condition_variable cv;
    std::function<void()> job;
    bool done = true;
    std::unique_ptr<tessix_test::TaskRunner> task;
    Unit() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        U_CHART_CACHE_vInit();
        U_CHART_CACHE_vSetReadFunction(memoryRead);
        path = dir.file("FUZZ.ZV1");
        task.reset(new tessix_test::TaskRunner(CHARTTASK, [this] { serve(); }));
        task->Abandon();
    }
    void serve() {
        for (;;) {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [this] { return !done; });
            job();
            done = true;
            cv.notify_all();
        }
    }
    void run(std::function<void()> fn) {
        std::unique_lock<std::mutex> lock(m);
        job = std::move(fn);
        done = false;
        cv.notify_all();
        cv.wait(lock, [this] { return done; });
    }
};

Unit& unit() {
    static Unit* u = new Unit;
    return *u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit();
    // The slot takes the file's size at the open; the bytes come from the input.
    const int fd = open(u.path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) abort();
    close(fd);
    s_data = data;
    s_size = size;
    const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, u.path.c_str(), CHART_FILETYPE_ZV1);
    if (slot < 0) abort();
    static const U32 kTexts[] = {9, 9001, 9002, 10000, 10001, 20199, 65535, 70000};
    VKIT_WALK_OPTIONS o;
    o.iScale = 12 + (int)(size % 6);
    o.pu32Texts = kTexts;
    o.iTexts = (int)(sizeof kTexts / sizeof kTexts[0]);
    o.pcLanguage = size % 3 == 0 ? "DE" : nullptr;
    o.iMaxLayers = 256;
    o.iMaxFeatures = 4096;
    o.iMaxBuffers = 256;
    u.run([&] { VKIT_bWalk(slot, o, nullptr); });
    U_CHART_CACHE_vCloseChartFile((U32)slot);
    char why[128];
    if (!U_CHART_CACHE_bConsistent(why, sizeof why)) abort();
    return 0;
}
