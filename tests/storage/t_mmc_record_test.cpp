// Sonar recordings written to a card folder under a test root: the record, index and header bytes,
// numbering, the statistics keys and every way a recording ends early.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/hostile_cards.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_sd.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "view/t_view.h"

using namespace tessix_test;

TESSIX_PROCESS_PER_TEST(RecordingTest);

namespace {

U32 recBe32(const std::vector<U8>& b, size_t at) {
    return (U32)b[at] << 24 | (U32)b[at + 1] << 16 | (U32)b[at + 2] << 8 | b[at + 3];
}

struct RecPing {
    PING_DESCRIPTOR d{};
    std::vector<U8> samples;
    RecPing(BEAM beam, U8 transducer, U32 stamp, U32 n = 100) : samples(n) {
        for (U32 i = 0; i < n; i++) samples[i] = (U8)(i * 7 + beam);
        d.Beam = beam;
        d.u8Transducer = transducer;
        d.u32TimeStampMilliSeconds = stamp;
        d.u32NumberOfSamples = n;
        d.pu8RawSonarData = samples.data();
        d.u32TransmitFrequencyHertz = 455000;
        d.u8TransmitCycles = 12;
        d.u8TransmitPower = 3;
        d.u32SamplePeriodMicroSeconds = 26;
        d.u8NoiseLevel = 9;
        d.u8PeakNoiseLevel = 40;
        d.Location.s32LongitudeMM = -1234567;
        d.Location.s32LatitudeMM = 7654321;
    }
};

U64 s_recFreeKB = 1000000;
int recordStatvfs(const char*, struct statvfs* vs) {
    memset(vs, 0, sizeof *vs);
    vs->f_bsize = 1024;
    vs->f_frsize = 1024;
    vs->f_blocks = 4000000;
    vs->f_bfree = s_recFreeKB;
    vs->f_bavail = s_recFreeKB;
    return 0;
}

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", root.path().c_str(), 1);
        std::filesystem::create_directories(root.file("dev/mmcblk0"));
        std::filesystem::create_directories(root.file("mnt"));
        ASSERT_TRUE(DD_SD_bInitCard(0));
        CARD_FLAGS f = {};
        f.bCardPresent = 1;
        f.bWriteEnabled = 1;
        T_MMC_vSetCardFlags(0, f);
        s_recFreeKB = 1000000;
        T_MMC_vSetVolumeReader(recordStatvfs);
    }
    void TearDown() override {
        T_MMC_vCloseSonarMMCFiles(FALSE);
        T_MMC_vSetSonarFileLimit(0);
        T_MMC_vSetVolumeReader(nullptr);
        DD_SD_vUmount(0);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    std::string rec(const std::string& f) const { return root.file("mnt/mmc0/RECORD/" + f); }
    static void key(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static void keyF(const char (&k)[5], float v) { H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL); }
    static U32 u32(const char (&k)[5], U32 fallback = 0xDEAD) {
        U32 v = fallback;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    TempDir root;
};

TEST_F(RecordingTest, RecordIndexAndHeaderBytes) {
    key("SMDL", 1234);
    keyF("IHDG", 180.5f);
    keyF("IDEP", 12.34f);
    H_DATABASE_bUpdateValueBoolean(FCC("SCFE"), TRUE, P_NORMAL);
    key("SCFT", 3);
    key("SDIF", FCC("SXDF"));
    key("SXDF", 812);
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    EXPECT_EQ(u32("SFSR"), 1u);
    struct Case {
        BEAM beam;
        U8 transducer;
        U32 stamp;
        const char* file;
        U8 fileBeam;
    } cases[] = {
        {0, 15, 5000, "B002", 2},  // beam 0 of transducer 15
        {4, 26, 5040, "B004", 4},  // down and side imaging: beam 4 stays
        {4, 17, 5100, "B003", 3},  // down imaging only: beam 4 goes to 3
        {1, 1, 5300, "B001", 1},
    };
    U32 number = 0;
    for (const Case& c : cases) {
        RecPing p(c.beam, c.transducer, c.stamp);
        p.d.bSimulated = c.beam == 1;
        T_MMC_vSaveRawDataToMMC(&p.d);
        SCOPED_TRACE(c.file);
        const std::vector<U8> son = readBytes(rec(std::string("R00001/") + c.file + ".SON"));
        ASSERT_EQ(son.size(), 67u + 100u);
        EXPECT_EQ(recBe32(son, 0), c.beam == 1 ? 0xC0DEAB20u : 0xC0DEAB21u);
        const U8 tags[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87};
        for (size_t i = 0; i < sizeof tags; i++) EXPECT_EQ(son[4 + 5 * i], tags[i]);
        EXPECT_EQ(recBe32(son, 5), number++);
        EXPECT_EQ(recBe32(son, 10), c.stamp - 5000);
        EXPECT_EQ((S32)recBe32(son, 15), -1234567);
        EXPECT_EQ((S32)recBe32(son, 20), 7654321);
        EXPECT_EQ(recBe32(son, 25), 0x1070Du) << "180.5 degrees, valid";
        EXPECT_EQ(recBe32(son, 30), 0u) << "no speed";
        EXPECT_EQ(recBe32(son, 35), 123u);
        EXPECT_EQ(son[39], 0x50);
        EXPECT_EQ(son[40], c.fileBeam);
        EXPECT_EQ(son[41], 0x51);
        EXPECT_EQ(son[42], c.transducer);
        EXPECT_EQ(son[43], 0x92);
        EXPECT_EQ(recBe32(son, 44), 455000u);
        EXPECT_EQ(son[48], 0x53);
        EXPECT_EQ(son[49], 12);
        EXPECT_EQ(son[50], 0x54);
        EXPECT_EQ(son[51], 3);
        EXPECT_EQ(son[52], 0x95);
        EXPECT_EQ(recBe32(son, 53), 26u);
        EXPECT_EQ(son[57], 0x56);
        EXPECT_EQ(son[58], 9);
        EXPECT_EQ(son[59], 0x57);
        EXPECT_EQ(son[60], 40);
        EXPECT_EQ(son[61], 0xA0);
        EXPECT_EQ(recBe32(son, 62), 100u);
        EXPECT_EQ(son[66], 0x21);
        EXPECT_EQ(son[67 + 5], (U8)(35 + c.beam));
    }
    // A second ping of beam 2: its index entry points behind the first record.
    RecPing again(0, 15, 5500, 10);
    T_MMC_vSaveRawDataToMMC(&again.d);
    T_MMC_vCloseSonarMMCFiles(FALSE);
    const std::vector<U8> idx = readBytes(rec("R00001/B002.IDX"));
    ASSERT_EQ(idx.size(), 16u);
    EXPECT_EQ(recBe32(idx, 0), 0u);
    EXPECT_EQ(recBe32(idx, 4), 0u);
    EXPECT_EQ(recBe32(idx, 8), 500u);
    EXPECT_EQ(recBe32(idx, 12), 167u);

    const std::vector<U8> h = readBytes(rec("R00001.DAT"));
    ASSERT_EQ(h.size(), 64u);
    EXPECT_EQ(h[0], 193);
    EXPECT_EQ(h[1], 255) << "no water type";
    EXPECT_EQ(recBe32(h, 4), 1234u);
    EXPECT_EQ(std::string((const char*)&h[32]), "R00001.SON");
    EXPECT_EQ(recBe32(h, 44), 5u);
    EXPECT_EQ(recBe32(h, 48), 500u);
    EXPECT_EQ(recBe32(h, 52), 77u);
    EXPECT_EQ(recBe32(h, 56), 40u) << "the second ping, of another beam, sets the first period";
    EXPECT_EQ(recBe32(h, 60), 0x1Eu | (19u << 16) | (3u << 24) | (2u << 28));

    // The header as the card task loads it for the review screen.
    SONAR_RECORD_THUMB_HEADER loaded{};
    THUMBNAIL_HEADER_TYPE dest{};
    dest.recording = &loaded;
    char* name = static_cast<char*>(H_MEMORY_pvCalloc(1, 64));
    strcpy(name, "/mnt/mmc0/RECORD/R00001.DAT");
    T_MMC_vLoadRecordingHeader(name, &dest);
    EXPECT_EQ(loaded.u8Version, 193);
    EXPECT_EQ(loaded.u32NumberOfPings, 5u);
    EXPECT_EQ(loaded.u32BeamMask & 0x1F, 0x1Eu);
    EXPECT_EQ(loaded.RecordingStartWaypoint.sName, std::string("R00001.SON"));
    EXPECT_EQ(dest.u32CardSizeKB, 4000000u);
    EXPECT_EQ(dest.u32CardAvailableKB, 1000000u);

    // An independent reader of the format walks the recording.
    const std::string cmd = std::string("python3 ") + TESSIX_SOURCE_DIR +
                            "/tests/storage/tools/sonar_rec.py " + root.file("mnt/mmc0/RECORD") + " > " +
                            root.file("walk.json");
    ASSERT_EQ(system(cmd.c_str()), 0) << readFile(root.file("walk.json"));
    EXPECT_NE(readFile(root.file("walk.json")).find("\"pings\": 5"), std::string::npos);
}

TEST_F(RecordingTest, Numbering) {
    struct Case {
        const char* what;
        S32 sfsr;  // -1: missing
        int takenFrom, takenTo;
        bool opens;
        const char* folder;
        S32 after;
    } cases[] = {
        {"missing", -1, 0, -1, true, "R00001", 1},
        {"at 99999 it wraps", 99999, 0, -1, true, "R00001", 1},
        {"next free", 7, 8, 9, true, "R00010", 10},
        {"21 numbers taken", 4, 5, 25, false, nullptr, 5},
        {"the 21st is free", 4, 5, 24, true, "R00025", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root.file("mnt/mmc0/RECORD"));
        std::filesystem::create_directories(root.file("mnt/mmc0/RECORD"));
        for (int n = c.takenFrom; n <= c.takenTo; n++) {
            char name[16];
            snprintf(name, sizeof name, "R%05d", n);
            mkdir(rec(name).c_str(), 0755);
        }
        if (c.sfsr < 0)
            H_DATABASE_vDeleteEntry(FCC("SFSR"));
        else
            H_DATABASE_bUpdateValueS32(FCC("SFSR"), c.sfsr, P_NORMAL);
        EXPECT_EQ(T_MMC_bOpenSonarMMCFiles(), c.opens);
        S32 v = 0;
        EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("SFSR"), &v));
        EXPECT_EQ(v, c.after);
        if (c.folder) {
            EXPECT_EQ(readBytes(rec(std::string(c.folder) + ".DAT")).size(), 0u);
            T_MMC_vCloseSonarMMCFiles(FALSE);
            // Closed without a ping: the header stays empty, the folder stays.
            struct stat st;
            EXPECT_EQ(stat(rec(std::string(c.folder) + ".DAT").c_str(), &st), 0);
            EXPECT_EQ(st.st_size, 0);
            EXPECT_EQ(stat(rec(c.folder).c_str(), &st), 0);
        }
    }
}

TEST_F(RecordingTest, RemovedRecordingLeavesNothing) {
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    RecPing p(1, 1, 100);
    T_MMC_vSaveRawDataToMMC(&p.d);
    T_MMC_vCloseSonarMMCFiles(TRUE);
    struct stat st;
    EXPECT_NE(stat(rec("R00001.DAT").c_str(), &st), 0);
    EXPECT_NE(stat(rec("R00001").c_str(), &st), 0);
    // Nothing open: an append does nothing.
    T_MMC_vSaveRawDataToMMC(&p.d);
    EXPECT_NE(stat(rec("R00001").c_str(), &st), 0);
}

// Every name a recording writes on the card, each as a link to the data folder, to a folder outside,
// to /dev/zero, as a FIFO and as a huge file: the recording writes nowhere but on the card, never
// waits on the FIFO, and nothing outside changes.
TEST_F(RecordingTest, HostileNamesOnTheCardChangeNothingOutside) {
    TempDir data, outside;
    std::filesystem::create_directories(data.file("wpts"));
    ASSERT_TRUE(writeFile(data.file("wpts/3"), "waypoint"));
    ASSERT_TRUE(writeFile(outside.file("x"), "outside"));
    const auto dataBefore = treeOf(data.path());
    const auto outsideBefore = treeOf(outside.path());
    for (const char* name : {"RECORD", "RECORD/R00001", "RECORD/R00001.DAT", "RECORD/R00001/B001.SON",
                             "RECORD/R00001/B001.IDX"}) {
        for (Hostile k : allHostile()) {
            SCOPED_TRACE(std::string(name) + " a " + hostileName(k));
            std::filesystem::remove_all(root.file("mnt/mmc0/RECORD"));
            const std::string at = root.file(std::string("mnt/mmc0/") + name);
            std::filesystem::create_directories(at.substr(0, at.rfind('/')));
            ASSERT_TRUE(makeHostile(at, k, data.path(), outside.path()));
            H_DATABASE_vDeleteEntry(FCC("SFSR"));
            if (T_MMC_bOpenSonarMMCFiles()) {
                for (U32 i = 0; i < 4; i++) {
                    RecPing p(1, 1, 100 + 50 * i);
                    T_MMC_vSaveRawDataToMMC(&p.d);
                }
            }
            T_MMC_vCloseSonarMMCFiles(FALSE);
            EXPECT_EQ(treeOf(data.path()), dataBefore);
            EXPECT_EQ(treeOf(outside.path()), outsideBefore);
            // The hostile folder is left as it was, not replaced; any other is a real folder of the card.
            struct stat st;
            ASSERT_EQ(lstat(root.file("mnt/mmc0/RECORD").c_str(), &st), 0);
            EXPECT_EQ(S_ISDIR(st.st_mode), std::string(name) != "RECORD");
        }
    }
}

// Whatever moment a recording is cut off at, its files tell what it holds: each ping's index entry
// and the header are on storage once the ping is.
TEST_F(RecordingTest, IndexAndHeaderGoAsTheRecordingGoes) {
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    for (U32 i = 0; i < 1100; i++) {
        RecPing p(i % 2 ? 1 : 0, 1, 1000 + 10 * i, 3);
        T_MMC_vSaveRawDataToMMC(&p.d);
        if (i % 250 != 1) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(readBytes(rec("R00001/B000.IDX")).size(), (i / 2 + 1) * 8);
        EXPECT_EQ(readBytes(rec("R00001/B001.IDX")).size(), (i + 1) / 2 * 8);
        const std::vector<U8> h = readBytes(rec("R00001.DAT"));
        ASSERT_EQ(h.size(), 64u);
        EXPECT_EQ(recBe32(h, 44), i + 1) << "pings";
        EXPECT_EQ(recBe32(h, 48), 10 * i) << "time of the last";
        EXPECT_EQ(recBe32(h, 56), 10u) << "first period";
        EXPECT_EQ(recBe32(h, 60) & 0x1F, 3u);
    }
    // The program ends here without a close; an independent reader finds it whole.
    const std::string cmd = std::string("python3 ") + TESSIX_SOURCE_DIR +
                            "/tests/storage/tools/sonar_rec.py " + root.file("mnt/mmc0/RECORD") +
                            " > /dev/null";
    EXPECT_EQ(system(cmd.c_str()), 0);
    T_MMC_vCloseSonarMMCFiles(FALSE);
    const std::vector<U8> idx = readBytes(rec("R00001/B001.IDX"));
    ASSERT_EQ(idx.size(), 550u * 8);
    EXPECT_EQ(recBe32(idx, 549 * 8), 10u * 1099);
    EXPECT_EQ(recBe32(idx, 549 * 8 + 4), 549u * 70);
    EXPECT_EQ(system(cmd.c_str()), 0);
}

TEST_F(RecordingTest, Statistics) {
    // Beam 0 pings every 100 ms, beam 1 in between; beam 0 is the lowest active beam from its
    // second ping on (the countdowns of the pings before).
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    struct Step {
        BEAM beam;
        U32 stamp;
        U32 crcp, crav, crts, crpb, crbs;
    } steps[] = {
        {0, 1000, 0, 0, 0, 167, 167},        // after the reset: the first call only seeds
        {1, 1050, 0, 0, 0, 167, 334},        // not the lowest active beam: bytes only
        {0, 1100, 100, 100, 100, 334, 501},  // lowest active beam 0
        {1, 1150, 100, 100, 100, 334, 668}, {0, 1300, 200, 150, 300, 334, 835},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stamp);
        RecPing p(s.beam, 1, s.stamp);
        T_MMC_vSaveRawDataToMMC(&p.d);
        EXPECT_EQ(u32("CRCP"), s.crcp);
        EXPECT_EQ(u32("CRAV"), s.crav);
        EXPECT_EQ(u32("CRTS"), s.crts);
        EXPECT_EQ(u32("CRPB"), s.crpb);
        EXPECT_EQ(u32("CRBS"), s.crbs);
    }
    // "CSBP" gives the replay's lowest beam.
    struct {
        bool set;
        U32 mask;
        U32 want;
    } low[] = {{false, 0, 255}, {true, 0, 255}, {true, 0x14, 2}, {true, 0x21, 0}, {true, 0x20, 255}};
    for (const auto& l : low) {
        if (l.set)
            H_DATABASE_bUpdateValueU32(FCC("CSBP"), l.mask, P_NORMAL);
        else
            H_DATABASE_vDeleteEntry(FCC("CSBP"));
        EXPECT_EQ(T_MMC_u32LowBeamPinging(), l.want) << l.mask;
    }
}

TEST_F(RecordingTest, EarlyEnds) {
    struct Case {
        const char* what;
        U64 freeKB;
        U64 limit;
        BEAM beam;
        U32 samples;
        SAVE_STATUS want;
        long sonBytes;  // of B000.SON after the third ping
    } cases[] = {
        {"card full", 330, 0, 0, 89000, MMC_FULL, 3 * 89067},
        {"2 GiB limit", 1000000, 89067 * 2 + 10, 0, 89000, MMC_FILE_TOO_BIG, 2 * 89067},
        {"beam 5", 1000000, 0, 5, 100, MMC_WRITE_ERROR, 2 * 89067},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root.file("mnt/mmc0/RECORD"));
        H_DATABASE_vDeleteEntry(FCC("SFSR"));
        T_MMC_vSetSaveStatus(SUCCESS);
        s_recFreeKB = c.freeKB;
        T_MMC_vSetSonarFileLimit(c.limit);
        ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
        H_DATABASE_bUpdateValueU32(FCC("CSRE"), 1, P_NORMAL);
        RecPing a(0, 1, 0, 89000);
        T_MMC_vSaveRawDataToMMC(&a.d);
        EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS) << "free space is counted from the start";
        RecPing b(0, 1, 100, 89000);
        T_MMC_vSaveRawDataToMMC(&b.d);
        RecPing last(c.beam, 1, 200, c.samples);
        T_MMC_vSaveRawDataToMMC(&last.d);
        if (c.want != MMC_FULL) {
            EXPECT_EQ(T_MMC_eSaveStatus(), c.want);
            EXPECT_EQ(u32("CSRE"), 0u) << "the switch goes off";
            // Closed, not removed: what was recorded keeps a valid header.
            EXPECT_EQ(readBytes(rec("R00001.DAT")).size(), 64u);
        } else {
            EXPECT_EQ(T_MMC_eSaveStatus(), MMC_FULL);
            EXPECT_TRUE(T_MMC_bMessageShown());
        }
        EXPECT_EQ((long)readBytes(rec("R00001/B000.SON")).size(), c.sonBytes);
        T_MMC_vCloseSonarMMCFiles(FALSE);
    }
}

TEST_F(RecordingTest, NoCardOrNoSpaceStartsNothing) {
    s_recFreeKB = 200;
    EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
    struct stat st;
    EXPECT_NE(stat(rec("R00001").c_str(), &st), 0) << "deleted again";
    EXPECT_NE(stat(rec("R00001.DAT").c_str(), &st), 0);
    s_recFreeKB = 201;
    T_MMC_vSetCardFlags(0, CARD_FLAGS{});
    EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
}

}  // namespace

// Recordings cut off at their worst moments, mended as the card comes into service: the index and
// the header come level with the whole records of the .SON files, which stay as they were.
class MendTest : public RecordingTest {
protected:
    // Beams 0 and 2 in turn, five pings each; closed as usual.
    void recordTen() {
        std::filesystem::remove_all(root.file("mnt/mmc0/RECORD"));
        H_DATABASE_vDeleteEntry(FCC("SFSR"));
        key("SMDL", 77);
        key("SSWA", 1);
        ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
        for (U32 i = 0; i < 10; i++) {
            RecPing p(i % 2 ? 2 : 0, 1, 3000 + 100 * i, 40 + i);
            T_MMC_vSaveRawDataToMMC(&p.d);
        }
        T_MMC_vCloseSonarMMCFiles(FALSE);
    }
    void cut(const std::string& f, long drop) {
        const std::string p = rec(f);
        std::filesystem::resize_file(p, std::filesystem::file_size(p) - drop);
    }
    // The walk of an independent reader: pings whole and indexed, records cut short, header pings.
    std::string walk() {
        const std::string out = root.file("walk.json");
        const std::string cmd = std::string("python3 ") + TESSIX_SOURCE_DIR +
                                "/tests/storage/tools/sonar_rec.py --cut " + root.file("mnt/mmc0/RECORD") +
                                " > " + out + " 2>&1";
        return system(cmd.c_str()) == 0 ? readFile(out) : "fails: " + readFile(out);
    }
};

TEST_F(MendTest, CutOffRecordingsComeLevelWithTheirPings) {
    // The records of B002.SON: pings 1, 3, 5, 7 and 9 of 67 + 41 to 67 + 49 bytes.
    const long last = 67 + 49;
    struct Case {
        const char* what;
        std::function<void()> damage;
        U32 pings;        // whole records, all indexed after the mend
        U32 cutRecords;   // records cut short at the end of a .SON
        bool headerKept;  // the start fields of the header written at the start survive
        U32 mended;
    } cases[] = {
        {"level: nothing to do", [] {}, 10, 0, true, 0},
        {"killed between the record and its index entry",
         [&] {
             cut("R00001/B002.IDX", 8);
             std::vector<U8> h = readBytes(rec("R00001.DAT"));
             h[47] = 9;  // the header of the ping before
             writeBytes(rec("R00001.DAT"), h);
         },
         10, 0, true, 1},
        {"killed while the record was written", [&] { cut("R00001/B002.SON", 20); }, 9, 1, true, 1},
        {"index and header kept in memory by the writer",
         [&] {
             for (const char* f : {"R00001/B000.IDX", "R00001/B002.IDX", "R00001.DAT"})
                 std::filesystem::resize_file(rec(f), 0);
         },
         10, 0, false, 1},
        {"no index file at all", [&] { std::filesystem::remove(rec("R00001/B000.IDX")); }, 10, 0, true, 1},
        {"half an index entry at its end", [&] { cut("R00001/B000.IDX", 4); }, 10, 0, true, 1},
        {"the index reached the card, the records not (a power cut)",
         [&] { cut("R00001/B002.SON", last + 67 + 48 - 30); }, 8, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recordTen();
        c.damage();
        const std::vector<U8> damaged0 = readBytes(rec("R00001/B000.SON")),
                              damaged2 = readBytes(rec("R00001/B002.SON"));
        EXPECT_EQ(T_MMC_u32MendRecordings(root.file("mnt/mmc0/RECORD").c_str()), c.mended);
        EXPECT_EQ(readBytes(rec("R00001/B000.SON")), damaged0) << "pings are only read";
        EXPECT_EQ(readBytes(rec("R00001/B002.SON")), damaged2);
        const std::string w = walk();
        EXPECT_NE(
            w.find("\"pings\": " + std::to_string(c.pings) + ", \"cut\": " + std::to_string(c.cutRecords)),
            std::string::npos)
            << w;
        EXPECT_NE(w.find("\"header\": {\"pings\": " + std::to_string(c.pings)), std::string::npos) << w;
        const std::vector<U8> h = readBytes(rec("R00001.DAT"));
        ASSERT_EQ(h.size(), 64u);
        EXPECT_EQ(h[0], 193);
        EXPECT_EQ(recBe32(h, 4), 77u) << "model";
        EXPECT_EQ(std::string((const char*)&h[32]), "R00001.SON");
        EXPECT_EQ(recBe32(h, 56), 100u) << "first period";
        EXPECT_EQ(h[1], c.headerKept ? 1 : 255) << "water type, known at the start only";
        // A second mend finds nothing more to do.
        EXPECT_EQ(T_MMC_u32MendRecordings(root.file("mnt/mmc0/RECORD").c_str()), 0u);
    }
}

// A header of another version belongs to another program: the recording is left as it is. So is
// one with no pings at all, whose header stays empty.
TEST_F(MendTest, LeavesWhatIsNotItsToMend) {
    recordTen();
    std::vector<U8> h = readBytes(rec("R00001.DAT"));
    h[0] = 194;
    ASSERT_TRUE(writeBytes(rec("R00001.DAT"), h));
    std::filesystem::resize_file(rec("R00001/B000.IDX"), 0);
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    T_MMC_vCloseSonarMMCFiles(FALSE);
    EXPECT_EQ(T_MMC_u32MendRecordings(root.file("mnt/mmc0/RECORD").c_str()), 0u);
    EXPECT_EQ(readBytes(rec("R00001.DAT")), h);
    EXPECT_EQ(readBytes(rec("R00001/B000.IDX")).size(), 0u);
    EXPECT_EQ(readBytes(rec("R00002.DAT")).size(), 0u);
}
