/*
 * Checks the transmit-cycle tables row by row, then the calculation that picks a cycle count from
 * beam, depth and transducer. The fixture starts the runtime and database afresh for each test,
 * and its two helpers write the entries that the cases vary, the low frequency and the side
 * frequency. These entries must be set before the calculation is called, as they are not among its
 * arguments. A last test expects a beam number above 3 to end the process.
 */
#include "sonar/s_txcycles.h"

#include <gtest/gtest.h>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

namespace {

class TxCycles : public ::testing::Test {
protected:
    void SetUp() override {
        // This style runs the test binary again for the death test, so SetUp runs a second time in
        // the child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child inherits TESSIX_CWD from its parent's environment and so works in the parent's
        // directory; m_data stays null there.
        if (!::testing::internal::InDeathTestChild()) {
            m_data = std::make_unique<tessix_test::TempDir>();
            setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        }
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    static void lowFrequency(U32 kHz) {
        H_DATABASE_bUpdateEverythingU32(FCC("CSFL"), kHz, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    static void sideFrequency(FOURCHARID key) {
        H_DATABASE_bUpdateEverythingU32(FCC("SVKF"), key, P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    }
    std::unique_ptr<tessix_test::TempDir> m_data;
};

TEST_F(TxCycles, TablesAreIndexedByWholeMetresAndNeverShrink) {
    const struct {
        const DEPTHCYCLES* table;
        // Kept by hand, since the pointer carries no size: a count too large would read past the
        // table.
        U32 rows;
    } tables[] = {{gDepthCycles200kHzMapping, 153},
                  {gDepthCycles455kHzDownBeamMapping, 47},
                  {gDepthCycles455kHzDIMapping, 17}};
    for (const auto& t : tables)
        for (U32 d = 0; d < t.rows; d++) {
            EXPECT_EQ(t.table[d].u32Depth, d);
            // Row 0 has no row before it, and d - 1 would wrap round as unsigned.
            if (d > 0) {
                EXPECT_GE(t.table[d].u32TxCycles, t.table[d - 1].u32TxCycles) << d;
            }
        }
    // Where the steps change width.
    EXPECT_EQ(gDepthCycles200kHzMapping[73].u32TxCycles, 23u);
    EXPECT_EQ(gDepthCycles200kHzMapping[91].u32TxCycles, 29u);
    EXPECT_EQ(gDepthCycles200kHzMapping[92].u32TxCycles, 30u);
    EXPECT_EQ(gDepthCycles200kHzMapping[152].u32TxCycles, 60u);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[17].u32TxCycles, 17u);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[23].u32TxCycles, 18u);
    EXPECT_EQ(gDepthCycles455kHzDownBeamMapping[31].u32TxCycles, 25u);
    EXPECT_EQ(gDepthCycles455kHzDIMapping[3].u32TxCycles, 5u);
    EXPECT_EQ(gDepthCycles455kHzDIMapping[4].u32TxCycles, 6u);
}

TEST_F(TxCycles, CyclesByBeamDepthAndTransducer) {
    const struct {
        const char* name;
        BEAM beam;
        float depth;
        U32 transducer;
        U32 lowKHz;
        FOURCHARID side;  // 0: "SVKF" absent
        U8 cycles;
    } cases[] = {
        {"83 kHz, 95 m", 0, 95.0f, 1, 83, 0, 11},
        {"83 kHz, 60 m", 0, 60.0f, 1, 83, 0, 8},
        {"83 kHz, deep is capped", 0, 300.0f, 1, 83, 0, 20},
        {"50 kHz, 95 m", 0, 95.0f, 1, 50, 0, 10},
        {"50 kHz, exactly 15 m", 0, 15.0f, 1, 50, 0, 2},
        {"50 kHz, 15.5 m", 0, 15.5f, 1, 50, 0, 3},
        {"50 kHz, 60 m", 0, 60.0f, 1, 50, 0, 7},
        {"50 kHz, very deep is capped", 0, 2000.0f, 1, 50, 0, 50},
        {"200 kHz table capped at 50", 1, 152.9f, 1, 83, 0, 50},
        {"transducer 11 gets five more", 1, 152.9f, 11, 83, 0, 55},
        {"deep on a short-pulse transducer", 1, 200.0f, 33, 83, 0, 30},
        {"table below the cap", 1, 37.0f, 15, 83, 0, 12},
        {"negative depth counts as 0", 1, -5.0f, 1, 83, 0, 2},
        {"side: down-beam table", 2, 30.0f, 15, 83, 0, 25},
        {"side: beyond the table", 2, 80.0f, 15, 83, 0, 40},
        {"side: 812 kHz selected", 2, 30.0f, 31, 83, FCC("SSF5"), 17},
        {"side: another frequency", 2, 30.0f, 31, 83, FCC("SSF4"), 7},
        {"side: other transducers", 2, 30.0f, 1, 83, 0, 7},
        {"down: beyond the table", 3, 20.0f, 17, 83, 0, 18},
        {"down: table", 3, 10.0f, 17, 83, 0, 12},
        {"down: 812 kHz selected", 3, 10.0f, 37, 83, FCC("SSF5"), 17},
        {"down: other transducers", 3, 10.0f, 2, 83, 0, 7},
    };
    // The database keeps its entries from one case to the next, so each case sets or deletes both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lowFrequency(c.lowKHz);
        if (c.side)
            sideFrequency(c.side);
        else
            H_DATABASE_vDeleteEntry(FCC("SVKF"));
        // For example, transducer 11 at 152.9 m: row 152 holds 60 cycles, the cap makes it 50, and
        // five more give 55.
        EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(c.beam, c.depth, 0.0f, c.transducer), c.cycles);
    }
}

using TxCyclesDeathTest = TxCycles;

TEST_F(TxCyclesDeathTest, BeamAboveThreeIsFatal) {
    // 4 is the first beam number out of range; the call runs in the child, so the exit with code
    // 10 leaves the test program running.
    EXPECT_EXIT(S_TXCYCLES_u8CalculateTxCycles(4, 10.0f, 0.0f, 1), ::testing::ExitedWithCode(10), "");
}

}  // namespace
