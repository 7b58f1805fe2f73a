#include "runtime/fs.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

using tessix_test::TempDir;

void makeFile(const std::string& path, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < size; i++) fputc('a' + (int)(i % 26), f);
    fclose(f);
}

std::atomic<U32> s_flushes{0};
void countFlush() {
    s_flushes++;
}
void noFlush() {}

// Flushes are counted, never done: no test flushes the machine's file systems.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        s_flushes = 0;
        FS_vSetFlushFunction(countFlush);
    }
    // The sync thread outlives the test: it must not flush the machine's file systems either.
    void TearDown() override { FS_vSetFlushFunction(noFlush); }
    TempDir m_dir;
};

TEST_F(FileSystem, ListingGivesEntriesWithAttributesAndSizes) {
    makeFile(m_dir.file("one.txt"), 10);
    makeFile(m_dir.file("two.bin"), 0);
    ASSERT_EQ(mkdir(m_dir.file("sub").c_str(), 0755), 0);
    // An entry that cannot be examined is passed over, not the end of the listing.
    ASSERT_EQ(symlink("/nonexistent/target", m_dir.file("dangling").c_str()), 0);

    FS_DIR* d = FS_OpenDir(m_dir.path().c_str());
    ASSERT_NE(d, nullptr);
    std::map<std::string, std::pair<U8, U32>> seen;
    for (int pass = 0; pass < 2; pass++) {
        seen.clear();
        while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
            char name[256];
            FS_DirEnt2Name(e, name);
            U8 attr = 99;
            FS_DirEnt2Attr(e, &attr);
            EXPECT_EQ(std::string((const char*)e->full_name), m_dir.path() + "/" + name);
            seen[name] = {attr, FS_DirEnt2Size(e)};
        }
        EXPECT_EQ(FS_ReadDir(d), nullptr);
        FS_RewindDir(d);
    }
    FS_CloseDir(d);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen["one.txt"], std::make_pair(FS_ATTR_FILE, 10u));
    EXPECT_EQ(seen["two.bin"], std::make_pair(FS_ATTR_FILE, 0u));
    EXPECT_EQ(seen["sub"].first, FS_ATTR_DIRECTORY);
}

TEST_F(FileSystem, MissingThingsAreReportedAsNone) {
    EXPECT_EQ(FS_OpenDir(m_dir.file("missing").c_str()), nullptr);
    EXPECT_EQ(FS_ReadDir(nullptr), nullptr);
    FS_CloseDir(nullptr);
    EXPECT_EQ(FS_GetFileAttributes(m_dir.file("missing").c_str()), FS_ATTR_NONE);
    EXPECT_EQ(FS_GetFileAttributes(m_dir.path().c_str()), FS_ATTR_DIRECTORY);
    makeFile(m_dir.file("f"), 1);
    EXPECT_EQ(FS_GetFileAttributes(m_dir.file("f").c_str()), FS_ATTR_FILE);
}

TEST_F(FileSystem, SizeAndEndOfFileKeepThePosition) {
    makeFile(m_dir.file("f"), 20);
    FILE* f = fopen(m_dir.file("f").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fseek(f, 10, SEEK_SET);
    EXPECT_EQ(FS_GetFileSize(f), 20u);
    EXPECT_EQ(ftell(f), 10);
    fseek(f, 19, SEEK_SET);
    EXPECT_EQ(LS_feof(f), 0);
    EXPECT_EQ(ftell(f), 19);
    EXPECT_EQ(fgetc(f), 't');
    EXPECT_EQ(LS_feof(f), 1);
    fclose(f);
}

TEST_F(FileSystem, RemoveReportsTheRealResult) {
    makeFile(m_dir.file("f"), 1);
    EXPECT_EQ(FS_Remove(m_dir.file("f").c_str()), 0);
    EXPECT_NE(access(m_dir.file("f").c_str(), F_OK), 0);
    EXPECT_EQ(FS_Remove(m_dir.file("f").c_str()), -1);
    EXPECT_EQ(s_flushes, 2u);
}

TEST_F(FileSystem, BurstOfClosesCostsOneFlush) {
    U32 before = LS_u32FlushCount();
    // Before the thread runs, so that a request left by closes of earlier tests in this process
    // merges with these instead of being flushed on its own meanwhile.
    for (int i = 0; i < 3; i++) {
        FILE* f = fopen(m_dir.file("f" + std::to_string(i)).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(LS_fclose(f), 0);
    }
    ASSERT_EQ(s_flushes, 0u);
    LS_sync_vInit();
    LS_sync_vInit();  // one thread only
    for (int waited = 0; waited < 10000 && LS_u32FlushCount() == before; waited += 50)
        tessix_test::sleepMs(50);
    // The thread rests five seconds after a flush; nothing else asked for one.
    tessix_test::sleepMs(1500);
    EXPECT_EQ(LS_u32FlushCount(), before + 1);
    EXPECT_EQ(s_flushes, 1u);
}

TEST_F(FileSystem, UnusedLibraryHooks) {
    EXPECT_EQ(FS__MMC_Init(), -1);
    EXPECT_EQ(FS__MMC_CheckStatus(), -1);
    EXPECT_EQ(FS_X_OS_Init(), 0);
    FS_X_OS_Lock();
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_FS_FOP), (S32)MAINTHREAD);
    FS_X_OS_Unlock();
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_FS_FOP), 0);
}

}  // namespace
