// The card task's card check, the folder choice, volumes, remount jobs, the message texts and the
// owner profile, on cards that are folders under a test root.

#include "storage/t_mmc.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "fixtures/hostile_cards.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_sd.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/model.h"
#include "runtime/system_state.h"

using namespace tessix_test;

// Drives the card module against two temporary folders, one standing for the unit's root and one
// for its working folder. A card is a directory under dev, so inserting, locking or swapping one
// is a create, chmod or rename, and its mounted path lies under mnt. Most tests set the card flags
// by hand and call one function; the card check tests let T_MMC_vCheckCards work the flags out
// from the folder. Free space, program runs and unmounts go through replaceable hooks that the
// fixture clears again. The cases of a table share the module's state, so each loop resets what
// the case before it left.
TESSIX_PROCESS_PER_TEST(CardCheckTest);

namespace {

// The last flag is derived, not passed: a vendor card that is not writable counts as
// vendor-protected only when the hardware lock is not the cause. So flags(1, 0, true) sets
// bZadavezorWP, while the same call with hwwp true leaves it clear.
CARD_FLAGS flags(bool present, bool writable, bool vendor = false, bool asked = false, bool hwwp = false) {
    CARD_FLAGS f = {};
    f.bCardPresent = present;
    f.bWriteEnabled = writable;
    f.bCardZadavezor = vendor;
    f.bQuestionAsked = asked;
    f.bHardwareWP = hwwp;
    f.bZadavezorWP = vendor && !writable && !hwwp;
    return f;
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        // Set before any card call, so that the dev and mnt paths the tests build from root are
        // the ones the driver works on.
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        mkdir(root.file("dev").c_str(), 0755);
        mkdir(root.file("mnt").c_str(), 0755);
        // The flags, the chart slot and the hooks live in the module, not in the fixture, so a
        // value from an earlier test in the same process would carry over. For the chart slot, -1
        // stands for neither slot.
        for (int s = 0; s < 2; s++) T_MMC_vSetCardFlags(s, CARD_FLAGS{});
        T_MMC_vSetTressetDevice(-1);
        T_MMC_vSetVolumeReader(nullptr);
    }
    // Both slots are unmounted while TESSIX_ROOT still names this test's root. The temporary
    // folders are members, so they are deleted only after this has run.
    void TearDown() override {
        DD_SD_vUmount(0);
        DD_SD_vUmount(1);
        T_MMC_vSetVolumeReader(nullptr);
        T_MMC_vSetRemountOps(nullptr);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // The card folder of a slot, as the driver finds it off the unit.
    std::string card(int slot) const { return root.file(slot == 0 ? "dev/mmcblk0" : "dev/mmcblk2"); }
    std::string mounted(int slot) const { return root.file(slot == 0 ? "mnt/mmc0" : "mnt/mmc1"); }
    // A locked card is a folder of mode 0555, which the card check reports as hardware write
    // protection. Calling this on a card already there keeps its contents.
    void insert(int slot, bool locked = false) {
        std::filesystem::create_directories(card(slot));
        if (locked) chmod(card(slot).c_str(), 0555);
    }
    // Write permission comes back first, since an ordinary user cannot delete entries from a 0555
    // folder. With no card in the slot both calls do nothing, so a test may begin with it.
    void remove(int slot) {
        chmod(card(slot).c_str(), 0755);
        std::filesystem::remove_all(card(slot));
    }
    // The value starts as FALSE, so a fetch that writes nothing reads as no card.
    bool csd(int slot) {
        BOOLEAN v = FALSE;
        H_DATABASE_bFetchBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), &v);
        return v;
    }
    TempDir root, data;
};

// ---- Folder choice and volumes ----------------------------------------------------------------

U64 s_freeBlocks[2];
// Picks the slot from the path: one containing "mmc1" gets the second count and any other path the
// first. Just the total and f_bfree are filled in, so code that read f_bavail would see a full
// card.
int fakeStatvfs(const char* path, struct statvfs* vs) {
    memset(vs, 0, sizeof *vs);
    vs->f_bsize = 4096;
    vs->f_blocks = 1000000;
    vs->f_bfree = strstr(path, "mmc1") ? s_freeBlocks[1] : s_freeBlocks[0];
    return 0;
}

// Each case lays out both cards, sets flags and free blocks, and compares the folder returned.
// Together they fix the order of choice: a folder already on an eligible card wins over making a
// new one, and slot 0 is tried before slot 1 when one must be made.
TEST_F(CardTest, FolderChoice) {
    const char* const snapshots[] = {"SNAPSHOT", "IMAGES", nullptr};
    // Sizes in bytes, one for each name, with a closing 0. In the fake volume's 4096-byte blocks
    // they round up to 282 and 12, together 294. The cases hold the limit there: 294 free blocks
    // are refused and 295 accepted.
    const U32 sizes[] = {1152480, 48032, 0};
    struct Case {
        const char* what;
        CARD_FLAGS f0, f1;
        const char* existing0;  // folder already on the card, or none
        const char* existing1;
        // The slot set here is skipped even when its card is writable and has room.
        S32 tresset;
        U64 free0, free1;
        const char* want;  // "mmc0/SNAPSHOT", or none
    } cases[] = {
        {"slot 1 holds the folder", flags(1, 1), flags(1, 1), nullptr, "SNAPSHOT", -1, 1000, 1000,
         "mmc1/SNAPSHOT"},
        {"second name found", flags(1, 1), flags(1, 1), "IMAGES", nullptr, -1, 1000, 1000, "mmc0/IMAGES"},
        {"none: made on slot 0", flags(1, 1), flags(1, 1), nullptr, nullptr, -1, 1000, 1000, "mmc0/SNAPSHOT"},
        {"295 free blocks suffice", flags(1, 1), flags(0, 0), nullptr, nullptr, -1, 295, 0, "mmc0/SNAPSHOT"},
        {"294 do not", flags(1, 1), flags(0, 0), nullptr, nullptr, -1, 294, 0, nullptr},
        {"294 on slot 0, slot 1 takes it", flags(1, 1), flags(1, 1), nullptr, nullptr, -1, 294, 295,
         "mmc1/SNAPSHOT"},
        {"custom-chart slot passed over", flags(1, 1), flags(1, 1), nullptr, nullptr, 0, 1000, 1000,
         "mmc1/SNAPSHOT"},
        {"custom-chart slot 1", flags(1, 1), flags(1, 1), nullptr, nullptr, 1, 1000, 1000, "mmc0/SNAPSHOT"},
        {"locked card", flags(1, 0, false, false, true), flags(0, 0), nullptr, nullptr, -1, 1000, 0, nullptr},
        {"vendor card before ordinary", flags(1, 0, true), flags(1, 1), "SNAPSHOT", nullptr, -1, 1000, 1000,
         "mmc1/SNAPSHOT"},
        {"lone vendor card released", flags(1, 0, true), flags(0, 0), nullptr, nullptr, -1, 1000, 0,
         "mmc0/SNAPSHOT"},
        {"lone settled vendor card", flags(1, 0, true, true), flags(0, 0), nullptr, nullptr, -1, 1000, 0,
         nullptr},
        {"no card", flags(0, 0), flags(0, 0), nullptr, nullptr, -1, 1000, 1000, nullptr},
    };
    insert(0);
    insert(1);
    // Mounted once for the whole table. The loop then empties and recreates the card folders at
    // the same paths instead of mounting again.
    ASSERT_TRUE(DD_SD_bInitCard(0));
    ASSERT_TRUE(DD_SD_bInitCard(1));
    T_MMC_vSetVolumeReader(fakeStatvfs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 2; s++) {
            std::filesystem::remove_all(card(s));
            std::filesystem::create_directories(card(s));
            // Made straight on the card, before the call, so the choice has to find it through the
            // mounted path.
            const char* e = s == 0 ? c.existing0 : c.existing1;
            if (e) mkdir((card(s) + "/" + e).c_str(), 0755);
        }
        T_MMC_vSetCardFlags(0, c.f0);
        T_MMC_vSetCardFlags(1, c.f1);
        T_MMC_vSetTressetDevice(c.tresset);
        s_freeBlocks[0] = c.free0;
        s_freeBlocks[1] = c.free1;
        // Set to BUSY so that the SUCCESS checked below must have been written by the call. It is
        // expected even where no folder is returned.
        T_MMC_vSetSaveStatus(BUSY);
        char* got = T_MMC_pcDeviceMakeDirectory(snapshots, sizes);
        EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
        if (!c.want) {
            EXPECT_EQ(got, nullptr);
        } else {
            // Must stop the test here, because building a std::string from a null pointer is
            // undefined.
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(std::string(got), root.file(std::string("mnt/") + c.want));
            struct stat st;
            EXPECT_EQ(stat(got, &st), 0);
            // The returned path is allocated, and the caller has to give it back to H_MEMORY.
            H_MEMORY_vFree(got);
        }
    }
    // The released vendor card is written from now on.
    T_MMC_vSetCardFlags(0, flags(1, 0, true));
    // With slot 1 empty the vendor card in slot 0 stands alone, the one arrangement in the table
    // where a vendor card is released. The release sets bQuestionAsked and makes the slot
    // writable; a card that already had the flag set and was still write-disabled is refused.
    T_MMC_vSetCardFlags(1, flags(0, 0));
    H_MEMORY_vFree(T_MMC_pcDeviceMakeDirectory(snapshots, nullptr));
    EXPECT_TRUE(T_MMC_bIsCardWriteable(0));
    EXPECT_TRUE(T_MMC_sCardFlags(0).bQuestionAsked);
    // An index below the first slot answers FALSE.
    EXPECT_FALSE(T_MMC_bIsCardWriteable(-1));
}

// 2^20 blocks of 32768 bytes are 2^35 bytes, which no 32-bit byte count can hold. The free blocks
// are three quarters of that, 24 GiB.
int bigStatvfs(const char*, struct statvfs* vs) {
    memset(vs, 0, sizeof *vs);
    vs->f_bsize = 32768;
    vs->f_blocks = 1u << 20;  // 32 GiB
    vs->f_bfree = 3u << 18;
    return 0;
}

// Kilobytes must be worked out without passing through a 32-bit byte count: 2^20 blocks of 32 KB
// give 32 << 20 KB, which fits, while the bytes would wrap to 0.
TEST_F(CardTest, VolumeSizesInKilobytes) {
    T_MMC_vSetVolumeReader(bigStatvfs);
    VOL_INFO v;
    ASSERT_TRUE(T_MMC_bGetVolumeInfoFromDeviceIndex(0, &v));
    EXPECT_EQ(v.u32BytesPerBlock, 32768u);
    EXPECT_EQ(v.u32TotalKB, 32u << 20) << "above 4 GiB the bytes overflow 32 bits";
    EXPECT_EQ(v.u32FreeKB, 24u << 20);
    // The raw form leaves the total as a block count, 1 << 20, although the field is named for
    // kilobytes.
    ASSERT_TRUE(T_MMC_bGetRawVolumeInfoFromDeviceName("/x", &v));
    EXPECT_EQ(v.u32TotalKB, 1u << 20);
    T_MMC_vSetVolumeReader(nullptr);
    // With the fake gone, a path that does not exist fails. The total still held 1 << 20 from the
    // call above, so reading 0 shows that a failed call clears it.
    EXPECT_FALSE(T_MMC_bGetVolumeInfoFromDeviceName(root.file("none").c_str(), &v));
    EXPECT_EQ(v.u32TotalKB, 0u);
    // Slots are 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(T_MMC_bGetVolumeInfoFromDeviceIndex(2, &v));
}

// ---- Remount jobs -----------------------------------------------------------------------------

struct Recorder {
    // One entry for each program run, holding its whole argument list, in the order of the runs.
    std::vector<std::vector<std::string>> runs;
    int unmountErrors = 0;  // EBUSY answers before success; -1 always
    int unmounts = 0;
    int children = 0;
    bool childStarts = true;
} s_rec;

// Copies the strings of the null-terminated list, as the caller's array need not outlive the call,
// and reports success without running anything.
int recRun(const char* const* argv) {
    std::vector<std::string> a;
    for (const char* const* p = argv; *p; p++) a.push_back(*p);
    s_rec.runs.push_back(a);
    return 0;
}
// Counts the request but never runs the function handed over, so no map update work happens here.
// A result of -1 plays a child that could not be started.
int recChild(int (*)(void*), void*) {
    s_rec.children++;
    return s_rec.childStarts ? 0 : -1;
}
// Counts the call before testing it, so with unmountErrors at 2 the calls 1 and 2 answer EBUSY and
// the third succeeds. A negative value never succeeds, which leaves it to the caller to stop
// trying.
int recUnmount(const char*) {
    s_rec.unmounts++;
    if (s_rec.unmountErrors < 0 || s_rec.unmounts <= s_rec.unmountErrors) {
        errno = EBUSY;
        return -1;
    }
    return 0;
}
// Returns at once, so the waits between unmount attempts cost the tests no time.
void recSleep(U32) {}
const MMC_REMOUNT_OPS kRecOps = {recRun, recChild, recUnmount, recSleep};

// Checks the order of a remount job through the recorder: a bad file name is refused before any
// program runs or the card is unmounted, and otherwise the slot ends up handed back even when the
// unmount stays busy or the child does not start.
TEST_F(CardTest, RemountJobs) {
    T_MMC_vSetRemountOps(&kRecOps);
    insert(0);
    struct Case {
        const char* what;
        const char* file;
        BOOLEAN update;
        bool mapUpdate, childStarts;
        int unmountErrors;
        // Only the program and its options, up to the "--" that keeps a file name from being read
        // as an option. The source path is expected right after them.
        std::vector<std::string> firstRun;  // none for no program run
        int unmounts;
        // The plain copy leaves slot 0 as the chart slot; the other jobs leave it at the -1 set
        // before the run.
        S32 tresset;
    } cases[] = {
        {"phone copy", "pic/a.png", FALSE, false, true, 0, {"/bin/cp", "-R", "--"}, 1, 0},
        {"phone update", "up.BIN", TRUE, false, true, 0, {"/bin/mv", "--"}, 1, -1},
        {"a way out refused", "../etc", FALSE, false, true, 0, {}, 0, -1},
        {"an option refused", "-rf", FALSE, false, true, 0, {}, 0, -1},
        {"busy five times", "x", TRUE, false, true, -1, {"/bin/mv", "--"}, 5, -1},
        {"map update", nullptr, FALSE, true, true, 2, {}, 3, -1},
        {"map child fails: card given back", nullptr, FALSE, true, false, 0, {}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_rec = Recorder();
        s_rec.unmountErrors = c.unmountErrors;
        s_rec.childStarts = c.childStarts;
        T_MMC_vSetTressetDevice(-1);
        // Repeated for each case, because the job before it unmounted the slot.
        ASSERT_TRUE(DD_SD_bInitCard(0));
        T_MMC_vSetCardFlags(0, flags(1, 1));
        // The answer is FALSE in both map cases, whether the child starts or not, so success has
        // to be judged from the recorder.
        if (c.mapUpdate)
            EXPECT_FALSE(T_MMC_bRemountForMapUpdate(0));
        else
            T_MMC_vRemountForBT("/data/", c.file, 0, c.update);
        EXPECT_FALSE(T_MMC_bCardUnmounted(0)) << "the slot is handed back";
        EXPECT_EQ(s_rec.unmounts, c.unmounts);
        if (c.firstRun.empty()) {
            EXPECT_TRUE(s_rec.runs.empty());
        } else {
            ASSERT_FALSE(s_rec.runs.empty());
            const auto& r = s_rec.runs[0];
            // Room for the options, the source and at least one more argument. For the copy that
            // is 3 + 2 = 5, with "/data/pic/a.png" at index 3. It must hold before the comparisons
            // below index into the run.
            ASSERT_GE(r.size(), c.firstRun.size() + 2);
            EXPECT_TRUE(std::equal(c.firstRun.begin(), c.firstRun.end(), r.begin()));
            EXPECT_EQ(r[c.firstRun.size()], std::string("/data/") + c.file);
        }
        // The recorder copies nothing: the source is not removed after a copy that is not there.
        if (!c.firstRun.empty() && !c.update) {
            EXPECT_EQ(s_rec.runs.size(), 1u);
        }
        if (c.mapUpdate) {
            EXPECT_EQ(s_rec.children, 1);
        }
        EXPECT_EQ(T_MMC_vTressetDevice(), c.tresset);
        // A refused name never reaches the unmount and leaves CBMI alone, so it is read only when
        // an unmount was tried. Starting from 9 makes a value that was never written fail the
        // check.
        if (c.unmounts) {
            U32 cbmi = 9;
            H_DATABASE_bFetchU32(FCC("CBMI"), &cbmi);
            EXPECT_EQ(cbmi, c.update ? 2u : 1u);
            EXPECT_FALSE(csd(0));
        }
        // Drops whatever the job mounted at this path, so the next case starts without it.
        DD_SD_nUnmountPath(root.file("mnt/mmc_ext4").c_str());
    }
}

// The phone-link transfer with the real programs: the source is removed only once its copy on the
// card is whole; a copy that failed or came out short, or a link on the card where the copy goes,
// keeps the source, and nothing outside the card changes.
enum class CopyFault { kNone, kFails, kShort };
CopyFault s_copyFault = CopyFault::kNone;
// Runs the program and waits for it, giving its exit code, or -1 when it could not be started or
// was ended by a signal. Programs other than cp skip the faults below.
int realRun(const char* const* argv) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::string(argv[0]) != "/bin/cp") return rc;
    // A full card: cp saying so, or a copy cut short.
    const std::string copy = std::string(argv[4]) + "/chart/b.dat";
    // The real cp has already finished by now, so the card may hold a perfect copy. The exit code
    // alone must be enough to keep the source.
    if (s_copyFault == CopyFault::kFails) return 1;
    // Cuts the 8-byte b.dat to 3 bytes but still returns the exit code of cp, so only a look at
    // the copy itself can tell that it is short.
    if (s_copyFault == CopyFault::kShort) truncate(copy.c_str(), 3);
    return rc;
}
// Only the program runs are real. Unmounts still go to the recorder and nothing sleeps.
const MMC_REMOUNT_OPS kRealOps = {realRun, recChild, recUnmount, recSleep};

// Each case puts a two-file folder on the phone side and asks for a copy, not an update. The
// source must be gone exactly when the case says it was moved, and otherwise still be readable in
// full.
TEST_F(CardTest, PhoneTransferKeepsItsSourceUntilTheCopyIsWhole) {
    T_MMC_vSetRemountOps(&kRealOps);
    insert(0);
    // Ends in a slash because the file name is joined straight on to it.
    const std::string from = data.file("phone/");
    std::filesystem::create_directories(data.file("wpts"));
    // Stands for data of the unit that is not on the card. The link case points the card's chart
    // entry at this folder, so a copy that followed the link would show up in its tree.
    ASSERT_TRUE(writeFile(data.file("wpts/3"), "waypoint"));
    struct Case {
        const char* what;
        CopyFault fault;
        const char* onCard;  // what the card holds under the name before: none, "folder", "link"
        bool moved;
    } cases[] = {
        {"whole copy", CopyFault::kNone, nullptr, true},
        {"whole copy over an older one", CopyFault::kNone, "folder", true},
        {"cp fails", CopyFault::kFails, nullptr, false},
        {"short copy", CopyFault::kShort, nullptr, false},
        {"a link where the copy goes", CopyFault::kNone, "link", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_rec = Recorder();
        s_copyFault = c.fault;
        std::filesystem::remove_all(card(0));
        insert(0);
        ASSERT_TRUE(DD_SD_bInitCard(0));
        T_MMC_vSetCardFlags(0, flags(1, 1));
        std::filesystem::create_directories(from + "chart");
        ASSERT_TRUE(writeFile(from + "chart/a.dat", "aaaa"));
        ASSERT_TRUE(writeFile(from + "chart/b.dat", "bbbbbbbb"));
        if (c.onCard && std::string(c.onCard) == "folder") {
            std::filesystem::create_directories(card(0) + "/chart");
            ASSERT_TRUE(writeFile(card(0) + "/chart/old.dat", "old"));
        }
        if (c.onCard && std::string(c.onCard) == "link") {
            ASSERT_EQ(symlink(data.file("wpts").c_str(), (card(0) + "/chart").c_str()), 0);
        }
        const auto before = treeOf(data.file("wpts"));
        T_MMC_vRemountForBT(from.c_str(), "chart", 0, FALSE);
        EXPECT_EQ(treeOf(data.file("wpts")), before);
        EXPECT_EQ(std::filesystem::exists(from + "chart"), !c.moved);
        if (c.moved) {
            EXPECT_EQ(readFile(card(0) + "/chart/b.dat"), "bbbbbbbb");
            // The older folder is replaced as a whole, not merged: a file that only the old copy
            // had must be gone.
            EXPECT_FALSE(std::filesystem::exists(card(0) + "/chart/old.dat"));
        } else {
            EXPECT_EQ(readFile(from + "chart/b.dat"), "bbbbbbbb");
        }
        // No entry may keep the working name, after a success or a failure. rfind with position 0
        // matches only at the start of the name and gives npos for any other name.
        for (const auto& e : std::filesystem::directory_iterator(card(0)))
            EXPECT_EQ(e.path().filename().string().rfind(".tessixcopy", 0), std::string::npos);
        // A case that failed leaves its source behind, and the next one needs a fresh one.
        std::filesystem::remove_all(from);
        DD_SD_nUnmountPath(root.file("mnt/mmc_ext4").c_str());
    }
    s_copyFault = CopyFault::kNone;
    // Where the copy goes, each hostile entry: nothing outside the card changes, and through a
    // link nothing is moved.
    TempDir outside;
    // A second target, outside both the card and the data folder, for the entries that lead out
    // there.
    ASSERT_TRUE(writeFile(outside.file("x"), "outside"));
    for (tessix_test::Hostile k : tessix_test::allHostile()) {
        SCOPED_TRACE(tessix_test::hostileName(k));
        s_rec = Recorder();
        std::filesystem::remove_all(card(0));
        insert(0);
        ASSERT_TRUE(DD_SD_bInitCard(0));
        T_MMC_vSetCardFlags(0, flags(1, 1));
        std::filesystem::create_directories(from + "chart");
        ASSERT_TRUE(writeFile(from + "chart/b.dat", "bbbbbbbb"));
        ASSERT_TRUE(tessix_test::makeHostile(card(0) + "/chart", k, data.file("wpts"), outside.path()));
        const auto dataBefore = treeOf(data.file("wpts"));
        const auto outsideBefore = treeOf(outside.path());
        T_MMC_vRemountForBT(from.c_str(), "chart", 0, FALSE);
        EXPECT_EQ(treeOf(data.file("wpts")), dataBefore);
        EXPECT_EQ(treeOf(outside.path()), outsideBefore);
        // Whether an entry other than a link is replaced or refused is left open. Either way one
        // complete b.dat must exist, on the card if the source is gone or at the source if it is
        // not.
        const bool moved = !std::filesystem::exists(from + "chart");
        if (moved) {
            EXPECT_EQ(readFile(card(0) + "/chart/b.dat"), "bbbbbbbb");
        } else {
            EXPECT_EQ(readFile(from + "chart/b.dat"), "bbbbbbbb");
        }
        // For the three link kinds the outcome is fixed: the source stays where it is.
        const bool link = k == tessix_test::Hostile::kLinkToData ||
                          k == tessix_test::Hostile::kLinkToOutside || k == tessix_test::Hostile::kLinkToZero;
        if (link) {
            EXPECT_FALSE(moved);
        }
        std::filesystem::remove_all(from);
        DD_SD_nUnmountPath(root.file("mnt/mmc_ext4").c_str());
    }
}

// ---- The card check -------------------------------------------------------------------------

class CardCheckTest : public CardTest {};

// Walks one card through four checks: ignored in the diagnostic state, found, missed and found
// again. Only the last one, a card put in while running, brings up the import refusal.
TEST_F(CardCheckTest, InsertRemoveReinsert) {
    TestClock clock;
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_DIAGNOSTIC, P_NORMAL);
    insert(0);
    T_MMC_vCheckCards();
    EXPECT_FALSE(csd(0)) << "not in the diagnostic state";
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
    std::filesystem::create_directories(card(0) + "/TESSIX");
    // Gives the card something to import; without it, no refusal on the later insertion would
    // prove nothing.
    writeFile(card(0) + "/TESSIX/DATA.QNV", "x");
    T_MMC_vCheckCards();
    EXPECT_TRUE(csd(0));
    EXPECT_FALSE(T_MMC_bImportRefusalShown()) << "a card there at power-on is not offered";
    CARD_FLAGS f = T_MMC_sCardFlags(0);
    EXPECT_TRUE(f.bCardPresent && f.bWriteEnabled && !f.bHardwareWP && !f.bCardZadavezor);
    // The card had no profile, so the check wrote one, with the carriage return and line feed that
    // the format uses.
    EXPECT_NE(readFile(card(0) + "/profile.txt").find("Profile:Ver.1.010\r\n"), std::string::npos);
    const std::string kept = card(0) + ".kept";
    // Renamed, not deleted, so that the same card comes back below with its import file and
    // profile.
    std::filesystem::rename(card(0), kept);
    T_MMC_vCheckCards();
    EXPECT_FALSE(csd(0));
    EXPECT_FALSE(T_MMC_sCardFlags(0).bCardPresent);
    EXPECT_FALSE(T_MMC_bIsCardWriteable(0));
    std::filesystem::rename(kept, card(0));
    T_MMC_vCheckCards();
    EXPECT_TRUE(csd(0));
    EXPECT_TRUE(T_MMC_bImportRefusalShown()) << "navigating: the import is refused";
    EXPECT_FALSE(csd(1));
}

// A card is known as a vendor one by its DEVEDIRO folder. A profile is written only to a card that
// is both unlocked and not a vendor card, so the unlocked vendor card is writable and still gets
// none.
TEST_F(CardCheckTest, LockedAndVendorCards) {
    TestClock clock;
    struct Case {
        const char* what;
        bool locked, vendor;
        bool writable, profile;
    } cases[] = {
        {"locked", true, false, false, false},
        {"vendor", false, true, true, false},
        {"locked vendor", true, true, false, false},
        {"plain after a vendor card", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the card and checking once empties the slot first, so each case is a real
        // insertion. The last case relies on this to show that no vendor or lock flag sticks.
        remove(0);
        T_MMC_vCheckCards();
        insert(0);
        // Made before the lock, since a 0555 folder takes no new entries from an ordinary user.
        if (c.vendor) mkdir((card(0) + "/DEVEDIRO").c_str(), 0755);
        if (c.locked) chmod(card(0).c_str(), 0555);
        T_MMC_vCheckCards();
        const CARD_FLAGS f = T_MMC_sCardFlags(0);
        EXPECT_TRUE(f.bCardPresent);
        EXPECT_EQ((bool)f.bWriteEnabled, c.writable);
        EXPECT_EQ((bool)f.bHardwareWP, c.locked);
        EXPECT_EQ((bool)f.bCardZadavezor, c.vendor) << "looked for on a locked card too";
        EXPECT_EQ(std::filesystem::exists(card(0) + "/profile.txt"), c.profile);
    }
}

// One card taken out and another put in while the watcher lets the slot settle wakes the card task
// once, with a card there: the new card is read as one newly inserted, never taken for the old.
TEST_F(CardCheckTest, ACardSwappedBetweenTwoLooksIsReadAfresh) {
    TestClock clock;
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
    insert(0);
    T_MMC_vCheckCards();
    ASSERT_TRUE(csd(0));
    // The same card looked at again is left as it is: nothing read or written anew.
    std::filesystem::remove(card(0) + "/profile.txt");
    // The profile was deleted by hand, so its absence after this check shows that the card was not
    // taken as new.
    T_MMC_vCheckCards();
    EXPECT_TRUE(csd(0));
    EXPECT_FALSE(std::filesystem::exists(card(0) + "/profile.txt"));

    // The cases form a chain in which each card replaces the one before: plain, vendor, locked,
    // plain. Every step changes at least one flag, so flags kept from the old card would fail.
    struct Case {
        const char* what;
        bool locked, vendor;
        bool writable, profile;
    } cases[] = {
        {"a vendor card for a plain one", false, true, true, false},
        {"a locked card for a vendor one", true, false, false, false},
        {"a plain card for a locked one", false, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The card taken out is kept, so that the new one cannot be given the old one's entry.
        chmod(card(0).c_str(), 0755);
        // The counter gives each removed card its own name, so all of them stay on disk together.
        std::filesystem::rename(card(0), card(0) + ".out" + std::to_string(n++));
        insert(0);
        if (c.vendor) mkdir((card(0) + "/DEVEDIRO").c_str(), 0755);
        if (c.locked) chmod(card(0).c_str(), 0555);
        // A single check per swap, with none while the slot was empty, so the check has to notice
        // the change from the card itself.
        T_MMC_vCheckCards();
        EXPECT_TRUE(csd(0));
        const CARD_FLAGS f = T_MMC_sCardFlags(0);
        EXPECT_TRUE(f.bCardPresent);
        EXPECT_EQ((bool)f.bWriteEnabled, c.writable);
        EXPECT_EQ((bool)f.bHardwareWP, c.locked);
        EXPECT_EQ((bool)f.bCardZadavezor, c.vendor);
        EXPECT_EQ(std::filesystem::exists(card(0) + "/profile.txt"), c.profile);
    }
    // Leaves the card folder writable whatever the last case did, so the temporary root can be
    // deleted.
    chmod(card(0).c_str(), 0755);
}

// ---- Message texts ----------------------------------------------------------------------------

TEST_F(CardTest, MessageTexts) {
    // Expected text and font for each save status, with the message name used where the text has a
    // place for it. Font 14 belongs to the three messages about a recording stopped by a card
    // error. An unknown status, 99 here, gives an empty text and still sets the font.
    struct Case {
        SAVE_STATUS state;
        const char* name;
        const char* text;
        U32 font;
    } cases[] = {
        {SUCCESS, "S00001.PNG", "Successfully saved S00001.PNG", 17},
        {FAILURE, "S00001.PNG", "Failure Saving S00001.PNG", 17},
        {BUSY, "S00002.PNG", "Saving S00002.PNG: 50%", 17},
        {NO_MMC, "", "No writable MMC/SD card found", 17},
        {DELETING, "all images", "Deleting all images", 17},
        {DELETING, "R00001.DAT", "Deleting R00001.DAT", 17},
        {DELETED, "all recordings", "Successfully deleted all recordings", 17},
        {DELETED, "S1", "Successfully deleted S1", 17},
        {ZADAVEZOR_WRITE_DISABLE, "", "Writing to Zadavezor cards is not allowed", 17},
        {BUSY_ENDFILL, "", "Acquiring : 50%", 17},
        {MMC_FULL, "", "Memory Card Full.  Recording has stopped.", 14},
        {MMC_CREATE_ERROR, "", "Error creating file.  Recording has stopped.", 14},
        {MMC_WRITE_ERROR, "", "Error writing to MMC card.  Recording has stopped.", 14},
        {MMC_FILE_TOO_BIG, "",
         "The sonar recording has reached maximum length and stopped. Start a new recording to continue.",
         17},
        {(SAVE_STATUS)99, "", "", 17},
    };
    // Feeds the two percentages: 240 saved lines give the 50% of the saving text, and CTCU at 409
    // gives the 50% of the acquiring text.
    T_MMC_vSetSavedLines(240);
    H_DATABASE_bUpdateValueU32(FCC("CTCU"), 409, P_NORMAL);
    for (const Case& c : cases) {
        T_MMC_vSetSaveStatus(c.state);
        T_MMC_vSetMessageName(c.name);
        char text[400];
        // Reset for each case, so a font left unwritten shows up as 0.
        U32 font = 0;
        T_MMC_vMessageText(text, sizeof text, &font);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(font, c.font);
    }
    // With this flag set the same NO_MMC status gets a longer text. The font pointer may be null
    // when the caller does not want the font.
    H_DATABASE_bUpdateValueBoolean(FCC("DLIP"), TRUE, P_NORMAL);
    T_MMC_vSetSaveStatus(NO_MMC);
    char text[400];
    T_MMC_vMessageText(text, sizeof text, nullptr);
    EXPECT_STREQ(
        text,
        "No writable MMC/SD card found.  Unit cannot write to an SD card with an active Baitwise Transfer.");
    // Far above the 409 that gave 50%, so the percentage has to stop at 100. Building this text
    // also moves the status on to BUSY_ENDFILL_DONE, so the call is not a pure read.
    H_DATABASE_bUpdateValueU32(FCC("CTCU"), 900, P_NORMAL);
    T_MMC_vSetSaveStatus(BUSY_ENDFILL);
    T_MMC_vMessageText(text, sizeof text, nullptr);
    EXPECT_STREQ(text, "Acquiring : 100%");
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL_DONE);
}

// ---- Owner profile ----------------------------------------------------------------------------

std::string profileText(U32 sedu, U32 seiu, U32 senu, const char* owners[4]) {
    // The order matters, as the parser stores the values by position. Entries 1, 3 and 5 take the
    // arguments and the rest are 7, so sedu = 1 gives the line "SEDU;0x00000001".
    const char* ids[] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB",
                         "SLNG", "SLNS", "SMDL", "SIMT", "WVER", "RVER", "TVER"};
    std::string t = "Profile:Ver.1.010\r\nVer.1.0;Dat.today;Rev.A;Spd.600\r\n";
    for (int i = 0; i < 14; i++) {
        char line[32];
        const U32 v = i == 1 ? sedu : i == 3 ? seiu : i == 5 ? senu : 7;
        snprintf(line, sizeof line, "%s;0x%08x\r\n", ids[i], (unsigned)v);
        t += line;
    }
    for (int i = 0; i < 4; i++) t += "P" + std::to_string(i + 1) + ";" + owners[i] + "\r\n";
    return t;
}

// Damages one good text in one way per case, then checks that a good one is written back byte for
// byte. Line ends, hex digits and owner numbers are strict, while the identity list may be shorter
// as long as it ends at TVER.
TEST_F(CardTest, ProfileParse) {
    const char* owners[4] = {"A", "B", "C", "D"};
    const std::string good = profileText(1, 2, 3, owners);
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"whole", good, true},
        {"LF only", std::string("Profile:Ver.1.010\nVer.a;Dat.b;Rev.c;Spd.d\n"), false},
        {"empty line", std::string("Profile:Ver.1.010\r\n\r\n"), false},
        {"no owner lines", good.substr(0, good.find("P1;")), false},
        {"bad hex", std::string(good).replace(good.find("0x00000007"), 10, "0xZZ"), false},
        {"owner 5", std::string(good).replace(good.find("P4;"), 3, "P5;"), false},
        {"short identity list ends at TVER",
         "Profile:Ver.1.010\r\nVer.a;Dat.b;Rev.c;Spd.d\r\nTVER;0x3\r\nP1;A\r\nP2;B\r\nP3;C\r\nP4;D\r\n",
         true},
        {"long owner line cut", std::string(good).replace(good.find("P1;A"), 4, "P1;" + std::string(30, 'x')),
         true},
    };
    for (const Case& c : cases) {
        MMC_PROFILE_DATA p;
        EXPECT_EQ((bool)T_MMC_bParseProfile(c.text.data(), (U32)c.text.size(), &p), c.ok) << c.what;
        if (c.ok) {
            // An owner name is cut to 20 characters plus its terminator, so 30 characters are
            // accepted but not kept whole.
            EXPECT_LE(strlen(p.PersonalizationData[0]), 20u);
        }
    }
    MMC_PROFILE_DATA p;
    ASSERT_TRUE(T_MMC_bParseProfile(good.data(), (U32)good.size(), &p));
    // The version is held as a whole number of thousandths, 1.010 becoming 1010.
    EXPECT_EQ(p.numVerNumX1000, 1010);
    EXPECT_STREQ(p.sVersionInfo.version, "1.0");
    EXPECT_STREQ(p.sVersionInfo.speed, "600");
    EXPECT_EQ(p.u32IdVals[1], 1u);
    EXPECT_STREQ(p.PersonalizationData[3], "D");
    char text[512];
    // Returns the length written, which is used here in place of the terminator.
    const U32 n = T_MMC_u32FormatProfile(&p, text, sizeof text);
    EXPECT_EQ(std::string(text, n), good) << "written as read";
}

// Covers who wins when card and unit differ. With SEDU and SEIU both 0, the owners are adopted
// when SENU is 0 or 1, and only 1 also has the file rewritten. Nonzero identities of another unit
// are left alone, and a file that is no profile is replaced if the card is writable.
TEST_F(CardTest, ProfileExchange) {
    const char* cardOwners[4] = {"A", "B", "C", "D"};
    T_MMC_bFillProfileStruct();
    // A copy by value taken before the exchanges, so it keeps the unit's identity to compare with.
    const MMC_PROFILE_DATA unit = *T_MMC_psUnitProfile();
    struct Case {
        const char* what;
        std::string file;  // empty for none
        bool writable;
        bool rewritten, adopted;
    } cases[] = {
        {"no file, writable", "", true, true, false},
        {"no file, locked", "", false, false, false},
        {"neutral, SENU 1", profileText(0, 0, 1, cardOwners), true, true, true},
        {"neutral, SENU 0", profileText(0, 0, 0, cardOwners), true, false, true},
        {"neutral, SENU 2", profileText(0, 0, 2, cardOwners), true, false, false},
        {"another unit", profileText(5, 6, 7, cardOwners), true, false, false},
        {"600 bytes", std::string(600, 'x'), true, true, false},
        {"600 bytes, locked", std::string(600, 'x'), false, false, false},
    };
    insert(0);
    ASSERT_TRUE(DD_SD_bInitCard(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char blank[4][21] = {};
        // Clears the owners the case before may have adopted; otherwise an "A" left over would
        // pass for a new adoption.
        T_MMC_vCopyPersonalizationData(blank);
        const std::string path = card(0) + "/profile.txt";
        std::filesystem::remove(path);
        if (!c.file.empty()) writeFile(path, c.file);
        T_MMC_vSetCardFlags(0, flags(1, c.writable));
        T_MMC_vProfileExchange(0);
        const std::string after = readFile(path);
        // Compares the contents, so a file rewritten with the same bytes would count as untouched.
        EXPECT_EQ(after != c.file, c.rewritten);
        EXPECT_EQ(strcmp(T_MMC_psUnitProfile()->PersonalizationData[0], "A") == 0, c.adopted);
        if (c.rewritten) {
            MMC_PROFILE_DATA p;
            // A rewritten file has to parse and carry the unit's identity values, not those that
            // came from the card.
            ASSERT_TRUE(T_MMC_bParseProfile(after.data(), (U32)after.size(), &p));
            EXPECT_EQ(memcmp(p.u32IdVals, unit.u32IdVals, sizeof p.u32IdVals), 0) << "the unit's identity";
        }
    }
}

// A name must fit 12 bytes with its terminator, and zeros are dropped from the number to make it
// fit. Language 0 uses one byte a character and keeps S00012. Language 22 uses two, leaving room
// for five, S0012. Language 24 also spends two bytes on a leading mark, leaving four, S012.
TEST_F(CardTest, WaypointNames) {
    struct Case {
        int language;
        std::vector<U8> want;
    } cases[] = {
        {0, {'S', '0', '0', '0', '1', '2', 0, 0, 0, 0, 0, 0}},
        {24, {0xFD, 0xFF, 0, 'S', 0, '0', 0, '1', 0, '2', 0, 0}},
        {22, {0, 'S', 0, '0', 0, '0', 0, '1', 0, '2', 0, 0}},
    };
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), (U32)c.language, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
        // Left unset on purpose of the comparison: all 12 bytes are checked, so the padding zeros
        // must be written too.
        char name[12];
        T_MMC_vHandleWaypointLanguage(name, "S00012");
        EXPECT_EQ(std::vector<U8>(name, name + 12), c.want) << c.language;
    }
    // Puts language 0 back and refreshes the cached choice, so tests that follow in the same
    // process do not inherit 22.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace
