// Replay of recordings that the recording writer made on a card folder under a test root: the order
// of the beams, the waits, the speeds, the directions and damaged records.

#include "storage/t_mmc_playback.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "history/t_n_history_store.h"
#include "runtime/h_database.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "view/t_view.h"

using namespace tessix_test;

// Makes recordings with the real writer in a temporary folder, opens them for replay and checks
// each read: its result, the wait before it, and the beam, time and first sample delivered. The
// first sample carries the ping's position in the recording, which is how the tests tell which
// pings were played, skipped or reversed. Files must be closed by record before open is called,
// and tests that damage a file change its bytes between the two. Mode changes made by the reader
// itself are seen through database values such as CPSP.
TESSIX_PROCESS_PER_TEST(Playback);

namespace {

struct RecordedPing {
    BEAM beam;
    // Milliseconds from the start of the recording; record adds 5000, and the replay is expected
    // to count from 0 again.
    U32 time;
    U8 transducer = 1;
    U32 samples = 50;
};

class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        // The root must be set before anything is recorded or opened, since the tests use paths
        // such as /mnt/mmc0 that are to land in the temporary folder.
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", root.path().c_str(), 1);
        std::filesystem::create_directories(root.file("mnt/mmc0"));
        CARD_FLAGS f = {};
        // The writer is given a card that is both present and writable.
        f.bCardPresent = 1;
        f.bWriteEnabled = 1;
        T_MMC_vSetCardFlags(0, f);
        T_N_HISTORY_vInitColumnStores();  // backward reading looks at the history's first column
        raw.resize(PING_MAX_SAMPLES);
        // The descriptor keeps a pointer into raw, so raw must not be resized after this.
        d.pu8RawSonarData = raw.data();
    }
    void TearDown() override {
        // Closes the replay while the root still points at the temporary folder, also when a test
        // stopped early.
        T_MMC_bOpenPlaybackFile(FALSE, nullptr);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // An ASSERT failing here returns from this helper alone; the test goes on and normally fails
    // at open.
    void record(const std::vector<RecordedPing>& pings) {
        ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
        std::vector<U8> samples(PING_MAX_SAMPLES);
        U32 index = 0;
        for (const RecordedPing& r : pings) {
            PING_DESCRIPTOR p = {};
            p.Beam = r.beam;
            p.u8Transducer = r.transducer;
            p.u8TransmitCycles = 8;
            // The beam number is part of the frequency, so the published frequencies show which
            // beam they came from.
            p.u32TransmitFrequencyHertz = 200000 + r.beam;
            p.u32NumberOfSamples = r.samples;
            // The whole ping is filled with its index, counted across all beams, so the first
            // sample identifies it. The cast wraps after 255 pings.
            std::fill(samples.begin(), samples.end(), (U8)index++);
            p.pu8RawSonarData = samples.data();
            p.u32TimeStampMilliSeconds = 5000 + r.time;
            T_MMC_vSaveRawDataToMMC(&p);
        }
        T_MMC_vCloseSonarMMCFiles(FALSE);
    }
    bool open() { return T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT"); }
    std::string file(const char* name) const { return root.file(std::string("mnt/mmc0/RECORD/R00001/") + name); }
    // One read: the result, with the wait and the ping's beam, time and first sample.
    struct Read {
        U32 result;
        S32 wait;
        BEAM beam;
        U32 time;
        U8 sample;
    };
    Read read(U32 mode) {
        // Beam, time, first sample and wait start at values the recordings do not use, so a field
        // that the reader left alone is visible in the result.
        d.Beam = 255;
        d.u32TimeStampMilliSeconds = 0xFFFFFFFF;
        raw[0] = 0xEE;
        S32 wait = -99;
        BOOLEAN needSeek = FALSE;
        const U32 r = T_MMC_u32ReadPingFromMMC(&d, &wait, mode, &needSeek);
        return {r, wait, d.Beam, d.u32TimeStampMilliSeconds, raw[0]};
    }
    // The pings delivered in a mode until the reader stops giving them (or max reads).
    std::vector<Read> play(U32 mode, int max = 40) {
        std::vector<Read> out;
        for (int i = 0; i < max; i++) {
            const Read r = read(mode);
            out.push_back(r);
            if (r.result == 0 && r.wait >= 300) break;
        }
        return out;
    }
    TempDir root;
    std::vector<U8> raw;
    PING_DESCRIPTOR d = {};
};

TEST_F(Playback, TwoBeamsPlayInTimeOrderAndEnd) {
    // Beam 2 ends at 150 and beam 0 at 200, so the end of beam 2 has to be reported between the
    // last two pings.
    record({{0, 0}, {2, 50}, {0, 100}, {2, 150}, {0, 200}});
    ASSERT_TRUE(open());
    struct Want {
        U32 result;
        BEAM beam;
        U32 time;
        S32 wait;  // at most
    } want[] = {
        {1, 0, 0, 0}, {1, 2, 50, 50}, {1, 0, 100, 50}, {1, 2, 150, 50},
        {2, 2, 0, 10},  // beam 2's end, told after its last ping
        {1, 0, 200, 50},
        {2, 0, 0, 10},
    };
    for (const Want& w : want) {
        const Read r = read(PLAYBACK_MODE_FORWARD);
        SCOPED_TRACE(w.time);
        EXPECT_EQ(r.result, w.result);
        EXPECT_EQ(r.beam, w.beam);
        // An end report carries no ping, so its time is not compared.
        if (w.result == 1) {
            EXPECT_EQ(r.time, w.time);
        }
        EXPECT_LE(r.wait, w.wait);
        // Waits may fall up to 20 ms short of the recorded gap: for 50, anything from 30 to 50
        // passes.
        EXPECT_GE(r.wait, w.wait - 20);
    }
    // Each beam's transducer and frequency were published.
    U32 v = 0;
    // CPFL holds beam 0's frequency, 200000 + 0, and CPFS beam 2's, 200000 + 2.
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("CPFL"), &v));
    EXPECT_EQ(v, 200000u);
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("CPFS"), &v));
    EXPECT_EQ(v, 200002u);
}

TEST_F(Playback, SpeedsAndWaits) {
    std::vector<RecordedPing> pings;
    for (U32 i = 0; i < 12; i++) pings.push_back({1, i * 100});
    // The last ping is at 6200 and the one before at 1100, a gap of 5100 ms.
    pings.push_back({1, 1200 + 5000});  // a gap longer than 2 s
    record(pings);
    struct Case {
        U32 mode;
        std::vector<U8> samples;  // the pings delivered, by their first sample
        // The recorded step of 100 ms scaled by the speed: 100 / 4 = 25, 100 / 2 = 50, and 100 * 2
        // = 200 for slow.
        S32 wait;                  // of the second delivered ping, at most
    } cases[] = {
        {PLAYBACK_MODE_4XFORWARD, {0, 4, 8, 12}, 25},
        {PLAYBACK_MODE_2XFORWARD, {0, 2, 4, 6, 8, 10, 12}, 50},
        {PLAYBACK_MODE_FORWARD_SLOW, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Opening again starts the replay from the first ping for each speed.
        ASSERT_TRUE(open());
        std::vector<U8> got;
        std::vector<S32> waits;
        // The bound keeps the test from hanging if the end, result 2, is not reported.
        for (int i = 0; i < 60; i++) {
            const Read r = read(c.mode);
            if (r.result == 1) got.push_back(r.sample), waits.push_back(r.wait);
            if (r.result == 2) break;
            if (r.result == 0) {
                EXPECT_EQ(r.wait, 5) << "a skipped ping";
            }
        }
        EXPECT_EQ(got, c.samples);
        ASSERT_GE(waits.size(), 2u);
        EXPECT_LE(waits[1], c.wait);
    }
    // The gap of more than 2 s is waited for 2 s at most.
    ASSERT_TRUE(open());
    S32 last = 0;
    // The thirteenth read delivers the ping after the long gap, so just its wait is kept.
    for (int i = 0; i < 13; i++) last = read(PLAYBACK_MODE_FORWARD).wait;
    EXPECT_LE(last, 2000);
    EXPECT_GE(last, 1980);
}

TEST_F(Playback, ReverseFromTheStartScrollsBlankPings) {
    record({{0, 0}, {0, 100}, {0, 200}, {0, 300}, {0, 400}, {0, 500}, {0, 600}});
    ASSERT_TRUE(open());
    const Read r = read(PLAYBACK_MODE_REVERSE);
    // Result 238 stands for a blank ping, given when there is nothing earlier to read.
    EXPECT_EQ(r.result, 238u);
    EXPECT_EQ(r.beam, 0);
    EXPECT_EQ(r.wait, 100) << "the first delay (0) is out of range";
    const Read again = read(PLAYBACK_MODE_REVERSE);
    EXPECT_EQ(again.result, 238u);
    // The delay is the average over the first five steps, from the ping at 0 to the one at 500.
    EXPECT_EQ(again.wait, 100) << "the blank delay: (500 - 0) / 5";
    // The same blank delay of 100 divided by the speed of 4.
    EXPECT_EQ(read(PLAYBACK_MODE_4XREVERSE).wait, 25);
}

TEST_F(Playback, EndThenEndFillReadsBackwards) {
    record({{1, 0}, {1, 100}, {1, 200}, {1, 300}});
    ASSERT_TRUE(open());
    // Sets a known status first, so that BUSY_ENDFILL below must come from the read.
    T_MMC_vSetSaveStatus(SUCCESS);
    const Read end = read(PLAYBACK_MODE_END);
    // This read delivers no ping. It moves CPSP on to the end fill mode, and the pings then come
    // from reads in that mode, newest first.
    EXPECT_EQ(end.result, 0u);
    EXPECT_EQ(end.wait, 50);
    U32 cpsp = 0;
    H_DATABASE_bFetchU32(FCC("CPSP"), &cpsp);
    EXPECT_EQ(cpsp, (U32)PLAYBACK_MODE_END_FILL);
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL);
    std::vector<U8> got;
    for (int i = 0; i < 4; i++) {
        const Read r = read(PLAYBACK_MODE_END_FILL);
        EXPECT_EQ(r.wait, 5);
        if (r.result == 1) got.push_back(r.sample);
    }
    EXPECT_EQ(got, (std::vector<U8>{3, 2, 1, 0}));
    EXPECT_EQ(read(PLAYBACK_MODE_END_FILL).result, 238u) << "past the start";
    // The status does not change to done by running past the start; it takes this call.
    T_MMC_vSetEndFillDone();
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL_DONE);
}

TEST_F(Playback, DamagedRecordsAndTransducerZero) {
    // The connected transducer has to be known before the recording is opened, because pings
    // stored with transducer 0 take it over.
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 7, P_NORMAL);
    record({{0, 0, 0}, {0, 100, 0}, {0, 200, 0}, {0, 300, 0}});
    // The second record's sync word ends in 0x40: skipped as damaged.
    std::vector<U8> son = readBytes(file("B000.SON"));
    // A record is a 67-byte header and its samples, so with 50 samples the second one starts at
    // 117, and + 3 is the last byte of its sync word.
    son[117 + 3] = 0x40;
    ASSERT_TRUE(writeBytes(file("B000.SON"), son));
    ASSERT_TRUE(open());
    std::vector<U8> got;
    // Six reads leave room for the skipped record and the end beside the three good pings.
    for (int i = 0; i < 6; i++) {
        const Read r = read(PLAYBACK_MODE_FORWARD);
        if (r.result == 1) got.push_back(r.sample);
    }
    EXPECT_EQ(got, (std::vector<U8>{0, 2, 3}));
    U32 v = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("CPTS"), &v));
    EXPECT_EQ(v, 7u) << "transducer 0 plays as the one connected";
    // Closing gives the connected transducer back.
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 3, P_NORMAL);
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SSTS"), &v));
    EXPECT_EQ(v, 7u);
}

TEST_F(Playback, SampleCountAboveWhatIsReadIsCut) {
    record({{1, 0, 1, 100}, {1, 100, 1, 100}});
    // The first record claims 200,000 samples (field 32 at offset 62).
    std::vector<U8> son = readBytes(file("B001.SON"));
    // High byte first: 0x00030D40 is 200000.
    son[62] = 0x00, son[63] = 0x03, son[64] = 0x0D, son[65] = 0x40;
    ASSERT_TRUE(writeBytes(file("B001.SON"), son));
    ASSERT_TRUE(open());
    const Read r = read(PLAYBACK_MODE_FORWARD);
    EXPECT_EQ(r.result, 1u);
    // Two records of 67 + 100 bytes make 334, so the count is cut to 334 - 67 = 267. That is all
    // that follows the first header, the second record's bytes included.
    EXPECT_EQ(d.u32NumberOfSamples, (U32)son.size() - 67) << "the samples there were";
}

TEST_F(Playback, MissingBeamsAndBadIndex) {
    EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, nullptr));
    EXPECT_FALSE(open()) << "no recording";
    record({{1, 0}, {1, 100}});
    // The sonar file is still there, but a beam without its index does not count, and this
    // recording has no other beam.
    std::filesystem::remove(file("B001.IDX"));
    EXPECT_FALSE(open()) << "no beam with both files";
    record({{1, 0}, {1, 100}});  // R00002
    // Opens once undamaged, which shows that a later difference comes from the changed index byte.
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00002.DAT"));
    // An index entry pointing past the sonar file pauses the replay.
    const std::string idx = root.file("mnt/mmc0/RECORD/R00002/B001.IDX");
    std::vector<U8> b = readBytes(idx);
    b[4] = 0x7F;
    ASSERT_TRUE(writeBytes(idx, b));
    // Opened again after the edit, and opening still succeeds: the bad entry shows at the first
    // read, which delivers nothing, asks for a wait of 300 and sets CPSP to paused.
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00002.DAT"));
    const Read r = read(PLAYBACK_MODE_FORWARD);
    EXPECT_EQ(r.result, 0u);
    EXPECT_EQ(r.wait, 300);
    U32 cpsp = 0;
    H_DATABASE_bFetchU32(FCC("CPSP"), &cpsp);
    EXPECT_EQ(cpsp, (U32)PLAYBACK_MODE_PAUSED);
}

}  // namespace
