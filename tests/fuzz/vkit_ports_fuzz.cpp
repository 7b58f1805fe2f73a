// Ports-and-services databases, mutated, walked as `tools/vkit_dump FILE ports` walks them: the
// directory, languages and graphic modes, every site with its name, position, icon, main port,
// service tree, file names, XF2 entities and other data, the service lists, the pages by name and
// the nearest, name, area and service queries. The input is the file itself (a card database, or a
// chart whose port-pages directory lists databases); the block cache reads it from memory. The port
// database may end any walk early with a status, or abandon it at a read past the file's end, but
// never read or write outside a buffer, loop, or stop the unit.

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
#include "vkit_dump/vkit_ports.h"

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
        path = dir.file("PORTS.ZV1");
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
    // Every query of the dump, around positions and names that the seeds' sites use.
    VKIT_PORTS_OPTIONS o;
    o.iLanguage = size % 2 ? 1 : 3;
    o.bNear = true;
    o.s32NearX = size % 3 == 0 ? -20030000 : 1000000;
    o.s32NearY = 5000000;
    o.pcName = size % 4 == 0 ? "" : "Porto";
    o.bArea = true;
    o.s32West = size % 5 == 0 ? 19000000 : -5000000;
    o.s32East = size % 5 == 0 ? -19000000 : 5000000;
    o.s32South = -10000000;
    o.s32North = 10000000;
    o.iService = (int)(size % 9);
    o.iMaxSites = 512;
    o.iMaxEntries = 16 + (int)(size % 3);
    u.run([&] { VKIT_bWalkPorts(slot, o, nullptr); });
    U_CHART_CACHE_vCloseChartFile((U32)slot);
    char why[128];
    if (!U_CHART_CACHE_bConsistent(why, sizeof why)) abort();
    return 0;
}
