/*
 * Checks the transmit block that the sequence builders produce, byte for byte, against a block
 * written by hand at fixed offsets. The block and the expectation both start out filled with the
 * same marker byte, so a comparison also catches a builder that writes a field it should leave
 * alone. Most tests are tables: each row names the arguments and a function that fills in the
 * expected bytes, and the loop refills the block before the next row. The last tests cover the
 * small helpers for pulses, receive codes, ping delay and sequence copies.
 */
#include "sonar/s_coproc.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

// Marks bytes that no one wrote. A non-zero pattern is needed because builders write many real
// zeros, which would hide a missing write.
constexpr U8 kUntouched = 0xEE;

// The expected block, written field by field at the offsets of the wire layout.
struct Expected {
    // Four sequences of 34 bytes take 136, the depth 4 and the sequence count 1; the last byte,
    // 141, stays untouched in these tests.
    std::vector<U8> b = std::vector<U8>(142, kUntouched);
    void u8(size_t at, U8 v) { b[at] = v; }
    // Low byte first: 200 is stored as C8 00. Shifting by hand keeps the expectation independent
    // of the host's byte order and of alignment, since fields start at odd offsets.
    void u16(size_t at, U16 v) {
        b[at] = (U8)v;
        b[at + 1] = (U8)(v >> 8);
    }
    void u32(size_t at, U32 v) {
        for (int i = 0; i < 4; i++) b[at + i] = (U8)(v >> (8 * i));
    }
    // The tables fill this by position, so the order of the fields must not change. Cycles follow
    // the frequencies here but come first in G.
    struct Seq {
        U8 channel;
        U16 freq, end, cycles;
        U8 mode, output, duty;
        // The expected values are 0 for TXPOWER_AUTO, 1 for LOW, 2 for MED and 3 for HI.
        U32 power0;
        U32 samples;
        U8 rxFreq, bandwidth, rxEnable;
    };
    // A sequence as the single-transmit builder fills it; eTxPower1, the levels and bTxFail stay.
    void seq(int slot, const Seq& s) {
        // Slot 2, for example, starts at byte 68.
        const size_t o = 34 * slot;
        u8(o + 0, s.channel);
        u16(o + 1, s.freq);
        u16(o + 3, s.end);
        u16(o + 5, s.cycles);
        u8(o + 7, s.mode);
        u8(o + 8, s.output);
        u8(o + 9, s.duty);
        // Bytes 10, 21, 22 and 27 get the same values whatever the arguments. Bytes 15 to 20 and
        // byte 33 are skipped and keep the marker. Tests of builders that differ overwrite single
        // bytes after calling this.
        u8(o + 10, 0);
        u32(o + 11, s.power0);
        u8(o + 21, 0);
        u8(o + 22, 26);
        u32(o + 23, s.samples);
        u16(o + 27, 50);
        u8(o + 29, s.rxFreq);
        u8(o + 30, s.bandwidth);
        u8(o + 31, s.rxEnable);
        // Byte 32 says that the slot is in use; emptySlot() writes 0 to the same place and leaves
        // the rest of the slot alone.
        u8(o + 32, 1);
    }
    void emptySlot(int slot) { u8(34 * slot + 32, 0); }
    void tail(U32 depth, U8 sequences) {
        u32(136, depth);
        u8(140, sequences);
    }
};

// Returns an empty string when all bytes match, otherwise each mismatch with its index. Dividing
// the index by 34 gives the slot: 98 is byte 30 of slot 2. It reads as many bytes as the
// expectation holds, so the block must be at least that long.
std::string diff(const U8* got, const std::vector<U8>& want) {
    std::string out;
    char line[64];
    for (size_t i = 0; i < want.size(); i++) {
        if (got[i] == want[i]) continue;
        snprintf(line, sizeof line, " [%zu] got %02X want %02X", i, got[i], want[i]);
        out += line;
    }
    return out;
}

class TransmitBlock : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        memset(&m_tx, kUntouched, sizeof m_tx);
    }
    // The setting is in metres while the block carries feet: 30.48 m must come out as 100. Tests
    // that do not call this expect a depth of 0.
    void setLowerRangeMetres(float metres) {
        H_DATABASE_bUpdateEverythingFloat(FCC("SSLD"), metres, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
    // Looks at the structure as raw memory, so the comparison covers its layout as well as its
    // values.
    const U8* bytes() const { return reinterpret_cast<const U8*>(&m_tx); }

    // Groups in argument order: 200 kHz, LF, side-looking, down-looking.
    struct G {
        U8 cycles;
        U32 samples;
        U16 freq, end;
        TXPOWER power;
    };
    // In the expected blocks the noise argument appears in byte 30 and the ice argument in byte
    // 31. parallel() differs: there maxWk lands in byte 30 and noise in byte 31.
    void single(G a, G lf, G side, G down, SIDECHANNELS which, U32 transducer, U8 ice, U8 noise) {
        S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
            &m_tx, a.cycles, a.samples, a.freq, a.end, a.power, lf.cycles, lf.samples, lf.freq, lf.end,
            lf.power, side.cycles, side.samples, side.freq, side.end, side.power, down.cycles, down.samples,
            down.freq, down.end, down.power, which, transducer, ice, noise);
    }
    void parallel(G a, G lf, G side, G down, SIDECHANNELS which, U32 transducer, U32 maxWk, U8 noise) {
        S_COPROC_vBuildTxSequenceForAllBeams(
            &m_tx, a.cycles, a.samples, a.freq, a.end, a.power, lf.cycles, lf.samples, lf.freq, lf.end,
            lf.power, side.cycles, side.samples, side.freq, side.end, side.power, down.cycles, down.samples,
            down.freq, down.end, down.power, which, transducer, maxWk, noise);
    }

    // One block of a table: the groups, the sides, the transducer and the bytes it must give.
    struct Road {
        const char* name;
        G a, lf, side, down;
        SIDECHANNELS which;
        U32 transducer;
        // A plain function pointer, so the lambdas in the tables cannot capture anything.
        void (*expect)(Expected&);
    };

    MULTI_TX m_tx;
    // Stands for a group that takes no part. Zero samples matter here, not the zero frequency
    // alone: a group with samples but start frequency 0 still gets a sequence.
    static constexpr G kNone = {0, 0, 0, 0, TXPOWER_AUTO};
};

// The 2D road at 200 and 83 kHz, spelled out byte by byte.
TEST_F(TransmitBlock, TwoDRoadIsTwoSequencesWithTheThirdSlotMarkedEmpty) {
    setLowerRangeMetres(30.48f);  // 100 ft
    single({20, 3000, 200, 200, TXPOWER_HI}, {12, 1500, 83, 83, TXPOWER_MED}, kNone, kNone, BOTH, 27, 0, 2);
    const char* want =
        "00 C800 C800 1400 01 00 32 00 03000000 EEEEEEEE EE EE 00 1A B80B0000 3200 1B 02 00 01 EE"
        "00 5300 5300 0C00 01 00 32 00 02000000 EEEEEEEE EE EE 00 1A DC050000 3200 1B 02 00 01 EE"
        "EE EEEE EEEE EEEE EE EE EE EE EEEEEEEE EEEEEEEE EE EE EE EE EEEEEEEE EEEE EE EE EE 00 EE"
        "EE EEEE EEEE EEEE EE EE EE EE EEEEEEEE EEEEEEEE EE EE EE EE EEEEEEEE EEEE EE EE EE EE EE"
        "64000000 02 EE";
    std::vector<U8> expected;
    // Reads the text as pairs of hex digits. The step at the end of the body and the one in the
    // loop header together pass a pair, so the digits between two spaces must be even in number.
    for (const char* p = want; *p; p++) {
        if (*p == ' ') continue;
        expected.push_back((U8)std::stoul(std::string(p, 2), nullptr, 16));
        p++;
    }
    // Must hold before the comparison, because diff() takes its length from the expectation: a
    // short one would leave bytes unchecked and a long one would read past the block.
    ASSERT_EQ(expected.size(), 142u);
    EXPECT_EQ(diff(bytes(), expected), "");
    // The builder also remembers the depth it put into the block, in feet.
    EXPECT_EQ(S_COPROC_u32GetLastSetDepth(), 100u);
}

TEST_F(TransmitBlock, SingleTransmitRoads) {
    const G k200 = {16, 2000, 200, 200, TXPOWER_AUTO};
    const G kLF50 = {8, 2000, 50, 50, TXPOWER_LOW};
    const G kLF83 = {10, 1200, 83, 83, TXPOWER_MED};
    const G kSide = {30, 4000, 455, 455, TXPOWER_HI};
    const G kDown = {25, 5000, 800, 800, TXPOWER_MED};
    const Road cases[] = {
        // The 50 kHz element takes no noise filter: byte 30 is 0 in every sequence.
        {"side-looking ping, 50 kHz LF", k200, kLF50, kSide, kNone, BOTH, 9,
         [](Expected& e) {
             e.seq(0, {0, 200, 200, 16, 1, 0, 50, 0, 2000, 9, 0, 1});
             e.seq(1, {0, 50, 50, 8, 1, 0, 50, 1, 2000, 9, 0, 1});
             // The side group becomes two sequences, channel 1 for the left and 2 for the right.
             // With the two 2D groups that fills all four slots, so no slot is marked empty.
             e.seq(2, {1, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 0, 1});
             e.seq(3, {2, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 0, 1});
             e.tail(0, 4);
         }},
        {"down-looking ping", k200, kLF83, kNone, kDown, BOTH, 9,
         [](Expected& e) {
             e.seq(0, {0, 200, 200, 16, 1, 0, 50, 0, 2000, 9, 3, 1});
             e.seq(1, {0, 83, 83, 10, 1, 0, 50, 2, 1200, 9, 3, 1});
             // Slot 3 is left as it was: the last group took part.
             e.seq(2, {3, 800, 800, 25, 1, 0, 50, 2, 5000, 9, 3, 1});
             e.tail(0, 3);
         }},
        {"no 200 kHz: LF in slot 0, right side only", kNone, kLF83, kSide, kNone, RIGHT_SIDE, 9,
         [](Expected& e) {
             // Sequences are packed from slot 0 without gaps: the LF pulse moves up but keeps
             // channel 0, and a right side alone keeps channel 2.
             e.seq(0, {0, 83, 83, 10, 1, 0, 50, 2, 1200, 9, 3, 1});
             e.seq(1, {2, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 3, 1});
             e.emptySlot(2);
             e.tail(0, 2);
         }},
        {"left side only", kNone, kNone, kSide, kNone, LEFT_SIDE, 9,
         [](Expected& e) {
             e.seq(0, {1, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 3, 1});
             e.emptySlot(1);
             e.tail(0, 1);
         }},
        // A zero frequency disables the pulse but the sequence still counts.
        {"200 kHz start frequency 0",
         {16, 2000, 0, 200, TXPOWER_AUTO},
         kNone,
         kNone,
         kNone,
         BOTH,
         9,
         [](Expected& e) {
             // Channel 255 switches the pulse off while the other fields, even the end frequency
             // of 200, are still written.
             e.seq(0, {255, 0, 200, 16, 1, 0, 50, 0, 2000, 9, 3, 1});
             e.emptySlot(1);
             e.tail(0, 1);
         }},
        // Five groups: the down-looking one has no room and is left out.
        {"five groups", k200, kLF83, kSide, kDown, BOTH, 9,
         [](Expected& e) {
             e.seq(0, {0, 200, 200, 16, 1, 0, 50, 0, 2000, 9, 3, 1});
             e.seq(1, {0, 83, 83, 10, 1, 0, 50, 2, 1200, 9, 3, 1});
             e.seq(2, {1, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 3, 1});
             e.seq(3, {2, 455, 455, 30, 1, 0, 50, 3, 4000, 9, 3, 1});
             e.tail(0, 4);
         }},
        {"nothing asked for", kNone, kNone, kNone, kNone, BOTH, 9,
         [](Expected& e) {
             // Besides the empty mark only the depth and the count are written.
             e.emptySlot(0);
             e.tail(0, 0);
         }},
    };
    for (const Road& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() fills the block once per test, so each row has to do it again or it would see
        // the bytes of the row before.
        memset(&m_tx, kUntouched, sizeof m_tx);
        single(c.a, c.lf, c.side, c.down, c.which, c.transducer, 1, 3);
        Expected e;
        c.expect(e);
        EXPECT_EQ(diff(bytes(), e.b), "");
    }
}

TEST_F(TransmitBlock, LowFrequencyNoiseRuleFollowsTheEndFrequency) {
    // The start frequency is 50 in all rows, so only the end frequency can make the difference: 74
    // clears byte 30 and 75 keeps the noise value 7. An end of 0, or an LF group without samples,
    // keeps it too.
    const struct {
        U16 end;
        U32 samples;
        U8 byte30;
    } cases[] = {{50, 1000, 0}, {74, 1000, 0}, {75, 1000, 7}, {83, 1000, 7}, {0, 1000, 7}, {50, 0, 7}};
    for (const auto& c : cases) {
        memset(&m_tx, kUntouched, sizeof m_tx);
        single({16, 2000, 200, 200, TXPOWER_AUTO}, {8, c.samples, 50, c.end, TXPOWER_LOW}, kNone, kNone, BOTH,
               9, 0, 7);
        // The 200 kHz sequence is checked as well, because the LF group decides byte 30 for the
        // whole block.
        for (int s = 0; s < m_tx.u8NumberOfSequences; s++)
            EXPECT_EQ(bytes()[34 * s + 30], c.byte30) << "end " << c.end << " samples " << c.samples;
    }
}

TEST_F(TransmitBlock, ParallelBuilderWithoutSamplesOnlySetsTheDepth) {
    setLowerRangeMetres(60.96f);  // 200 ft
    parallel(kNone, kNone, kNone, kNone, BOTH, 26, 1, 2);
    Expected e;
    // Only bytes 136 to 139 change. Even the sequence count keeps the marker, so tail() cannot be
    // used here.
    e.u32(136, 200);
    EXPECT_EQ(diff(bytes(), e.b), "");
    EXPECT_EQ(S_COPROC_u32GetLastSetDepth(), 200u);
}

TEST_F(TransmitBlock, ParallelBuilderFillsOnePulsePerSequence) {
    // Both 2D groups: two sequences of the largest sample count; byte 30 the imaging mode and
    // byte 31 the noise byte.
    parallel({16, 2000, 200, 200, TXPOWER_HI}, {10, 3000, 83, 83, TXPOWER_LOW}, kNone, kNone, BOTH, 9, 4, 2);
    Expected e;
    e.seq(0, {0, 200, 200, 16, 1, 0, 50, 3, 3000, 9, 4, 2});
    e.seq(1, {0, 83, 83, 10, 1, 0, 50, 1, 3000, 9, 4, 2});
    // Unused slots get channel 255, but their byte 32 is not cleared in this case, unlike the sets
    // that unusedFrom() describes.
    e.u8(34 * 2, 255);
    e.u8(34 * 3, 255);
    e.tail(0, 2);
    EXPECT_EQ(diff(bytes(), e.b), "");

    // The down-looking beam alone: channel and output 3 on transducer 26.
    memset(&m_tx, kUntouched, sizeof m_tx);
    parallel(kNone, kNone, kNone, {25, 5000, 800, 800, TXPOWER_MED}, BOTH, 26, 4, 2);
    Expected d;
    d.seq(0, {3, 800, 800, 25, 1, 3, 50, 0, 5000, 26, 4, 2});
    d.b.at(11) = d.b.at(12) = d.b.at(13) = d.b.at(14) = kUntouched;  // eTxPower0 not written
    // On output 3 the power goes into the second power field at byte 15. The 0 given to seq() for
    // the first field is only a filler, which the line above turns back into the marker.
    d.u32(15, TXPOWER_MED);
    d.u8(34, 255);
    d.u8(68, 255);
    d.u8(102, 255);
    d.tail(0, 1);
    EXPECT_EQ(diff(bytes(), d.b), "");
}

// The slots a set leaves unused carry channel 255; the first of them is marked empty.
void unusedFrom(Expected& e, int from) {
    for (int i = from; i < 4; i++) e.u8(34 * i, 255);
    // Needs a slot from 0 to 3. With 4 the mark would land at byte 168, past the end of the block,
    // so full sets do not call this.
    e.emptySlot(from);
}

// Pulses that would fire together cannot share a sequence on the wire: they are pinged in turn,
// each in a sequence of its own with its own sample count and power, its output its channel.
TEST_F(TransmitBlock, ParallelBuilderPingsPulsesThatWouldShareASequenceInTurn) {
    const G k200 = {16, 2000, 200, 200, TXPOWER_HI};
    const G kLF = {10, 3000, 83, 83, TXPOWER_LOW};
    // Start and end frequency differ in the side and down groups, so a builder that swapped them
    // or copied one into both would show up.
    const G kSide = {30, 1400, 400, 500, TXPOWER_MED};
    const G kDown = {25, 5000, 420, 520, TXPOWER_HI};
    const Road cases[] = {
        {"combined transducer: 200 kHz, left, right, down", k200, kNone, kSide, kDown, BOTH, 31,
         [](Expected& e) {
             e.seq(0, {0, 200, 200, 16, 1, 0, 50, 3, 2000, 31, 0, 7});
             e.seq(1, {1, 400, 500, 30, 1, 1, 50, 2, 1400, 31, 0, 7});
             e.seq(2, {2, 400, 500, 30, 1, 2, 50, 2, 1400, 31, 0, 7});
             e.seq(3, {3, 420, 520, 25, 1, 3, 50, 3, 5000, 31, 0, 7});
             e.tail(0, 4);
         }},
        {"five groups: the LF gives way", k200, kLF, kSide, kDown, BOTH, 31,
         [](Expected& e) {
             // The result equals the row above although an LF group was passed. The
             // single-transmit builder settles the same shortage of slots by leaving out the
             // down-looking group.
             e.seq(0, {0, 200, 200, 16, 1, 0, 50, 3, 2000, 31, 0, 7});
             e.seq(1, {1, 400, 500, 30, 1, 1, 50, 2, 1400, 31, 0, 7});
             e.seq(2, {2, 400, 500, 30, 1, 2, 50, 2, 1400, 31, 0, 7});
             e.seq(3, {3, 420, 520, 25, 1, 3, 50, 3, 5000, 31, 0, 7});
             e.tail(0, 4);
         }},
        {"LF and the right side; the down element on channel 2 elsewhere", kNone, kLF, kSide, kDown,
         RIGHT_SIDE, 9,
         [](Expected& e) {
             e.seq(0, {0, 83, 83, 10, 1, 0, 50, 1, 3000, 9, 0, 7});
             e.seq(1, {2, 400, 500, 30, 1, 2, 50, 2, 1400, 9, 0, 7});
             // On transducer 9 the down pulse shares channel 2 with the right side, yet it keeps a
             // slot, sample count and power of its own.
             e.seq(2, {2, 420, 520, 25, 1, 2, 50, 3, 5000, 9, 0, 7});
             unusedFrom(e, 3);
             e.tail(0, 3);
         }},
        {"both sides without a 2D beam", kNone, kNone, kSide, kNone, BOTH, 36,
         [](Expected& e) {
             e.seq(0, {1, 400, 500, 30, 1, 1, 50, 2, 1400, 36, 0, 7});
             e.seq(1, {2, 400, 500, 30, 1, 2, 50, 2, 1400, 36, 0, 7});
             unusedFrom(e, 2);
             e.tail(0, 2);
         }},
    };
    for (const Road& c : cases) {
        SCOPED_TRACE(c.name);
        memset(&m_tx, kUntouched, sizeof m_tx);
        parallel(c.a, c.lf, c.side, c.down, c.which, c.transducer, 0, 7);
        Expected e;
        c.expect(e);
        EXPECT_EQ(diff(bytes(), e.b), "");
    }
}

// The older builders: one pulse per sequence, the ping delay from "SSCG", no second power.
TEST_F(TransmitBlock, FixedCombinationBuilders) {
    // Only the low byte may reach the block: 0x107 must give a delay of 7 in byte 21.
    H_DATABASE_bUpdateEverythingU32(FCC("SSCG"), 0x107, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    setLowerRangeMetres(30.48f);
    // The order counts: seq() sets byte 21 to 0, and the delay then replaces it. The second power,
    // which seq() leaves untouched, is written as 0 by these builders.
    auto fixed = [](Expected& e, int slot, const Expected::Seq& s) {
        e.seq(slot, s);
        e.u32(34 * slot + 15, 0);
        e.u8(34 * slot + 21, 7);
    };
    struct Case {
        const char* name;
        void (*build)(MULTI_TX*);
        void (*expect)(Expected&, decltype(fixed)&);
    };
    const Case cases[] = {
        {"single down at 83 kHz",
         [](MULTI_TX* t) { S_COPROC_vBuildTxSequenceForSingleDown(t, 83, 12, 1500, TXPOWER_MED, 6, FALSE); },
         [](Expected& e, decltype(fixed)& f) {
             f(e, 0, {0, 83, 83, 12, 1, 0, 50, 2, 1500, 2, 2, 253});
             e.tail(100, 1);
         }},
        {"200 kHz alternating with 50 kHz",
         [](MULTI_TX* t) {
             S_COPROC_vBuildTxSequence200kHzAltLF(t, 16, 2000, TXPOWER_HI, 1, 50, 8, 1000, TXPOWER_LOW, 3,
                                                  FALSE);
         },
         [](Expected& e, decltype(fixed)& f) {
             // The LF pulse goes first although its arguments come after those of the 200 kHz
             // pulse.
             f(e, 0, {0, 50, 50, 8, 1, 0, 50, 1, 1000, 0, 3, 253});
             f(e, 1, {0, 200, 200, 16, 1, 0, 50, 3, 2000, 3, 1, 253});
             e.tail(100, 2);
         }},
        // Listen only; the sample count keeps its low 16 bits.
        {"down-looking beam, no transmit",
         [](MULTI_TX* t) { S_COPROC_vBuildSingleBeamWKPing(t, 800, 25, 0x12345, TXPOWER_MED, 1, TRUE); },
         [](Expected& e, decltype(fixed)& f) {
             // This is the one row whose last argument is TRUE. It expects mode 3 and a duty of
             // 65, where the rows with FALSE have mode 1 or 2 and a duty of 50.
             f(e, 0, {3, 800, 800, 25, 3, 3, 65, 2, 0x2345, 0, 0x10, 239});
             e.tail(100, 1);
         }},
        {"multi side-scan beam 2 listens only",
         [](MULTI_TX* t) {
             S_COPROC_vBuildSingleBeamMSSPing455kHzLR(t, 2, 455, 30, 4000, TXPOWER_HI, 2, FALSE);
         },
         [](Expected& e, decltype(fixed)& f) {
             // An end frequency of 0 is what turns the channel into 255, by the rule the pulse
             // test below checks, while the start frequency of 455 stays in the block.
             f(e, 0, {255, 455, 0, 30, 2, 2, 50, 3, 4000, 0, 0x20, 235});
             e.tail(100, 1);
         }},
        {"200 kHz then 455 kHz down-looking",
         [](MULTI_TX* t) {
             S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(t, 16, 2000, TXPOWER_HI, 1, 30, 4000,
                                                               TXPOWER_MED, 2, FALSE);
         },
         [](Expected& e, decltype(fixed)& f) {
             f(e, 0, {0, 200, 200, 16, 1, 0, 50, 3, 2000, 3, 1, 253});
             f(e, 1, {3, 455, 455, 30, 2, 0, 50, 2, 4000, 3, 0x08, 245});
             e.tail(100, 2);
         }},
        // Pulses fired together cannot be carried: only the set depth changes and nothing is sent.
        {"200 kHz together with LF",
         [](MULTI_TX* t) {
             S_COPROC_vBuildTxSequence200kHzParLF(t, 16, 2000, TXPOWER_HI, 1, 83, 8, 1000, TXPOWER_LOW, 3,
                                                  FALSE);
         },
         [](Expected& e, decltype(fixed)&) { e.tail(100, 0); }},
        {"200 kHz together with the high frequency",
         [](MULTI_TX* t) {
             S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(t, 16, 2000, TXPOWER_HI, 1, 83, 8, 1000,
                                                                  TXPOWER_LOW, 3, 800, 20, 3000, TXPOWER_MED,
                                                                  1, FALSE);
         },
         [](Expected& e, decltype(fixed)&) { e.tail(100, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memset(&m_tx, kUntouched, sizeof m_tx);
        c.build(&m_tx);
        Expected e;
        c.expect(e, fixed);
        EXPECT_EQ(diff(bytes(), e.b), "");
    }
    // Uses the block left by the last row, which has no sequences, and such a block must be
    // refused. A new row with sequences therefore belongs above the last two.
    EXPECT_FALSE(S_COPROC_bSendTxBlock(&m_tx));
}

TEST(TransmitPulse, ZeroFrequencyDisablesOtherwiseTheChannelStays) {
    const struct {
        U16 freq, end;
        BOOLEAN fifty;
        U8 channel, duty;
    } cases[] = {
        {200, 200, TRUE, 3, 50}, {200, 0, TRUE, 255, 50}, {0, 200, FALSE, 255, 65}, {83, 50, FALSE, 3, 65}};
    for (const auto& c : cases) {
        TX_PULSE p;
        memset(&p, 0xEE, sizeof p);
        // Set before the call, because vSetTxPulse() either keeps the channel it finds or
        // overwrites it with 255. A zero in the start or the end frequency is enough to disable
        // the pulse.
        p.u8ChannelId = 3;
        vSetTxPulse(&p, c.freq, 200, TXMODE_DMA, 2, c.fifty, c.end);
        // The casts make a failure print numbers instead of characters, and they hand the macro a
        // copy, so it does not bind a reference to a possibly unaligned field.
        EXPECT_EQ((U32)p.u8ChannelId, (U32)c.channel);
        EXPECT_EQ((U32)p.u8DutyCycle, (U32)c.duty);
        EXPECT_EQ((U32)p.u16TxFreq, (U32)c.freq);
        EXPECT_EQ((U32)p.u16EndFreq, (U32)c.end);
        EXPECT_EQ((U32)p.u16TxCycles, 200u);
        EXPECT_EQ((U32)p.eTxMode, (U32)TXMODE_DMA);
        EXPECT_EQ((U32)p.u8TxOutput, 2u);
        EXPECT_EQ((U32)p.u8Delay, 0u);
    }
}

TEST(ReceiveFrequencyCode, Table) {
    // The first two rows differ only in the 260 kHz entry, which takes the code from 0x0F to 0x03:
    // the 800 kHz entry then no longer adds 0x0C.
    const struct {
        RXFREQ r3, r2, r1;
        U8 code;
    } cases[] = {
        {RXFREQ_UNUSED, RXFREQ_800KHZ, RXFREQ_200KHZ, 0x0F},
        {RXFREQ_260KHZ, RXFREQ_800KHZ, RXFREQ_200KHZ, 0x03},
        {RXFREQ_UNUSED, RXFREQ_455KHZ, RXFREQ_83KHZ, 0x02},
        {RXFREQ_UNUSED, RXFREQ_UNUSED, RXFREQ_50KHZ, 0x00},
        {RXFREQ_UNUSED, RXFREQ_800KHZ, RXFREQ_455KHZ, 0x0C},
        {RXFREQ_260KHZ, RXFREQ_455KHZ, RXFREQ_200KHZ, 0x03},
    };
    for (const auto& c : cases) EXPECT_EQ(S_COPROC_u8SetRxFrequencies(c.r3, c.r2, c.r1), c.code);
}

TEST(PingDelay, LowByteOfTheSettingElseZero) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    // Nothing is stored under SSCG yet, so the delay is 0. The second call uses other arguments as
    // well and still returns just the low byte of 0x1234.
    EXPECT_EQ(S_COPROC_u8GetPingDelay(200, FALSE, FALSE), 0);
    H_DATABASE_bUpdateEverythingU32(FCC("SSCG"), 0x1234, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    EXPECT_EQ(S_COPROC_u8GetPingDelay(83, TRUE, TRUE), 0x34);
}

TEST(CopySequence, CopiesUnchangedAndLeavesItselfAlone) {
    TX_SEQUENCE a, b;
    U8* pa = reinterpret_cast<U8*>(&a);
    // Neighbouring bytes differ (1, 8, 15 and so on), so swapped or shifted bytes inside a field
    // would be noticed.
    for (size_t i = 0; i < sizeof a; i++) pa[i] = (U8)(i * 7 + 1);
    memset(&b, 0, sizeof b);
    S_COPROC_vCopyAndConvertEndianTxSequence(&a, &b);
    EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
    // Source and target may be the same object. b still holds the first copy and serves as the
    // reference.
    S_COPROC_vCopyAndConvertEndianTxSequence(&a, &a);
    EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
}

}  // namespace
