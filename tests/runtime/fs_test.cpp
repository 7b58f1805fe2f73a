#include "runtime/fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "fixtures/hostile_cards.h"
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

// A card as the PC stand-in mounts it (its root a link to the card's folder) holding entries
// that point elsewhere or never end; the unit's data folder and a folder outside, which nothing
// done on the card may change.
class CardFiles : public FileSystem {
protected:
    void SetUp() override {
        FileSystem::SetUp();
        setenv("TESSIX_ROOT", m_dir.path().c_str(), 1);
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.file("dev/mmcblk0/SUB"));
        fs::create_directories(m_dir.file("mnt"));
        ASSERT_EQ(symlink(m_dir.file("dev/mmcblk0").c_str(), m_dir.file("mnt/mmc0").c_str()), 0);
        fs::create_directories(m_data.file("wpts"));
        ASSERT_TRUE(tessix_test::writeFile(m_data.file("wpts/3"), "waypoint"));
        ASSERT_TRUE(tessix_test::writeFile(m_outside.file("x"), "outside"));
        ASSERT_TRUE(tessix_test::writeFile(card("good.txt"), "good"));
        ASSERT_TRUE(tessix_test::writeFile(card("SUB/x"), "sub"));
        ASSERT_EQ(symlink("SUB", card("LINKDIR").c_str()), 0);
        for (tessix_test::Hostile k : tessix_test::allHostile())
            ASSERT_TRUE(tessix_test::makeHostile(card(name(k)), k, m_data.path(), m_outside.path()));
        m_before = tessix_test::treeOf(m_data.path());
        m_outsideBefore = tessix_test::treeOf(m_outside.path());
    }
    void TearDown() override {
        EXPECT_EQ(tessix_test::treeOf(m_data.path()), m_before);
        EXPECT_EQ(tessix_test::treeOf(m_outside.path()), m_outsideBefore);
        FS_vForgetCardRefusals(m_dir.path().c_str());
        unsetenv("TESSIX_ROOT");
        FileSystem::TearDown();
    }
    static std::string name(tessix_test::Hostile k) { return "h" + std::to_string((int)k); }
    std::string card(const std::string& rel) const { return m_dir.file("mnt/mmc0/" + rel); }
    TempDir m_data, m_outside;
    std::map<std::string, std::string> m_before, m_outsideBefore;
};

TEST_F(CardFiles, OnlyRegularFilesOfTheCardWithinTheirBoundOpen) {
    using tessix_test::Hostile;
    const struct {
        std::string rel;
        const char* reason;  // null: opens
    } cases[] = {
        {"good.txt", nullptr},
        {"SUB/x", nullptr},
        {"./SUB//x", nullptr},
        {name(Hostile::kLinkToData) + "/wpts/3", "its folder h0 is a link"},
        {name(Hostile::kLinkToOutside) + "/x", "its folder h1 is a link"},
        {name(Hostile::kLinkToZero), "a link"},
        {name(Hostile::kFifo), "a FIFO"},
        {name(Hostile::kHuge), "of 8589934592 bytes, more than its kind's 16777216"},
        {"LINKDIR/x", "its folder LINKDIR is a link"},
        {"SUB/../good.txt", "\"..\" in its path"},
        {"SUB", "a folder"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        const int fd = FS_nOpenCardFile(card(c.rel).c_str(), FS_CARD_LIST_BYTES);
        FILE* f = FS_pOpenCardFile(card(c.rel).c_str(), FS_CARD_LIST_BYTES);
        const std::string log = ::testing::internal::GetCapturedStdout();
        if (!c.reason) {
            EXPECT_GE(fd, 0) << c.rel;
            EXPECT_NE(f, nullptr) << c.rel;
            EXPECT_EQ(log, "") << c.rel;
        } else {
            EXPECT_LT(fd, 0) << c.rel;
            EXPECT_EQ(f, nullptr) << c.rel;
            // Named once, with the reason, for the two opens.
            const std::string line = "card file " + card(c.rel) + " refused: " + c.reason;
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_EQ(log.find("refused", log.find(line) + line.size()), std::string::npos) << log;
        }
        if (fd >= 0) close(fd);
        if (f) fclose(f);
    }
    // Doubled slashes name the same card path, walked the same way.
    EXPECT_LT(
        FS_nOpenCardFile((m_dir.path() + "//mnt//mmc0//" + name(Hostile::kLinkToData) + "//wpts/3").c_str(),
                         FS_CARD_LIST_BYTES),
        0);
    const int upper = FS_nOpenCardFile((m_dir.path() + "//mnt//mmc0//sub//X").c_str(), FS_CARD_LIST_BYTES);
    EXPECT_GE(upper, 0) << "names in any letter case, as on the card's FAT";
    if (upper >= 0) close(upper);
    // A missing file is no refusal; a card put in again is reported afresh.
    ::testing::internal::CaptureStdout();
    errno = 0;
    EXPECT_LT(FS_nOpenCardFile(card("missing").c_str(), FS_CARD_LIST_BYTES), 0);
    EXPECT_EQ(errno, ENOENT);
    FS_vForgetCardRefusals(m_dir.file("mnt/mmc0").c_str());
    EXPECT_LT(FS_nOpenCardFile(card(name(Hostile::kFifo)).c_str(), FS_CARD_LIST_BYTES), 0);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
    EXPECT_NE(log.find(name(Hostile::kFifo) + " refused: a FIFO"), std::string::npos) << log;
    // The huge file opens where its kind allows as much.
    const int big = FS_nOpenCardFile(card(name(Hostile::kHuge)).c_str(), 8ull << 30);
    EXPECT_GE(big, 0);
    if (big >= 0) close(big);
}

TEST_F(CardFiles, WritesRenamesAndRemovesStayOnTheCard) {
    using tessix_test::Hostile;
    for (Hostile k : tessix_test::allHostile()) {
        const std::string h = card(name(k));
        SCOPED_TRACE(tessix_test::hostileName(k));
        // The huge file is the card's own, to be written over like any.
        if (k != Hostile::kHuge) {
            EXPECT_LT(FS_nCreateRegularAt(AT_FDCWD, h.c_str()), 0);
        }
        EXPECT_LT(FS_nCreateRegularAt(AT_FDCWD, (h + "/wpts/3").c_str()), 0);
        EXPECT_LT(FS_nCreateRegularAt(AT_FDCWD, (h + "/new").c_str()), 0);
        EXPECT_LT(FS_nOpenRegularForWritingAt(AT_FDCWD, (h + "/x").c_str(), O_WRONLY | O_APPEND, 0644), 0);
        EXPECT_LT(FS_nMakeFolderAt(AT_FDCWD, h.c_str()), 0);
        EXPECT_LT(FS_nMakeFolderAt(AT_FDCWD, (h + "/wpts").c_str()), 0);
        EXPECT_LT(FS_nOpenFolderAt(AT_FDCWD, h.c_str()), 0);
        EXPECT_NE(FS_nRenameAt(AT_FDCWD, card("good.txt").c_str(), AT_FDCWD, (h + "/moved").c_str()), 0);
        EXPECT_NE(FS_nRemoveAt(AT_FDCWD, (h + "/wpts/3").c_str()), 0);
        EXPECT_NE(FS_nRemoveAt(AT_FDCWD, (h + "/x").c_str()), 0);
    }
    // What is the card's is written, made, renamed and removed.
    const int fd = FS_nCreateRegularAt(AT_FDCWD, card("SUB/new").c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "n", 1), 1);
    close(fd);
    const int folder = FS_nMakeFolderAt(AT_FDCWD, card("RECORD").c_str());
    EXPECT_GE(folder, 0);
    if (folder >= 0) close(folder);
    EXPECT_EQ(FS_nRenameAt(AT_FDCWD, card("SUB/new").c_str(), AT_FDCWD, card("RECORD/new").c_str()), 0);
    EXPECT_EQ(tessix_test::readFile(m_dir.file("dev/mmcblk0/RECORD/new")), "n");
    EXPECT_EQ(FS_nRemoveAt(AT_FDCWD, card("RECORD/new").c_str()), 0);
    // A link of the card is removed as a link: its target stays.
    EXPECT_EQ(FS_nRemoveAt(AT_FDCWD, card(name(Hostile::kLinkToData)).c_str()), 0);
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
