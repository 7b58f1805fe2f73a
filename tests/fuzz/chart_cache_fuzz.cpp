// The chart file block cache driven as the chart-reading tasks drive it: opens, closes, reads of
// every width and reading type, address blocks, companion links and sweeps that fill the pool,
// with injected short and failed reads. The input is a list of operations, each a code byte and
// its argument bytes (see step()). Every read that succeeds must give the file's bytes, every read
// that fails must be one that had to (or one that met an injected failure), and after every
// operation the pool, the recency list, the hash chains and the shortcut must be consistent.

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "chartsource/u_chart_cache.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "fuzz_task.h"
#include "runtime/l_log.h"
#include "vectorkit/ch_read.h"

TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

constexpr U32 kBlock = U_CHART_CACHE_BLOCK_SIZE;

struct FileSpec {
    const char* name;
    U64 size;
    bool sparse;  // reads as zeros
    CHART_FILETYPE type;
};

// The sizes sit around block edges: empty, exactly one block, one block plus 7, one byte short of
// two, three blocks plus 100. The last file is 60 blocks longer than the pool, so reading through
// it forces replacement; the U64 cast makes that product 64 bits wide.
const FileSpec kFiles[] = {
    {"E.ZV1", 0, false, CHART_FILETYPE_ZV1},
    {"A.ZV1", 5000, false, CHART_FILETYPE_ZV1},
    {"A.BP2", kBlock + 7, false, CHART_FILETYPE_BP2},
    {"AB.PP", 3 * kBlock + 100, false, CHART_FILETYPE_PP},
    {"A.AP", kBlock, false, CHART_FILETYPE_AP},
    {"B.PSG", 2 * kBlock - 1, false, CHART_FILETYPE_PSG},
    {"BIG.ZV1", (U64)(U_CHART_CACHE_BLOCKS + 60) * kBlock, true, CHART_FILETYPE_ZV1},
};
constexpr U32 kFileCount = sizeof kFiles / sizeof kFiles[0];
// Holds only while the big sparse file stays last in kFiles; sweep() looks for this index.
constexpr U32 kBig = kFileCount - 1;

U8 expected(U32 file, U64 at) {
    return kFiles[file].sparse ? 0 : tessix_test::patternByte(file, at);
}

struct Unit {
    tessix_test::TempDir dir;
    std::vector<std::string> paths;
    Unit() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        for (U32 f = 0; f < kFileCount; f++) {
            paths.push_back(dir.file(kFiles[f].name));
            if (kFiles[f].sparse) {
                FILE* out = fopen(paths.back().c_str(), "wb");
                if (!out || ftruncate(fileno(out), (off_t)kFiles[f].size) != 0) abort();
                fclose(out);
            } else if (!tessix_test::writeBytes(paths.back(),
                                                tessix_test::patternBytes(f, (size_t)kFiles[f].size))) {
                abort();
            }
        }
    }
};

Unit& unit() {
    static Unit* u = new Unit;
    return *u;
}

// Injected failures: the next read call the cache makes goes wrong this way.
enum Inject : int { NONE, SHORT, ERROR, NOTHING };
std::atomic<int> s_inject{NONE};
std::atomic<U32> s_shortBy{1};
std::atomic<bool> s_injected{false};  // the armed failure was used

// Taking the mode with exchange disarms it, so one armed failure spoils exactly one read call.
// SHORT does the real read and then reports s_shortBy bytes fewer: 100 bytes read with 3 taken off
// give 97, while 3 or fewer give 0.
ssize_t faultyRead(int fd, void* buffer, size_t count, off_t offset) {
    const int mode = s_inject.exchange(NONE);
    if (mode != NONE) s_injected = true;
    switch (mode) {
        case ERROR:
            errno = EIO;
            return -1;
        case NOTHING:
            return 0;
        case SHORT: {
            const ssize_t n = pread(fd, buffer, count, offset);
            const ssize_t by = (ssize_t)s_shortBy.load();
            return n > by ? n - by : 0;
        }
        default:
            return pread(fd, buffer, count, offset);
    }
}

[[noreturn]] void fail(const char* what, U32 a = 0, U32 b = 0) {
    fprintf(stderr, "chart cache fuzz: %s (%u, %u)\n", what, (unsigned)a, (unsigned)b);
    abort();
}

// What the fuzz expects of one cache slot. file indexes kFiles; ebsa and ebea are the first and
// last address of the loaded address block, both inclusive, and count only while resident is set.
struct SlotModel {
    bool open = false;
    U32 file = 0;
    bool resident = false;
    U32 ebsa = 0, ebea = 0;
};

using Read = tessix_test::KitRead;

// Applies each operation to the cache and to m_slots and compares the two. The model starts with
// every slot closed, so the cache has to be initialised just before.
class Run {
public:
    Run(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    void run() {
        U32 steps = 0;
        // The cap of 3000 steps bounds the time of a long input. s_injected is cleared for each
        // step but s_inject is not, so a failure armed in one step excuses the later step that
        // meets it.
        while (m_at < m_size && steps++ < 3000) {
            s_injected = false;
            step();
            char why[128];
            if (!U_CHART_CACHE_bConsistent(why, sizeof why)) fail(why, steps);
        }
    }

private:
    // Past the end the input reads as zeros, so an operation cut off in its arguments still
    // completes.
    U8 byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    U32 word() {
        const U32 lo = byte();
        return lo | (U32)byte() << 8;
    }
    U32 u32() {
        const U32 lo = word();
        return lo | word() << 16;
    }

    S32 firstFree() const {
        for (U32 s = 0; s < U_CHART_CACHE_FILES; s++)
            if (!m_slots[s].open) return (S32)s;
        return -1;
    }

    // A slot argument: mostly the open ones, sometimes anything.
    S32 slotArg() {
        const U8 b = byte();
        // 0xF0 to 0xFE become -16 to -2 and 0xFF becomes 499; lower bytes give 0 to 11, for
        // instance 13 gives 1.
        if (b >= 0xF0) return (S32)(0xFFFFFFF0u | b) + (b == 0xFF ? 500 : 0);
        return (S32)(b % 12);
    }

    // An address near an interesting place of the slot's file.
    U32 addressArg(S32 chart) {
        const U8 kind = byte();
        const U32 delta = byte();
        const U64 size = chart >= 0 && (U32)chart < U_CHART_CACHE_FILES && m_slots[chart].open
                             ? kFiles[m_slots[chart].file].size
                             : 0;
        switch (kind % 6) {
            case 0:
                return delta;
            case 1:
                // From the end of the file to 7 bytes before it, so reads can straddle the end:
                // size 5000 and delta 3 give 4997, where a 4-byte read is one byte too long.
                return (U32)size - delta % 8;
            case 2:
                return (U32)(((kind >> 3) + 1) * kBlock) - delta % 8;
            case 3:
                return size ? (U32)(u32() % (size + 16)) : delta;
            case 4:
                return u32();
            default:
                return (U32)(((delta % 64) * kBlock) + kind);
        }
    }

    void open() {
        const U8 f = byte() % kFileCount, d = byte();
        const CHART_DEVICE device = (CHART_DEVICE)(d % 4);
        const U32 slot = U_CHART_CACHE_u32OpenChartFile(device, unit().paths[f].c_str(), kFiles[f].type);
        // Just the MMC and EMMC devices are expected to open a file, in the lowest closed slot;
        // the others must give -1 even with slots free.
        const S32 want = device == DEVICE_MMC || device == DEVICE_EMMC ? firstFree() : -1;
        if ((S32)slot != want) fail("open", slot, (U32)want);
        if (want >= 0) m_slots[want] = {true, f, false, 0, 0};
    }

    void close() {
        const S32 s = slotArg();
        U_CHART_CACHE_vCloseChartFile((U32)s);
        if (s >= 0 && (U32)s < U_CHART_CACHE_FILES) m_slots[s] = SlotModel();
    }

    void read(bool block) {
        Read r;
        r.chart = slotArg();
        r.address = addressArg(r.chart);
        const U8 t = byte();
        r.readingType = t < 160 ? 0 : t < 208 ? 1 : t < 240 ? 5 : (S32)(t % 5);
        r.block = block;
        // A block read is 0 to 40000 bytes, the size of m_buffer; a value read is 1, 2 or 4.
        r.width = block ? word() % 40001 : 1u << (byte() % 3);
        r.buffer = m_buffer;
        // The outcome the model expects.
        const bool open = r.chart >= 0 && (U32)r.chart < U_CHART_CACHE_FILES && m_slots[r.chart].open;
        const SlotModel& m = open ? m_slots[r.chart] : m_slots[0];
        S32 type = r.readingType;
        U32 address = r.address;
        // Type 5 with an address inside the loaded block is expected to turn into type 1, whose
        // address counts from the block's start. With block 1000 to 1999, type 5 at 1200 becomes
        // type 1 at 200 and still reads file byte 1200. Outside the block it stays type 5 and the
        // address is the file's own.
        if (open && type == 5 && m.resident && address >= m.ebsa && address <= m.ebea) {
            type = 1;
            address -= m.ebsa;
        }
        const U32 absolute = type == 1 ? (U32)(address + (m.resident ? m.ebsa : 0)) : address;
        // Summed in 64 bits, since an address near the top of 32 bits plus the width would wrap to
        // a small number and seem to fit.
        const bool fits = open && (U64)absolute + r.width <= kFiles[m.file].size;
        const bool ok = tessix_test::bKitRead(r);
        if (!ok) {
            // An injected failure excuses a read that fits, but not an empty one, which needs no
            // bytes from the file.
            if (fits && r.width > 0 && !s_injected) fail("a read that fits failed", r.address, r.width);
            if (fits && r.width == 0) fail("an empty read failed", r.address);
            return;
        }
        // An empty read past the end of an open file may succeed or fail; one of a closed slot
        // must fail.
        if (!fits && r.width > 0) fail("a read past the end succeeded", r.address, r.width);
        if (!open) fail("a read of a closed slot succeeded", (U32)r.chart);
        // On success the address must have moved on by the width, counted from the rebased
        // address, and the type must be the converted one.
        if (r.addressAfter != address + r.width || r.typeAfter != type)
            fail("address", r.addressAfter, address);
        for (U32 k = 0; k < r.width; k++) {
            const U8 got = block ? m_buffer[k] : (U8)(r.value >> (8 * k));
            if (got != expected(m.file, (U64)absolute + k)) fail("wrong byte", absolute + k, got);
        }
    }

    void addressBlock() {
        const S32 s = slotArg();
        const U32 a = addressArg(s);
        const U32 length = byte() % 3 == 0 ? 0 : word();
        const ADDRESSBLOCK2 block = {a, a + length};
        const bool ok = U_CHART_CACHE_bLoadAddressBlock(s, &block) != FALSE;
        const bool open = s >= 0 && (U32)s < U_CHART_CACHE_FILES && m_slots[s].open;
        // A load on an open slot is expected to drop the block loaded before, even when it fails,
        // so the model forgets it before the result is judged.
        if (open) m_slots[s].resident = false;
        // Equal start and end is accepted wherever the address lies and leaves no block loaded.
        // Otherwise the last address must be inside the file, and a sum that wrapped below the
        // start must be refused.
        const bool expect =
            open && (block.ulEBSA == block.ulEBEA ||
                     (block.ulEBSA < block.ulEBEA && block.ulEBEA < kFiles[m_slots[s].file].size));
        if (ok != expect && !(s_injected && !ok)) fail("address block", a, length);
        if (ok && open && block.ulEBSA != block.ulEBEA)
            m_slots[s] = {true, m_slots[s].file, true, a, a + length};
    }

    void premium() {
        U_CHART_CACHE_bSetupPremiumCharts();
        for (U32 s = 0; s < U_CHART_CACHE_FILES && m_slots[s].open; s++) {
            const S32 links[] = {
                U_CHART_CACHE_s32GetZV2ChartId((S32)s), U_CHART_CACHE_s32GetBP2ChartId((S32)s),
                U_CHART_CACHE_s32GetPSGChartId((S32)s), U_CHART_CACHE_s32GetPPChartId((S32)s),
                U_CHART_CACHE_s32GetAPChartId((S32)s)};
            const CHART_FILETYPE kinds[] = {CHART_FILETYPE_ZV1, CHART_FILETYPE_BP2, CHART_FILETYPE_PSG,
                                            CHART_FILETYPE_PP, CHART_FILETYPE_AP};
            for (int k = 0; k < 5; k++) {
                if (links[k] == -1 || (k == 0 && links[k] == (S32)s)) continue;
                if (links[k] < 0 || !m_slots[links[k]].open ||
                    kFiles[m_slots[links[k]].file].type != kinds[k])
                    fail("companion", s, (U32)links[k]);
            }
        }
    }

    // Touches many blocks of the big file: the pool runs dry and blocks are replaced.
    void sweep() {
        if (m_swept) return;
        m_swept = true;
        S32 slot = -1;
        for (U32 s = 0; s < U_CHART_CACHE_FILES && slot < 0; s++)
            if (m_slots[s].open && m_slots[s].file == kBig) slot = (S32)s;
        if (slot < 0) return;
        const U32 count = word() % (U_CHART_CACHE_BLOCKS + 60);
        const U32 stride = 1 + byte() % 3;
        for (U32 n = 0; n < count; n++) {
            Read r;
            r.chart = slot;
            // The remainder keeps the address at a block start inside the file, so four bytes
            // always fit and only an injection may fail the read.
            r.address = (n * stride % (U_CHART_CACHE_BLOCKS + 60)) * kBlock;
            r.width = 4;
            // Cleared for each read, so an injection excuses the one read that met it and not the
            // rest of the sweep.
            s_injected = false;
            const bool ok = tessix_test::bKitRead(r);
            if ((!ok && !s_injected) || (ok && r.value != 0)) fail("sweep", n);
        }
    }

    void step() {
        const U8 op = byte();
        switch (op % 10) {
            case 0:
            case 1:
                open();
                break;
            case 2:
                close();
                break;
            case 3:
            case 4:
                read(false);
                break;
            case 5:
                read(true);
                break;
            case 6:
                addressBlock();
                break;
            case 7: {
                const U8 how = byte();
                // The count becomes 1 to 5 and the mode 1 to 3, which must match SHORT, ERROR and
                // NOTHING in the enum: how 7 gives 3 bytes and ERROR. The failure stays armed
                // until faultyRead is next called.
                s_shortBy = 1 + how % 5;
                s_inject = 1 + how % 3;
                break;
            }
            case 8:
                // The remainder fixes the case and the top bit chooses within it: op 8 links
                // companions, op 138 closes everything.
                if (op & 0x80) {
                    U_CHART_CACHE_vCloseAllChartFiles();
                    for (SlotModel& s : m_slots) s = SlotModel();
                } else {
                    premium();
                }
                break;
            default:
                sweep();
                break;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_swept = false;
    SlotModel m_slots[U_CHART_CACHE_FILES];
    U8 m_buffer[40000];
};

// One chart task for the whole run.
tessix_fuzz::TaskWorker& worker() {
    static tessix_fuzz::TaskWorker* w = [] {
        unit();
        return new tessix_fuzz::TaskWorker(CHARTTASK);
    }();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessix_fuzz::TaskWorker& task = worker();
    U_CHART_CACHE_vInit();
    U_CHART_CACHE_vSetReadFunction(faultyRead);
    // A failure left armed by the last input would otherwise strike this one and make its result
    // depend on what ran before.
    s_inject = NONE;
    // On the heap: the run holds a read buffer larger than a task's stack should.
    task.Run([&] { std::make_unique<Run>(data, size)->run(); });
    U_CHART_CACHE_vSetReadFunction(nullptr);
    // Every level of the lock the readers took has been given back.
    if (pthread_mutex_trylock(&g_U_CHART_CACHE_mutex) != 0) fail("the cache mutex is still held");
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return 0;
}
