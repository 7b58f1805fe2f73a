// The chart file block cache and the readers of the vector chart kit: slots, blocks, replacement,
// recovery points and the memory readers.

#include "chartsource/u_chart_cache.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vectorkit/ch_read.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "runtime/h_memory.h"

// These seven tasks are the ones the tests run chart readers as: CHARTTASK in most of them, and
// all seven side by side in the recovery point test.
TESSIX_LEND_UNIT_TASK(CHARTTASK);
TESSIX_LEND_UNIT_TASK(CHARTINFOTASK);
TESSIX_LEND_UNIT_TASK(NAVTASK);
TESSIX_LEND_UNIT_TASK(VIEWTASK);
TESSIX_LEND_UNIT_TASK(HTMLTASK);
TESSIX_LEND_UNIT_TASK(CHART3DTASK);
TESSIX_LEND_UNIT_TASK(MENUTASK);

namespace {

using tessix_test::TempDir;
using tessix_test::vRunAsTask;

// Block n of a file starts at n * kBlock, so the tests build edge addresses from this constant
// instead of writing byte offsets out.
constexpr U32 kBlock = U_CHART_CACHE_BLOCK_SIZE;

// Loads the cache asked for, by block key; and an injected failure of the next load.
std::atomic<U32> s_loads{0};
// One-shot: the load that sees it set clears it, so a test sets it again for each failure it
// wants.
std::atomic<bool> s_failNext{false};

// Takes the place of the cache's file read while a fixture is up. Calls that fail are counted too,
// and both globals are atomic because the cache calls this from the task threads.
ssize_t countingRead(int fd, void* buffer, size_t count, off_t offset) {
    s_loads++;
    // exchange reads and clears the flag in one step, so a single load fails however many tasks
    // are reading. The failure is a short count with nothing copied into buffer: a request for 100
    // bytes returns 50, and one for 1 byte returns 0.
    if (s_failNext.exchange(false)) return count > 1 ? (ssize_t)count / 2 : 0;
    return pread(fd, buffer, count, offset);
}

using ReadOp = tessix_test::KitRead;

// A ReadOp carries both ways: slot, address, reading type, width and buffer go in; value,
// addressAfter and typeAfter come back. False means that the read failed.
bool bRead(ReadOp& r) {
    return tessix_test::bKitRead(r);
}

// The first byte of the block at key; true when read.
bool bTouch(S32 chart, U32 key) {
    // The fields not set here keep the defaults of ReadOp. The key is a plain byte address, so
    // kBlock + 10 reads a byte inside block 1.
    ReadOp r;
    r.chart = chart;
    r.address = key;
    return bRead(r);
}

// The cache is one global state shared by all tests of the process, so the fixture initialises it
// before and after each test. Slot numbers therefore start at 0 in every test, which many
// expectations rely on.
class ChartCache : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        // The root is set before the cache is initialised and is a fresh folder for each test.
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        U_CHART_CACHE_vInit();
        U_CHART_CACHE_vSetReadFunction(countingRead);
        // Both are globals that outlive a test, so a count or an unused failure from the test
        // before must not carry over.
        s_loads = 0;
        s_failNext = false;
    }
    void TearDown() override {
        // Takes countingRead out before the cache is initialised again, so that tests without this
        // fixture don't run through the counter.
        U_CHART_CACHE_vSetReadFunction(nullptr);
        U_CHART_CACHE_vInit();
        unsetenv("TESSIX_ROOT");
    }
    // The text in why is streamed only when the check fails, because the macro evaluates what
    // follows it in that case alone. A failure is recorded and the test goes on, so this can also
    // be called from inside a task.
    void expectConsistent() {
        char why[128];
        EXPECT_TRUE(U_CHART_CACHE_bConsistent(why, sizeof why)) << why;
    }
    // Returns the path, so a file can be made and opened in one expression. EXPECT is used because
    // the ASSERT macros return without a value and don't compile in a function that returns one.
    std::string file(const std::string& name, const std::vector<U8>& bytes) {
        const std::string path = m_root.file(name);
        EXPECT_TRUE(tessix_test::writeBytes(path, bytes));
        return path;
    }
    // A file of that size that reads as zeros and takes no room.
    std::string sparse(const std::string& name, off_t size) {
        const std::string path = m_root.file(name);
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        // ftruncate lengthens the empty file without writing data, which keeps the files of two
        // thousand blocks and more cheap.
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    }
    // The slot is turned into a signed number because the readers and queries take one; callers
    // check for a refused open with a comparison against 0.
    S32 openMmc(const std::string& path, CHART_FILETYPE type = CHART_FILETYPE_ZV1) {
        return (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), type);
    }
    // Members are destroyed after TearDown has run, so the folder still exists while the cache is
    // being reset.
    TempDir m_root;
};

// The same path is opened each time: a slot stands for one open, not for one file, so a second
// open does not share the first one's slot.
TEST_F(ChartCache, OpensIntoTheFirstFreeSlotUntilAll472AreTaken) {
    const std::string path = file("A.ZV1", {1, 2, 3});
    for (U32 i = 0; i < U_CHART_CACHE_FILES; i++)
        ASSERT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), CHART_FILETYPE_ZV1), i);
    EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), CHART_FILETYPE_ZV1),
              U_CHART_CACHE_NONE);
    // A slot in the middle is freed, so the next open must find that gap. It uses another device
    // and type, which shows that nothing of the closed file's type stays behind in slot 17.
    U_CHART_CACHE_vCloseChartFile(17);
    EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_BP2), 17u);
    EXPECT_EQ(U_CHART_CACHE_eGetChartFileType(17), CHART_FILETYPE_BP2);
    expectConsistent();
}

TEST_F(ChartCache, RefusedOpensLeaveTheSlotFree) {
    const std::string path = file("A.ZV1", {1, 2, 3});
    const std::string folder = m_root.file("F.ZV1");
    // A folder named like a chart: the name alone must not be enough for an open to succeed.
    std::filesystem::create_directories(folder);
    const std::string fifo = m_root.file("P.ZV1");
    // A plain open of a FIFO for reading waits until somebody opens it for writing. Nobody does
    // here, so a cache that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string longName = m_root.file(std::string(251, 'N') + ".ZV1");  // 255 characters
    // The file really is created, so its refusal comes from the length of its name and not from a
    // missing file.
    ASSERT_TRUE(tessix_test::writeBytes(longName, {1}));
    struct Case {
        CHART_DEVICE device;
        std::string path;
    } cases[] = {
        {DEVICE_NAND0, path}, {DEVICE_NONE, path}, {DEVICE_MMC, m_root.file("missing.ZV1")},
        {DEVICE_MMC, folder}, {DEVICE_MMC, fifo},  {DEVICE_EMMC, longName},
    };
    // Each round ends with slot 0 closed again, so a refused open that kept a slot would make the
    // next good open return 1 instead of 0.
    for (const Case& c : cases) {
        EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(c.device, c.path.c_str(), CHART_FILETYPE_ZV1),
                  U_CHART_CACHE_NONE)
            << c.device << " " << c.path;
        // Still the first free slot.
        const U32 slot = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), CHART_FILETYPE_ZV1);
        EXPECT_EQ(slot, 0u);
        U_CHART_CACHE_vCloseChartFile(slot);
    }
    // 254 characters fit.
    const std::string longest = m_root.file(std::string(250, 'N') + ".ZV1");
    ASSERT_TRUE(tessix_test::writeBytes(longest, {1}));
    const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, longest.c_str(), CHART_FILETYPE_ZV1);
    ASSERT_EQ(slot, 0);
    // 254 characters and the terminator fill this buffer exactly: 250 times N plus the 4 of the
    // extension. The name comes back without its folder.
    char name[255];
    ASSERT_TRUE(U_CHART_CACHE_bGetChartFilename(slot, name));
    EXPECT_EQ(std::string(name), std::string(250, 'N') + ".ZV1");
}

// The unit is the digit after mnt/mmc in the path, and counts for DEVICE_MMC alone: the same file
// opened as DEVICE_EMMC gives 0. A path without such a folder, or with a letter in place of the
// digit as in mmcx, gives 0 as well.
TEST_F(ChartCache, CardFilesRecordTheirSlotDigitAsUnit) {
    std::filesystem::create_directories(m_root.file("mnt/mmc1/DEVEDIRO"));
    std::filesystem::create_directories(m_root.file("mnt/mmcx"));
    struct Case {
        CHART_DEVICE device;
        std::string path;
        S32 unit;
    } cases[] = {
        {DEVICE_MMC, file("mnt/mmc1/DEVEDIRO/A.ZV1", {1}), 1},
        {DEVICE_EMMC, m_root.file("mnt/mmc1/DEVEDIRO/A.ZV1"), 0},
        {DEVICE_MMC, file("B.ZV1", {1}), 0},
        {DEVICE_MMC, file("mnt/mmcx/C.ZV1", {1}), 0},
    };
    for (const Case& c : cases) {
        const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(c.device, c.path.c_str(), CHART_FILETYPE_ZV1);
        ASSERT_GE(slot, 0) << c.path;
        EXPECT_EQ(U_CHART_CACHE_s32GetChartDevice(slot), c.unit) << c.path;
        char name[255];
        U_CHART_CACHE_bGetChartFilename(slot, name);
        EXPECT_EQ(std::string(name), std::filesystem::path(c.path).filename().string());
        U_CHART_CACHE_vCloseChartFile((U32)slot);
    }
    // The photo path of a slot on the second card, and whether the photo is there.
    const S32 slot = openMmc(m_root.file("mnt/mmc1/DEVEDIRO/A.ZV1"));
    // The path is built from the folder the chart lies in, and is returned even though the photo
    // folder does not exist yet. Whether the photo is there is a separate question, answered by
    // ap_CheckFile.
    char* photo = U_CHART_CACHE_pComposeAerialPhotoName(slot, "P1.JPG");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(std::string(photo), m_root.path() + "/mnt/mmc1/DEVEDIRO/CHARTS/TOPDOWN/P1.JPG");
    // The composed path belongs to the caller, who has to free it.
    H_MEMORY_vFree(photo);
    EXPECT_FALSE(ap_CheckFile(slot, "P1.JPG"));
    std::filesystem::create_directories(m_root.file("mnt/mmc1/DEVEDIRO/CHARTS/TOPDOWN"));
    file("mnt/mmc1/DEVEDIRO/CHARTS/TOPDOWN/P1.JPG", {0xFF});
    EXPECT_TRUE(ap_CheckFile(slot, "P1.JPG"));
    EXPECT_FALSE(ap_CheckFile(slot, "P2.JPG"));
    // Names from the card that would lead out of the photo folder, or name the folder itself, are
    // refused, even where the file they lead to exists.
    file("mnt/mmc1/DEVEDIRO/CHARTS/OUT.JPG", {0xFF});
    // This file exists directly in the photo folder, so its refusal below can only come from the
    // two dots in its name.
    file("mnt/mmc1/DEVEDIRO/CHARTS/TOPDOWN/A..B", {0xFF});
    // So are names too long for a photo record (256 bytes) or for the path.
    const std::string tooLong(256, 'N'), pathTooLong(255, 'N');
    // 256 characters need 257 bytes with the terminator and overflow the record. 255 characters
    // fill it exactly, so that name gets past the record limit and tests the limit on the whole
    // path.
    for (const char* bad :
         {"../OUT.JPG", "SUB/P1.JPG", "..\\OUT.JPG", "", "A..B", tooLong.c_str(), pathTooLong.c_str()}) {
        EXPECT_EQ(U_CHART_CACHE_pComposeAerialPhotoName(slot, bad), nullptr) << bad;
        EXPECT_FALSE(ap_CheckFile(slot, bad)) << bad;
    }
}

// Links are made afresh on every call: a companion closed since is no longer named.
TEST_F(ChartCache, CompanionLinksFollowTheFilesOpenNow) {
    std::filesystem::create_directories(m_root.file("mnt/mmc0"));
    const S32 chart = openMmc(file("mnt/mmc0/A.ZV1", {1}));
    const S32 ports = openMmc(file("mnt/mmc0/A.BP2", {1}), CHART_FILETYPE_BP2);
    // The result is false with only a chart and its BP2 file open, and becomes true further down
    // once an AP file is there. The BP2 link is made in either case.
    EXPECT_FALSE(U_CHART_CACHE_bSetupPremiumCharts());
    EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(chart), ports);
    U_CHART_CACHE_vCloseChartFile((U32)ports);
    // The links change when this is called, so it has to run again after a close before the
    // queries are asked.
    U_CHART_CACHE_bSetupPremiumCharts();
    EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(chart), -1);
    EXPECT_EQ(U_CHART_CACHE_s32GetZV2ChartId(chart), chart);
    // A photo file reopened in the freed slot is found instead.
    EXPECT_EQ(openMmc(file("mnt/mmc0/A.AP", {1}), CHART_FILETYPE_AP), ports);
    // The AP file now has the slot number the BP2 file had. The two checks that follow show that
    // links go by the type of the file in the slot: the same number is found as AP and no longer
    // as BP2.
    EXPECT_TRUE(U_CHART_CACHE_bSetupPremiumCharts());
    EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(chart), -1);
    EXPECT_EQ(U_CHART_CACHE_s32GetAPChartId(chart), ports);
}

// Reads of every width at addresses around block edges and the end of the file, compared with
// pread of the same bytes: a read succeeds exactly when all its bytes lie in the file.
TEST_F(ChartCache, ReadsAgreeWithPreadAcrossBlockEdgesAndFileEnds) {
    // Sizes on both sides of a block edge, a file with no bytes at all, and one whose last block
    // holds just 5 bytes.
    const size_t sizes[] = {0, 1, 3, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 5, 100003};
    std::vector<std::string> paths;
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; i++)
        paths.push_back(file("F" + std::to_string(i) + ".ZV1", tessix_test::patternBytes((U32)i, sizes[i])));
    // Many of these reads fail on purpose, and a failed read needs the recovery point of a
    // chart-reading task; in other tasks it is a fatal error.
    vRunAsTask(CHARTTASK, [&] {
        // The fixed seed gives the same addresses and widths on every run, so a failure can be
        // repeated.
        std::mt19937 random(84);
        std::vector<U8> got(40000), want(40000);
        for (size_t i = 0; i < paths.size(); i++) {
            // The slots stay open from one file to the next, so blocks of several files with the
            // same block numbers are in the pool together and must not be mixed up.
            const S32 slot = openMmc(paths[i]);
            ASSERT_GE(slot, 0);
            const int fd = open(paths[i].c_str(), O_RDONLY);
            const U32 size = (U32)sizes[i];
            std::vector<U32> starts = {0, 1, kBlock - 2, kBlock - 1, kBlock, 2 * kBlock - 1, 100};
            // The comparison keeps the unsigned subtraction from wrapping: for size 3 and back 5
            // the start is 0, not 4294967294.
            for (U32 back = 0; back <= 5; back++) starts.push_back(size >= back ? size - back : 0);
            // The remainder runs up to size + 7, so some of the random starts lie past the end.
            for (int n = 0; n < 40; n++) starts.push_back(size ? (U32)(random() % (size + 8)) : 0);
            const U32 widths[] = {1, 2, 4};
            for (U32 start : starts) {
                // Forms 0 to 2 read values of 1, 2 and 4 bytes, and form 3 reads a block. Forms 4
                // and 5 go through the services: 4 is a 2-byte value, since 4 % 3 picks the second
                // width, and 5 is a block.
                for (int form = 0; form < 6; form++) {
                    ReadOp r;
                    r.chart = slot;
                    r.address = start;
                    r.services = form >= 4;
                    if (form % 4 == 3 || form == 5) {
                        r.block = true;
                        // At most 40000, the size of both buffers.
                        r.width = (U32)(random() % 40001);
                        r.buffer = got.data();
                    } else {
                        r.width = widths[form % 3];
                    }
                    // Added in 64 bits so that the sum cannot wrap.
                    const bool inFile = (U64)start + r.width <= size;
                    const bool ok = bRead(r);
                    ASSERT_EQ(ok, inFile) << "file " << size << " at " << start << " width " << r.width;
                    if (!ok) continue;
                    EXPECT_EQ(r.addressAfter, start + r.width);
                    // The reference is read through a descriptor of its own and bypasses the
                    // cache.
                    ASSERT_EQ(pread(fd, want.data(), r.width, start), (ssize_t)r.width);
                    if (r.block) {
                        ASSERT_EQ(memcmp(got.data(), want.data(), r.width), 0) << start << " " << r.width;
                    } else {
                        U32 v = 0;
                        // The lowest address holds the lowest byte: 0x34 followed by 0x12 gives
                        // 0x1234.
                        for (U32 k = 0; k < r.width; k++) v |= (U32)want[k] << (8 * k);
                        ASSERT_EQ(r.value, v) << "file " << size << " at " << start << " width " << r.width;
                    }
                }
            }
            close(fd);
            expectConsistent();
        }
    });
}

TEST_F(ChartCache, ValuesStraddlingABlockEdgeComeFromBothBlocks) {
    const std::string path = file("A.ZV1", tessix_test::patternBytes(5, 3 * kBlock));
    vRunAsTask(CHARTTASK, [&] {
        const S32 slot = openMmc(path);
        // The cases split the value 1+1, 2+2, 1+3 and 3+1 between the two blocks, so each has to
        // load both of them.
        struct Case {
            U32 address, width, loads;
        } cases[] = {{kBlock - 1, 2, 2}, {kBlock - 2, 4, 2}, {kBlock - 1, 4, 2}, {kBlock - 3, 4, 2}};
        for (const Case& c : cases) {
            // Closing the file drops its blocks, so each case starts with nothing loaded and the
            // count is its own. The reopened file must get the same number again, as slot is used
            // throughout.
            U_CHART_CACHE_vCloseChartFile((U32)slot);
            ASSERT_EQ(openMmc(path), slot);
            s_loads = 0;
            ReadOp r;
            r.chart = slot;
            r.address = c.address;
            r.width = c.width;
            ASSERT_TRUE(bRead(r));
            U32 v = 0;
            for (U32 k = 0; k < c.width; k++) v |= (U32)tessix_test::patternByte(5, c.address + k) << (8 * k);
            EXPECT_EQ(r.value, v);
            EXPECT_EQ(r.addressAfter, c.address + c.width);
            EXPECT_EQ(s_loads.load(), c.loads) << c.address;
        }
        // 40000 bytes from address 100 span three blocks.
        U_CHART_CACHE_vCloseChartFile((U32)slot);
        ASSERT_EQ(openMmc(path), slot);
        s_loads = 0;
        std::vector<U8> got(40000);
        ReadOp r;
        r.chart = slot;
        r.address = 100;
        r.block = true;
        r.width = 40000;
        r.buffer = got.data();
        ASSERT_TRUE(bRead(r));
        // The last byte read is at 40099, so the count of three holds as long as the block size is
        // between 13367 and 20049 bytes.
        EXPECT_EQ(s_loads.load(), 3u);
        EXPECT_EQ(r.addressAfter, 40100u);
        const std::vector<U8> all = tessix_test::patternBytes(5, 3 * kBlock);
        EXPECT_EQ(memcmp(got.data(), all.data() + 100, 40000), 0);
        // A block made the shortcut ahead serves the next read without a load.
        pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
        // The fields are slot, address and reading type. The mutex is held around the load because
        // this calls into the cache directly, not through a reader.
        const CHARTCONTEXT2 ahead = {slot, 2 * kBlock + 5, 0};
        U_CHART_CACHE_vLoadBlock(&ahead);
        pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
        // Offsets 5 and 100 lie in the same block, so the touch that follows must find it without
        // going to the file.
        s_loads = 0;
        EXPECT_TRUE(bTouch(slot, 2 * kBlock + 100));
        EXPECT_EQ(s_loads.load(), 0u);
        // Nothing is read for an empty block read, even past the end.
        r.address = 10 * kBlock;
        r.width = 0;
        EXPECT_TRUE(bRead(r));
        EXPECT_EQ(r.addressAfter, 10 * kBlock);
    });
}

// 2049 distinct blocks: the first one read goes, and only it.
TEST_F(ChartCache, ThePoolFullTheLeastRecentlyUsedBlockGoesOnce) {
    const std::string path = sparse("BIG.ZV1", (off_t)(U_CHART_CACHE_BLOCKS + 1) * kBlock);
    vRunAsTask(CHARTTASK, [&] {
        const S32 slot = openMmc(path);
        // The bound is inclusive: 2049 reads for 2048 blocks, so the last one pushes out block 0.
        for (U32 b = 0; b <= U_CHART_CACHE_BLOCKS; b++) ASSERT_TRUE(bTouch(slot, b * kBlock));
        EXPECT_EQ(s_loads.load(), U_CHART_CACHE_BLOCKS + 1);
        expectConsistent();
        s_loads = 0;
        // The order matters. Block 0 must come last: reading it first would push out block 1,
        // reading that would push out block 2, and so on, until each read of the loop missed.
        for (U32 b = 1; b <= U_CHART_CACHE_BLOCKS; b++) ASSERT_TRUE(bTouch(slot, b * kBlock));
        EXPECT_EQ(s_loads.load(), 0u);
        ASSERT_TRUE(bTouch(slot, 0));
        EXPECT_EQ(s_loads.load(), 1u);
        expectConsistent();
    });
}

TEST_F(ChartCache, ClosingASlotKeepsTheRecencyOfTheOthers) {
    const std::string a = sparse("A.ZV1", 4 * kBlock), b = sparse("B.ZV1", 4 * kBlock);
    const std::string c = sparse("C.ZV1", (off_t)U_CHART_CACHE_BLOCKS * kBlock);
    vRunAsTask(CHARTTASK, [&] {
        const S32 sa = openMmc(a), sb = openMmc(b), sc = openMmc(c);
        // The files take turns, so the order of use is A0 B0 A1 B1 A2 B2. Closing A then takes
        // entries out from between those of B, which must keep their own order.
        for (U32 k = 0; k < 3; k++) {
            ASSERT_TRUE(bTouch(sa, k * kBlock));
            ASSERT_TRUE(bTouch(sb, k * kBlock));
        }
        U_CHART_CACHE_vCloseChartFile((U32)sa);
        expectConsistent();
        // A's three blocks went back to the pool: 2045 free blocks, then B's oldest goes first.
        for (U32 k = 0; k < U_CHART_CACHE_BLOCKS - 3; k++) ASSERT_TRUE(bTouch(sc, k * kBlock));
        s_loads = 0;
        // B's 3 blocks and C's 2045 fill the pool exactly, so nothing has been pushed out yet.
        // This read makes B's block 2 the most recent, leaving its blocks 0 and 1 as the two
        // oldest.
        ASSERT_TRUE(bTouch(sb, 2 * kBlock));
        EXPECT_EQ(s_loads.load(), 0u);
        ASSERT_TRUE(bTouch(sc, (U_CHART_CACHE_BLOCKS - 3) * kBlock));  // evicts B's block 0
        ASSERT_TRUE(bTouch(sc, (U_CHART_CACHE_BLOCKS - 2) * kBlock));  // evicts B's block 1
        s_loads = 0;
        ASSERT_TRUE(bTouch(sb, 2 * kBlock));
        EXPECT_EQ(s_loads.load(), 0u);
        // These two come back at the cost of C's oldest blocks, so the reads give exactly two
        // loads.
        ASSERT_TRUE(bTouch(sb, 1 * kBlock));
        ASSERT_TRUE(bTouch(sb, 0));
        EXPECT_EQ(s_loads.load(), 2u);
        expectConsistent();
    });
}

// Slots outside 0..471 are never indexed: reads leave through the recovery point and the queries
// answer as for a free slot.
TEST_F(ChartCache, UnknownAndClosedSlotsReadThroughTheRecoveryPoint) {
    const std::string path = file("A.ZV1", tessix_test::patternBytes(1, 100));
    vRunAsTask(CHARTTASK, [&] {
        const S32 open = openMmc(path), closed = openMmc(path);
        U_CHART_CACHE_vCloseChartFile((U32)closed);
        // Both sides of the valid range, the lowest signed number, and a slot that is in range but
        // no longer open.
        const S32 charts[] = {-1, 472, 100000, (S32)0x80000000, closed};
        U8 buffer[8];
        for (S32 chart : charts) {
            // Forms 0 to 2 read 1, 2 and 4 bytes and form 3 a block of 8; forms 4 to 7 repeat them
            // through the services.
            for (int form = 0; form < 8; form++) {
                ReadOp r;
                r.chart = chart;
                r.services = form >= 4;
                r.block = form % 4 == 3;
                r.width = r.block ? 8 : 1u << (form % 4);
                r.buffer = buffer;
                EXPECT_FALSE(bRead(r)) << chart << " form " << form;
            }
            // The queries that follow are checked for numbers outside the table; the closed slot
            // is a valid index and takes part in the reads alone.
            if (chart == closed) continue;
            char name[255] = "x";
            EXPECT_FALSE(U_CHART_CACHE_bGetChartFilename(chart, name));
            EXPECT_EQ(U_CHART_CACHE_eGetChartFileType(chart), CHART_FILETYPE_UNKNOWN);
            EXPECT_EQ(U_CHART_CACHE_s32GetChartDevice(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_s32GetZV2ChartId(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_s32GetPSGChartId(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_s32GetPPChartId(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_s32GetAPChartId(chart), -1);
            EXPECT_EQ(U_CHART_CACHE_pComposeAerialPhotoName(chart, "P.JPG"), nullptr);
            // Closing an unknown number must do nothing. -1 arrives here as 4294967295, far above
            // the last slot.
            U_CHART_CACHE_vCloseChartFile((U32)chart);
        }
        // After all the failed reads and closes, the file that stayed open still reads.
        EXPECT_TRUE(bTouch(open, 0));
        expectConsistent();
    });
}

// The size is taken at the open: a file that shrank or grew since fails at its end, and a failed
// load gives its block back.
TEST_F(ChartCache, AFileThatChangedSizeOrReadShortFails) {
    const std::string path = file("A.ZV1", tessix_test::patternBytes(2, kBlock + 100));
    vRunAsTask(CHARTTASK, [&] {
        const S32 slot = openMmc(path);
        ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::patternBytes(2, kBlock + 50)));
        EXPECT_TRUE(bTouch(slot, 0));
        // The size noted at the open gives block 1 100 bytes, but the file now has only 50 there.
        // The whole block is refused, even though the byte asked for still exists.
        EXPECT_FALSE(bTouch(slot, kBlock));
        ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::patternBytes(2, kBlock + 150)));
        // Now the file has 150 bytes where 100 were noted. The failure above was not kept as a
        // block, so this read tries the file again and is refused again.
        EXPECT_FALSE(bTouch(slot, kBlock + 10));
        // A read at the end of the file loads the empty block there, and finds no byte in it.
        const S32 exact = openMmc(file("B.ZV1", tessix_test::patternBytes(3, kBlock)));
        s_loads = 0;
        EXPECT_FALSE(bTouch(exact, kBlock));
        EXPECT_EQ(s_loads.load(), 1u);
        // Block 0 of this file has not been read yet, so the next touch must load it and meets the
        // failure. The touch after that succeeds, which shows that a short load leaves no
        // half-filled block behind.
        s_failNext = true;
        EXPECT_FALSE(bTouch(exact, 0));
        expectConsistent();
        EXPECT_TRUE(bTouch(exact, 0));
        expectConsistent();
    });
}

// Bytes past the end of a short file are not served from what the block held before.
TEST_F(ChartCache, ABlockReusedForAShortFileHoldsNothingPastItsEnd) {
    const std::string big = sparse("BIG.ZV1", (off_t)U_CHART_CACHE_BLOCKS * kBlock);
    const std::string small = file("S.ZV1", {7});
    vRunAsTask(CHARTTASK, [&] {
        const S32 b = openMmc(big);
        // Fills the whole pool, so the one-byte file can only get a block that has held data of
        // the big one.
        for (U32 k = 0; k < U_CHART_CACHE_BLOCKS; k++) ASSERT_TRUE(bTouch(b, k * kBlock));
        const S32 s = openMmc(small);
        ReadOp r;
        r.chart = s;
        r.address = 0;
        ASSERT_TRUE(bRead(r));
        EXPECT_EQ(r.value, 7u);
        r.address = 1;
        EXPECT_FALSE(bRead(r));
    });
}

TEST_F(ChartCache, ReadingTypesOneAndFiveUseTheMemoryResidentAddressBlock) {
    const std::vector<U8> bytes = tessix_test::patternBytes(9, 3 * kBlock);
    const std::string path = file("A.ZV1", bytes);
    // Builds the expected value straight from the bytes written to the file, lowest byte first,
    // independent of the cache.
    auto le = [&](U32 at, U32 width) {
        U32 v = 0;
        for (U32 k = 0; k < width; k++) v |= (U32)bytes[at + k] << (8 * k);
        return v;
    };
    vRunAsTask(CHARTTASK, [&] {
        const S32 slot = openMmc(path);
        // Both ends belong to the block, so it holds 200 bytes: relative addresses 0 to 199.
        const ADDRESSBLOCK2 block = {kBlock - 100, kBlock + 99};  // across a block edge
        ASSERT_TRUE(U_CHART_CACHE_bLoadAddressBlock(slot, &block));
        // Served from memory: the file is not read again.
        U_CHART_CACHE_vSetReadFunction([](int, void*, size_t, off_t) -> ssize_t { return -1; });
        // Type 1 counts from the start of the copy and type 5 from the start of the file. Type 5
        // at kBlock lies 100 bytes into the copy, so after 2 bytes the address is 102 and the type
        // 1. The type 0 case fails although the copy holds that byte, because type 0 goes to the
        // file, which cannot be read here.
        struct Case {
            S32 type;
            U32 address, width;
            bool ok;
            U32 from, addressAfter;
            S32 typeAfter;
        } cases[] = {
            {1, 0, 4, true, kBlock - 100, 4, 1},
            {1, 196, 4, true, kBlock + 96, 200, 1},
            {5, kBlock, 2, true, kBlock, 102, 1},            // inside: switched to 1, made relative
            {5, kBlock + 99, 1, true, kBlock + 99, 200, 1},  // the last byte of the block
            {1, 198, 4, false, 0, 0, 0},                     // runs past the copy into the file
            {5, kBlock + 100, 1, false, 0, 0, 0},            // outside: the file
            {0, kBlock, 1, false, 0, 0, 0},
        };
        for (const Case& c : cases) {
            ReadOp r;
            r.chart = slot;
            r.address = c.address;
            r.readingType = c.type;
            r.width = c.width;
            ASSERT_EQ(bRead(r), c.ok) << c.type << " " << c.address;
            if (!c.ok) continue;
            EXPECT_EQ(r.value, le(c.from, c.width)) << c.type << " " << c.address;
            EXPECT_EQ(r.addressAfter, c.addressAfter);
            EXPECT_EQ(r.typeAfter, c.typeAfter);
        }
        // With the file readable, the part past the copy comes from the file at the same address.
        U_CHART_CACHE_vSetReadFunction(countingRead);
        ReadOp r;
        r.chart = slot;
        r.address = 198;
        r.readingType = 1;
        r.width = 4;
        ASSERT_TRUE(bRead(r));
        // Relative 198 is kBlock + 98 in the file. The value ends at kBlock + 101, two bytes past
        // the copy, and must still come out whole.
        EXPECT_EQ(r.value, le(kBlock + 98, 4));
        // Without a copy, reading type 1 is relative to address 0 and 5 reads the file.
        const ADDRESSBLOCK2 none = {0, 0};
        ASSERT_TRUE(U_CHART_CACHE_bLoadAddressBlock(slot, &none));
        r.address = 10;
        ASSERT_TRUE(bRead(r));
        EXPECT_EQ(r.value, le(10, 4));
        r.readingType = 5;
        ASSERT_TRUE(bRead(r));
        // With no copy there is nothing to switch to, so the type stays 5.
        EXPECT_EQ(r.typeAfter, 5);
        // Blocks that are not in the file, or of no open slot, are refused.
        const ADDRESSBLOCK2 beyond = {10, 3 * kBlock}, reversed = {20, 10};
        // The end is inclusive, so 3 * kBlock already names a byte past the last one of the file.
        EXPECT_FALSE(U_CHART_CACHE_bLoadAddressBlock(slot, &beyond));
        EXPECT_FALSE(U_CHART_CACHE_bLoadAddressBlock(slot, &reversed));
        EXPECT_FALSE(U_CHART_CACHE_bLoadAddressBlock(slot + 1, &block));
        EXPECT_FALSE(U_CHART_CACHE_bLoadAddressBlock(-1, &block));
        expectConsistent();
    });
}

// Every chart-reading task leaves through its own recovery point while the others read, and the
// reader gives the mutex up once.
TEST_F(ChartCache, EachChartReadingTaskHasItsOwnRecoveryPoint) {
    const std::string path = file("A.ZV1", tessix_test::patternBytes(4, 5 * kBlock));
    const S32 slot = openMmc(path);
    const TASK tasks[] = {CHARTTASK, CHARTINFOTASK, NAVTASK, VIEWTASK, HTMLTASK, CHART3DTASK, MENUTASK};
    // Counted from seven threads at once, hence atomic; the EXPECT is made once, after the scope
    // holding the runners has closed.
    std::atomic<int> wrong{0};
    {
        std::vector<std::unique_ptr<tessix_test::TaskRunner>> runners;
        for (TASK t : tasks) {
            runners.push_back(std::make_unique<tessix_test::TaskRunner>(t, [&, t] {
                for (U32 n = 0; n < 300; n++) {
                    ReadOp r;
                    // Every third read asks for slot 471, which is not open, so failures and
                    // successes alternate within each task while the others are reading.
                    r.chart = n % 3 == 0 ? 471 : slot;
                    // The range covers 6 blocks where the file has 5, so some reads of the open
                    // slot fail at its end too. The task number shifts the addresses so that the
                    // tasks don't read in step.
                    r.address = (n * 7919u + (U32)t * 131u) % (6 * kBlock);
                    r.width = 4;
                    const bool expected = r.chart == slot && r.address + 4 <= 5 * kBlock;
                    if (bRead(r) != expected) wrong++;
                }
            }));
        }
    }
    EXPECT_EQ(wrong.load(), 0);
    // The failing reader released only the level it took.
    std::atomic<int> step{0};
    // The task holds the mutex while its reader takes it a second time. If the failing read gave
    // up both levels, the test thread could lock the mutex at step 1. If it gave up none, the
    // mutex would still be taken at step 3.
    tessix_test::TaskRunner chart(CHARTTASK, [&] {
        pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
        EXPECT_FALSE(bTouch(471, 0));
        step = 1;
        while (step != 2) usleep(1000);
        pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
        EXPECT_FALSE(bTouch(471, 0));
        step = 3;
        while (step != 4) usleep(1000);
    });
    ASSERT_TRUE(tessix_test::eventually([&] { return step == 1; }));
    // Asked from another thread, because the holder itself could lock it again.
    EXPECT_EQ(pthread_mutex_trylock(&g_U_CHART_CACHE_mutex), EBUSY);
    step = 2;
    ASSERT_TRUE(tessix_test::eventually([&] { return step == 3; }));
    EXPECT_EQ(pthread_mutex_trylock(&g_U_CHART_CACHE_mutex), 0);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    // Lets the task out of its last wait; without it Join would not return.
    step = 4;
    chart.Join();
}

// Lives in the test's frame and is passed by pointer, so what vOuter wrote is still there after a
// failed read has left that function.
struct Nested {
    S32 slot;
    bool inner;
    bool afterInner;
};

// The read does not return here: control goes straight back to the bRunWithRecovery call in
// vOuter, which then gives FALSE.
void vInnerFails(void* p) {
    CHARTCONTEXT2 c = {static_cast<Nested*>(p)->slot + 1, 0, 0};  // a closed slot
    ch2_ReadByte(&c);
}

// Sets up a second recovery point inside the first, lets it fail and return, then fails itself.
// The second failure must end vOuter and make the test's own bRunWithRecovery return FALSE.
void vOuter(void* p) {
    Nested* n = static_cast<Nested*>(p);
    n->inner = U_CHART_CACHE_bRunWithRecovery(vInnerFails, p) != FALSE;
    n->afterInner = true;
    CHARTCONTEXT2 c = {n->slot + 1, 0, 0};
    ch2_ReadByte(&c);  // fails: must come back to this function's caller, not to the inner one
    // Runs only if the failed read came back, and the test would then see afterInner false.
    n->afterInner = false;
}

// A recovery point that returned is not jumped to again: the one before it is back in place.
TEST_F(ChartCache, AReturnedRecoveryPointGivesWayToThePreviousOne) {
    const S32 slot = openMmc(file("A.ZV1", {1, 2, 3}));
    vRunAsTask(CHARTTASK, [&] {
        // Both flags start as the opposite of what is expected, so the checks pass only if vOuter
        // really wrote them.
        Nested n = {slot, true, false};
        EXPECT_FALSE(U_CHART_CACHE_bRunWithRecovery(vOuter, &n));
        EXPECT_FALSE(n.inner);
        EXPECT_TRUE(n.afterInner);
    });
}

// A reader terminated while it runs no longer reads as its task; asking for its recovery point
// ends it rather than resetting the unit.
TEST_F(ChartCache, AReaderTerminatedBeforeItReadsEndsThere) {
    std::atomic<bool> running{false}, released{false}, after{false};
    tessix_test::TaskRunner chart(CHARTTASK, [&] {
        running = true;
        // Spins instead of sleeping, so the first call the thread makes after its termination is
        // the one for the recovery point.
        while (!released) {
        }
        U_CHART_CACHE_bRunWithRecovery([](void*) {}, nullptr);
        after = true;
    });
    ASSERT_TRUE(tessix_test::eventually([&] { return running.load(); }));
    // The order is fixed: the task is terminated while it spins, and only then released.
    EXPECT_EQ(L_TASK_Terminate(CHARTTASK), 0);
    released = true;
    chart.Abandon();
    // Waits for the thread to be gone before after is read. The lambda also refers to locals of
    // this test, so it must not outlive them.
    EXPECT_TRUE(tessix_test::eventually([] { return L_TASK_u32Threads() == 0; }));
    EXPECT_FALSE(after.load());
}

class ChartCacheFatal : public ChartCache {
protected:
    void SetUp() override {
        // In this style the death test runs the program anew for the child instead of just
        // forking, which suits a process that has threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ChartCache::SetUp();
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
    }
    TempDir m_data;
};

// Slot 3 is not open, so the read fails. The task is none of the seven chart-reading ones and has
// no recovery point to go to, so the unit ends with exit code 10.
TEST_F(ChartCacheFatal, AFailedReadOfAnotherTaskIsAFatalError) {
    EXPECT_EXIT(vRunAsTask(tessix_test::kTestTasks[0],
                           [] {
                               CHARTCONTEXT2 c = {3, 0, 0};
                               ch2_ReadByte(&c);
                           }),
                ::testing::ExitedWithCode(10), "");
    // The text is matched word for word, so a change to the unit's message has to be made here
    // too.
    EXPECT_NE(tessix_test::readFile(m_data.file("FATAL.LOG"))
                  .find("error: Unknown task requested jump buffer. in u_chart_cache at 1035"),
              std::string::npos);
}

TEST_F(ChartCacheFatal, AFailedReadOutsideEveryRecoveryPointIsAFatalError) {
    // CHARTTASK may have a recovery point, but the reader is called directly, not under
    // bRunWithRecovery, so none is in place when the read fails.
    EXPECT_EXIT(vRunAsTask(CHARTTASK,
                           [] {
                               CHARTCONTEXT2 c = {3, 0, 0};
                               ch2_ReadByte(&c);
                           }),
                ::testing::ExitedWithCode(10), "");
    EXPECT_NE(tessix_test::readFile(m_data.file("FATAL.LOG")).find("outside a recovery point"),
              std::string::npos);
}

// Memory cursors: signed and unsigned little-endian values, each advancing by its size.
TEST(ChartMemoryReaders, ReadLittleEndianValuesAndAdvance) {
    // In order: FE FF is -2, 80 is -128, 00 80 00 00 is 32768 as an unsigned value, and four times
    // FF is -1. Together they take 2 + 1 + 4 + 4 = 11 bytes.
    UCHAR bytes[] = {0xFE, 0xFF, 0x80, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    UCHAR* p = bytes;
    EXPECT_EQ(ch_ReadWordCache(&p), -2);
    EXPECT_EQ(ch_ReadByteCache(&p), -128);
    EXPECT_EQ(ch_GetChUDblWordCache(&p), 32768u);
    EXPECT_EQ(ch_GetChSDblWordCache(&p), -1);
    EXPECT_EQ(p, bytes + 11);
    // The highest bit of each value is clear here, so the signed readers must leave them positive.
    UCHAR positive[] = {0x34, 0x7F, 0x7F};
    p = positive;
    EXPECT_EQ(ch_ReadWordCache(&p), 0x7F34);
    EXPECT_EQ(ch_ReadByteCache(&p), 127);
}

bool isNoValue(double d) {
    return CH_bIsNoValue(d);
}

// Values are kept from 2^-31 up to just below 2^32; zeros and subnormals read as 0, and the rest
// gets the missing mark. For example 00 00 C0 BF has the sign set, exponent 127 and half a
// mantissa, which gives -1.5.
TEST(ChartMemoryReaders, FloatsDecodeWithTheMissingMark) {
    struct Case {
        U8 b[4];
        double value;
        bool none;
    } cases[] = {
        {{0x00, 0x00, 0x80, 0x3F}, 1.0, false},
        {{0x00, 0x00, 0xC0, 0xBF}, -1.5, false},
        {{0x00, 0x00, 0x00, 0x00}, 0.0, false},
        {{0x00, 0x00, 0x00, 0x80}, 0.0, false},  // -0 reads +0
        {{0x01, 0x00, 0x00, 0x00}, 0.0, false},  // subnormal
        {{0x00, 0x00, 0x00, 0x4F}, 2147483648.0, false},
        {{0xFF, 0xFF, 0x7F, 0x4F}, 4294967040.0, false},           // the largest below 2^32
        {{0x00, 0x00, 0x00, 0x30}, 4.656612873077393e-10, false},  // 2^-31
        {{0x00, 0x00, 0x80, 0x4F}, 0, true},                       // 2^32
        {{0x00, 0x00, 0x80, 0x7F}, 0, true},                       // infinity
        {{0x00, 0x00, 0xC0, 0x7F}, 0, true},                       // NaN
        {{0xFF, 0xFF, 0xFF, 0x2F}, 0, true},                       // just below 2^-31
    };
    for (const Case& c : cases) {
        UCHAR bytes[4];
        memcpy(bytes, c.b, 4);
        UCHAR* p = bytes;
        const double d = ch_ReadFloatCache(&p);
        // The cursor moves on by 4 for missing values as well, so the field after one is still
        // read from the right place.
        EXPECT_EQ(p, bytes + 4);
        if (c.none) {
            EXPECT_TRUE(isNoValue(d)) << std::hex << (int)c.b[3] << (int)c.b[2];
        } else {
            EXPECT_EQ(d, c.value);
            // -0.0 compares equal to 0.0, so the check above would let it through; the sign has to
            // be looked at separately.
            EXPECT_FALSE(std::signbit(d) && d == 0.0);
        }
    }
}

// Python's struct module decodes the same bytes as little-endian singles; for every exponent the
// decoder keeps (|e| <= 31) the values agree exactly, and every other exponent but 0 is missing.
TEST(ChartMemoryReaders, FloatsAgreeWithPythonWhereTheyAreKept) {
    if (system("python3 -c 'import struct' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 missing";
    TempDir dir;
    std::vector<U8> bytes;
    std::mt19937 random(9107);
    // 256 exponents with 6 numbers each give 1536 floats.
    for (U32 e = 0; e < 256; e++) {
        for (int n = 0; n < 6; n++) {
            // The first number of each exponent is its smallest and the second has all mantissa
            // bits set, so both ends of each range are covered; the other four are random. Odd n
            // sets the sign.
            const U32 m = n == 0 ? 0 : n == 1 ? 0x7FFFFF : random() & 0x7FFFFF;
            const U32 bits = (U32)(n % 2) << 31 | e << 23 | m;
            for (int k = 0; k < 4; k++) bytes.push_back((U8)(bits >> (8 * k)));
        }
    }
    ASSERT_TRUE(tessix_test::writeBytes(dir.file("f.bin"), bytes));
    const std::string out = dir.file("f.txt");
    const std::string cmd =
        "python3 -c \"import struct,sys\nd=open(sys.argv[1],'rb').read()\n"
        "print('\\n'.join(repr(struct.unpack('<f',d[i:i+4])[0]) for i in range(0,len(d),4)))\" " +
        dir.file("f.bin") + " > " + out;
    ASSERT_EQ(system(cmd.c_str()), 0);
    const std::string text = tessix_test::readFile(out);
    size_t at = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        // Python prints enough digits for strtod to get the same double back, so the comparison
        // can be exact.
        const double python = strtod(text.substr(at, end - at).c_str(), nullptr);
        at = end + 1;
        UCHAR* p = &bytes[i];
        const double ours = ch_ReadFloatCache(&p);
        // The exponent straddles two bytes: 7 bits in the last and 1 in the one before. For 1.0
        // these are 0x3F and 0x80, giving 126 | 1 = 127.
        const int e = ((bytes[i + 3] & 0x7F) << 1) | (bytes[i + 2] >> 7);
        // Exponent 0 covers zeros and subnormals, where Python may give a tiny value but the
        // decoder gives 0. Exponents 96 to 158 are kept, and 159, which starts at 2^32, is the
        // first one missing above them.
        if (e == 0)
            EXPECT_EQ(ours, 0.0);
        else if (abs(e - 127) <= 31)
            EXPECT_EQ(ours, python) << "exponent " << e;
        else
            EXPECT_TRUE(isNoValue(ours)) << "exponent " << e;
    }
}

}  // namespace
