/*
 * Exercises the scrolling history rings: writing columns, rebuilding them from stored samples and
 * copying them to the screen. Stored samples are resampled to the window's rows, coloured through
 * a table and written into the ring, whose next free column is also where the oldest one lies; the
 * copy unrolls the ring so that the newest column ends at the wanted edge. The fixture fills a
 * ring with a marker colour after the window set-up, so a test can tell rebuilt columns from those
 * left alone. Two tests hook the blend function to act in the middle of a rebuild.
 */
#include "history/t_n_history_draw.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_windows.h"
#include "view/t_view.h"

namespace {

using history_test::HistoryTest;

constexpr COLOR kUntouched = 0x1234;
constexpr COLOR kBelowBottom = 0x0F0F;
constexpr COLOR kTrace = 0x7777;

class Rings : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        T_N_HISTORY_vCreateHistoryBitmaps();
        gCOLOR_pcolColorTable[32] = kBelowBottom;
        g_sHistory.BackGroundColor = 0x0000;
        g_sHistory.bDrawDepthLine = FALSE;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        // Colour 0x8000 + v identifies sample value v and cannot equal the marker, bottom or trace
        // colours, whose top bit is clear.
        for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
        t.ePostProcessMode = POST_PROCESS_NONE;
    }
    // Window 0 shows beam `beam`; its ring is pre-filled so that untouched columns show.
    SONAR_WINDOW& showBeam(BEAM beam) {
        // The choice of beam has to be in place before vSetupSonarWindows() lays out the windows,
        // and the fill comes last because it needs the ring of the finished window.
        g_sHistory.beamSelect = beam;
        setView(SONAR_VIEW_PRIORITY);
        vSetupSonarWindows();
        G_BMP_vSet(win(0).ScreenHistory.pBmp, kUntouched);
        return win(0);
    }
    COLOR ring(U32 w, U32 x, U32 rowFromTop) {
        // Physical rows count downwards from the top, unlike the logical y used for most screen
        // checks.
        return *G_PIXEL_pu16Physical(win(w).ScreenHistory.pBmp, (PIXEL)x, (PIXEL)rowFromTop);
    }
    // Every column of a store points into one buffer of `samples` bytes per column.
    void fillStore(BEAM beam, U32 next, U32 samples, U8 (*value)(U32 column, U32 sample)) {
        history_test::vFillStore(m_data[beam], beam, next, samples, value);
    }
    // The combined picture from the low-frequency beam alone, 0x40 everywhere, each of its pixels
    // passed through blend: a hook into the rebuild, 480 calls a column.
    SONAR_WINDOW& lowBeamThrough(COLOR (*blend)(COLOR, U32, BOOLEAN)) {
        s_db_TransducerSelect = 1;
        T_N_HISTORY_vSetupBeamBlending();
        // The overrides follow T_N_HISTORY_vSetupBeamBlending() so that they replace what it
        // chose.
        g_sHistory.sBeamInfo[0].pfBlend = blend;
        g_sHistory.sBeamInfo[1].beamBlend = NO_BEAM;
        SONAR_WINDOW& w = showBeam(BEAM_COMBINED_2D);
        w.u32UpperSample = 0;
        w.u32LowerSample = 480;
        fillStore(0, 0, 600, [](U32, U32) -> U8 { return 0x40; });
        return w;
    }

    // The stores point into these buffers, so they have to live as long as the fixture.
    std::vector<U8> m_data[STORED_BEAMS];
};

TEST_F(Rings, CopyPutsTheNewestColumnAtTheOffset) {
    SONAR_WINDOW& w = showBeam(1);
    BITMAP* r = w.ScreenHistory.pBmp;
    for (U32 x = 0; x < 800; x++)
        for (U32 y = 0; y < 480; y += 97) *G_PIXEL_pu16Physical(r, (PIXEL)x, (PIXEL)y) = (COLOR)(x + y);
    w.ScreenHistory.u16NextFreeColumn = 5;
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> screen(G_BUFFERS_pCreateFullScreenBitmap(),
                                                      G_BUFFERS_vFreeFullScreenBitmap);
    vCopyHistoryToBitmap(screen.get(), &w.ScreenHistory, 800, 799);
    for (U32 x = 0; x < 800; x++) {
        // The newest column is 4, one before the next free one, and belongs at x 799. Going left,
        // x 795 shows column 0, x 794 wraps to column 799 and x 0 shows the oldest, column 5.
        const U32 column = x >= 795 ? x - 795 : x + 5;
        for (U32 y = 0; y < 480; y += 97)
            ASSERT_EQ(*G_PIXEL_pu16Physical(screen.get(), (PIXEL)x, (PIXEL)y), (COLOR)(column + y)) << x;
    }
}

TEST_F(Rings, ColumnsAreWrittenTopDownRepeatedAndWrapped) {
    SONAR_WINDOW& w = showBeam(1);
    w.ScreenHistory.u16NextFreeColumn = 799;
    COLOR column[480];
    for (U32 i = 0; i < 480; i++) column[i] = (COLOR)(0x100 + i);
    // A window 300 rows high keeps its column at the top of the ring.
    vDrawColumnInHistory(column, &w.ScreenHistory, 479, 180);
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 0);
    EXPECT_EQ(ring(0, 799, 0), 0x100);
    EXPECT_EQ(ring(0, 799, 299), 0x100 + 299);
    EXPECT_EQ(ring(0, 799, 300), g_sHistory.BackGroundColor);
    vDuplicateColumnInHistory(&w.ScreenHistory);
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 1);
    for (U32 r = 0; r < 480; r += 37) EXPECT_EQ(ring(0, 0, r), ring(0, 799, r)) << r;
    // Backwards in reverse playback.
    g_sHistory.bReverseScroll = TRUE;
    // In reverse the next free column moves down: column 1 receives a copy of column 2, then the
    // index falls from 1 to 0.
    vDuplicateColumnInHistory(&w.ScreenHistory);
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 0);
    EXPECT_EQ(ring(0, 1, 0), ring(0, 2, 0));  // the newest backwards is next + 1
}

U8 patternA(U32 k, U32 s) {
    // Values differ by 7 between columns and by 3 between samples, modulo 256, so an offset of one
    // in either direction shows.
    return (U8)(k * 7 + s * 3);
}

// What the resampler shows on row i of an H-row window given exactly H samples: it groups the
// first two samples, then moves one sample on per row and leaves the last row empty.
template <typename F>
U8 sampleOnRow(F value, U32 first, U32 i, U32 H) {
    if (i == 0) return (U8)((value(first) + value(first + 1)) / 2);
    if (i == H - 1) return 0;
    // With first 100 and H 480, row 1 reads sample 102 and row 478 reads sample 579, the last one
    // below 580. Row 479 would need sample 580, which is outside the range, hence the 0 above.
    return value(first + i + 1);
}

TEST_F(Rings, TotalRebuildRedrawsEveryStoredColumn) {
    SONAR_WINDOW& w = showBeam(1);
    w.u32UpperSample = 100;
    w.u32LowerSample = 580;  // one sample per row
    fillStore(1, 10, 2000, patternA);
    // A sample factor of 0 makes the rebuild skip a stored column but still count its place, so
    // the ring keeps a gap there and the columns after it do not shift.
    for (U32 k = 0; k < TSU_STORE_COLUMNS; k += 50) g_sHistory.TSUStore[1].aTsuStore[k].u8SampleFactor = 0;
    g_sHistory.sBeamInfo[1].s8Gain = 0;
    vTotalScreenUpdate(&w, 480, 800, POST_PROCESS_NONE, FALSE);
    EXPECT_EQ(T_N_HISTORY_u32LastTotalUpdateColumns(), 800u);
    // Ring column c holds store column 30 + c (the 800 before the next free one, 10).
    for (U32 c = 0; c < 800; c++) {
        const U32 k = (30 + c) % TSU_STORE_COLUMNS;
        for (U32 i = 0; i < 480; i++) {
            const U8 v = sampleOnRow([k](U32 s) { return patternA(k, s); }, 100, i, 480);
            const COLOR expect = k % 50 == 0 ? kUntouched : (COLOR)(0x8000 | v);
            ASSERT_EQ(ring(0, c, i), expect) << "column " << c << " row " << i;
        }
    }
}

// Renderers rebuild from a snapshot of the window taken before the intake added more columns.
TEST_F(Rings, RebuildOfAnOldSnapshotPutsEachColumnWhereTheIntakeDid) {
    SONAR_WINDOW& w = showBeam(1);
    w.u32UpperSample = 100;
    w.u32LowerSample = 580;
    fillStore(1, 10, 2000, patternA);
    w.ScreenHistory.u16NextFreeColumn = 10;
    SONAR_WINDOW snapshot = w;
    snapshot.ScreenHistory.u16NextFreeColumn = 0;
    // The snapshot still says 0, but the live window has moved on to 10. Writing by the snapshot's
    // index would put the columns ten places away from those the intake drew.
    vTotalScreenUpdate(&snapshot, 480, 800, POST_PROCESS_NONE, FALSE);
    EXPECT_EQ(snapshot.ScreenHistory.u16NextFreeColumn, 10);  // the copy shows what was rebuilt
    for (U32 c = 0; c < 800; c += 7) {
        const U32 k = c < 10 ? c : c + 20;  // ring column 9 holds the newest, store column 9
        const U8 v = sampleOnRow([k](U32 s) { return patternA(k, s); }, 100, 5, 480);
        ASSERT_EQ(ring(0, c, 5), (COLOR)(0x8000 | v)) << "column " << c;
    }
}

TEST_F(Rings, RebuildOfNothingWritesNothing) {
    SONAR_WINDOW& w = showBeam(1);
    fillStore(1, 10, 100, patternA);
    vTotalScreenUpdate(&w, 480, 0, POST_PROCESS_NONE, FALSE);
    EXPECT_EQ(T_N_HISTORY_u32LastTotalUpdateColumns(), 0u);
    for (U32 c = 0; c < 800; c += 7) EXPECT_EQ(ring(0, c, 5), kUntouched);
}

U8 flat(U32, U32) {
    return 0x80;
}

TEST_F(Rings, BottomBlackIsHeldFiveColumnsAfterTheLastDepth) {
    SONAR_WINDOW& w = showBeam(1);
    g_sHistory.StandardBeamGrayScaleTable.ePostProcessMode = POST_PROCESS_BOTTOM_BLACK;
    w.fUpperDisplayedMetres = 0;
    w.fLowerDisplayedMetres = 20.0f;
    w.u32UpperSample = 0;
    w.u32LowerSample = 480;
    fillStore(1, 8, 600, flat);
    g_sHistory.TSUStore[1].aTsuStore[0].fDepthMetres = 10.0f;  // black from row 240
    vTotalScreenUpdate(&w, 480, 8, POST_PROCESS_BOTTOM_BLACK, FALSE);
    const U32 first = 800 - 8;
    for (U32 c = 0; c < 8; c++) {
        // Column 0 is the one given a depth here, 10 of 20 m or row 480 * 10 / 20 = 240. Columns 1
        // to 5 reuse it, and columns 6 and 7 go back to plain echoes. Row 478 is tested because
        // row 479 holds no sample.
        const bool black = c <= 5;
        EXPECT_EQ(ring(0, first + c, 239), 0x8080) << c;
        EXPECT_EQ(ring(0, first + c, 240), black ? kBelowBottom : 0x8080) << c;
        EXPECT_EQ(ring(0, first + c, 478), black ? kBelowBottom : 0x8080) << c;
    }
}

TEST_F(Rings, BottomTraceJoinsNeighbouringColumns) {
    SONAR_WINDOW& w = showBeam(1);
    g_sHistory.bDrawDepthLine = TRUE;
    gCOLOR_pcolColorTable[32] = kTrace;
    w.u32UpperSample = 0;
    w.u32LowerSample = 1052;  // about 20 m
    fillStore(1, 2, 1200, flat);
    g_sHistory.TSUStore[1].aTsuStore[0].fDepthMetres = 10.0f;
    g_sHistory.TSUStore[1].aTsuStore[1].fDepthMetres = 15.0f;
    vTotalScreenUpdate(&w, 480, 2, POST_PROCESS_NONE, FALSE);
    const S32 p0 = (S32)(480 * T_N_HISTORY_u32MetresToSamples(10.0f) / 1052);
    const S32 p1 = (S32)(480 * T_N_HISTORY_u32MetresToSamples(15.0f) / 1052);
    auto painted = [&](U32 x, S32 row) { return ring(0, x, (U32)row) == kTrace; };
    EXPECT_FALSE(painted(798, p0 - 2));
    // The first column has no neighbour to join, so it gets a mark three rows high. The second
    // runs from the first depth to one row below its own, roughly rows 240 to 360, which closes
    // the step between the two.
    for (S32 r = p0 - 1; r <= p0 + 1; r++) EXPECT_TRUE(painted(798, r)) << r;
    EXPECT_FALSE(painted(798, p0 + 2));
    EXPECT_FALSE(painted(799, p0 - 1));
    for (S32 r = p0; r <= p1 + 1; r++) EXPECT_TRUE(painted(799, r)) << r;
    EXPECT_FALSE(painted(799, p1 + 2));
}

U8 lowBeam(U32, U32) {
    return 0x40;
}
U8 highBeam(U32, U32) {
    return 0x90;
}

TEST_F(Rings, CombinedPictureTakesTwoHundredKilohertzToTwoHundredTwentyMetresAndQuietLowFrequency) {
    s_db_TransducerSelect = 1;
    T_N_HISTORY_vSetupBeamBlending();
    SONAR_WINDOW& w = showBeam(BEAM_COMBINED_2D);
    w.u32UpperSample = 11400;
    w.u32LowerSample = 11880;
    fillStore(0, 100, 12000, lowBeam);
    fillStore(1, 100, 12000, highBeam);
    for (U32 k = 0; k < TSU_STORE_COLUMNS; k += 3)
        g_sHistory.TSUStore[0].aTsuStore[k].bNoiseTooHighForBlend = TRUE;
    vTotalScreenUpdate(&w, 480, 100, POST_PROCESS_NONE, FALSE);
    for (U32 c = 0; c < 100; c++) {
        const bool noisy = c % 3 == 0;
        for (U32 i = 0; i < 480; i++) {
            const U32 sample = 11400 + i;
            const U8 low = sampleOnRow([](U32) { return 0x40; }, 0, i, 480);
            COLOR expect = noisy ? g_sHistory.BackGroundColor.load() : (COLOR)(0x8000 | low);
            // 220 m corresponds to sample 11567, so rows 0 to 166 show the high beam, 0x90, even
            // where the low beam is noisy. From row 167 on the low beam shows, or the background
            // in noisy columns.
            if (sample < 11567) expect = 0x8090;
            ASSERT_EQ(ring(0, 700 + c, i), expect) << "column " << c << " row " << i;
        }
    }
    EXPECT_EQ(ring(0, 699, 0), kUntouched);
}

std::atomic<U32> s_blendCalls{0};
COLOR markViewChangeAtColumn100(COLOR c, U32, BOOLEAN) {
    // Call 48,001 is the first pixel of column 100, so 100 columns are complete when the view
    // changes.
    if (++s_blendCalls == 100 * 480 + 1) T_VIEW_vMarkViewChanged();
    return c;
}

TEST_F(Rings, AViewChangeStopsTheRebuildWithinSixteenColumns) {
    // The view-change flag stays set for the process, so the rebuild runs in a child of its own.
    EXPECT_EXIT(
        {
            SONAR_WINDOW& w = lowBeamThrough(markViewChangeAtColumn100);
            vTotalScreenUpdate(&w, 480, 800, POST_PROCESS_NONE, FALSE);
            const U32 done = T_N_HISTORY_u32LastTotalUpdateColumns();
            const bool stoppedSoon = done > 100 && done <= 116;
            const bool restUntouched = ring(0, done, 3) == kUntouched && ring(0, 799, 3) == kUntouched;
            exit(stoppedSoon && restUntouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

constexpr COLOR kFresh = 0x5A5A;
std::atomic<U32> s_intakeCalls{0};
// As the rebuild finishes column 99 the intake adds 300 columns.
COLOR intakeAfterColumn99(COLOR c, U32, BOOLEAN) {
    // The equality makes the hook act once, on the last pixel of column 99; later calls pass the
    // colour through.
    if (++s_intakeCalls == 100 * 480) {
        COLOR fresh[480];
        std::fill(fresh, fresh + 480, kFresh);
        for (U32 i = 0; i < 300; i++)
            vDrawColumnInHistory(fresh, &g_sHistory.SonarViewInfo.Window[0].ScreenHistory, 479, 0);
    }
    return c;
}

TEST_F(Rings, ARebuildLeavesTheColumnsTheIntakeAddsMeanwhile) {
    SONAR_WINDOW& w = lowBeamThrough(intakeAfterColumn99);
    SONAR_WINDOW snapshot = w;
    vTotalScreenUpdate(&snapshot, 480, 800, POST_PROCESS_NONE, FALSE);
    // The intake has filled columns 0 to 299 and moved the next free column to 300. The rebuild
    // had 100 columns done, so without regard to the live ring it would go on to paint old echoes
    // over columns 100 to 299.
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 300);
    for (U32 c = 0; c < 300; c++) ASSERT_EQ(ring(0, c, 3), kFresh) << "column " << c;
    EXPECT_EQ(ring(0, 300, 3), (COLOR)0x8040);  // older columns are rebuilt
}

TEST_F(Rings, GenericCopyTurnsVerticalRings) {
    g_sHistory.CurrentView = SONAR_SIDEVIEW;
    setU32("SSWV", SIDE_BEAM_BOTH);
    vSetupSonarWindows();
    SONAR_WINDOW& w = win(1);
    BITMAP* r = w.ScreenHistory.pBmp;
    for (U32 x = 0; x < 480; x++)
        for (U32 k = 0; k < 800; k++) *G_PIXEL_pu16Physical(r, (PIXEL)x, (PIXEL)k) = (COLOR)(x * 1000 + k);
    w.ScreenHistory.u16NextFreeColumn = 10;
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> screen(G_BUFFERS_pCreateFullScreenBitmap(),
                                                      G_BUFFERS_vFreeFullScreenBitmap);
    G_BMP_vSet(screen.get(), kUntouched);
    // Shallow corner on the right: samples run leftwards; the top row is the newest column (9).
    POINT deep = {0, 0}, shallow = {397, 479};
    vCopyHistoryToBitmapGeneric(screen.get(), &w, &deep, &shallow, DRAW_HISTORY_FULL);
    auto at = [&](S32 x, S32 y) { return *G_PIXEL_pu16Logical(screen.get(), x, y); };
    EXPECT_EQ(at(397, 479), (COLOR)(9 * 1000 + 0));
    EXPECT_EQ(at(0, 479), (COLOR)(9 * 1000 + 397));
    EXPECT_EQ(at(397, 470), (COLOR)(0 * 1000 + 0));
    EXPECT_EQ(at(397, 469), (COLOR)(479 * 1000 + 0));  // wraps round the ring
    // Only the oldest strip: the four bottom rows.
    G_BMP_vSet(screen.get(), kUntouched);
    vCopyHistoryToBitmapGeneric(screen.get(), &w, &deep, &shallow, DRAW_HISTORY_ONLY_OLDEST_STRIP);
    EXPECT_EQ(at(397, 4), kUntouched);
    EXPECT_NE(at(397, 3), kUntouched);
    // Corners the wrong way round draw nothing.
    G_BMP_vSet(screen.get(), kUntouched);
    vCopyHistoryToBitmapGeneric(screen.get(), &w, &shallow, &deep, DRAW_HISTORY_FULL);
    EXPECT_EQ(at(397, 479), kUntouched);
}

TEST_F(Rings, SonarWindowIsTheRingWithLinesAndScale) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    gCOLOR_pcolColorTable[35] = 0xF00F;
    gCOLOR_pcolColorTable[131] = 0x0131;
    setU32("SICS", 0);
    SONAR_WINDOW& w = showBeam(1);
    w.u32UpperDigits = 0;
    w.u32LowerDigits = 100;
    w.ScreenHistory.u16NextFreeColumn = 0;
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> screen(G_BUFFERS_pCreateFullScreenBitmap(),
                                                      G_BUFFERS_vFreeFullScreenBitmap);
    G_BMP_vSet(screen.get(), 0x5555);
    vDrawSonarWindow(screen.get(), &w, 0, 599, 480, U_FEET, 4, FALSE, TRUE);
    auto at = [&](S32 x, S32 y) { return *G_PIXEL_pu16Logical(screen.get(), x, y); };
    EXPECT_EQ(at(300, 300), kUntouched);  // the ring
    EXPECT_EQ(at(650, 300), 0x5555);      // right of the window
    // 80 of 100 lies 480 * 80 / 100 = 384 rows down, and 480 - 384 = 96.
    EXPECT_EQ(at(300, 96), 0xF00F);       // the depth line of 80
    EXPECT_EQ(at(602, 300), 0xF00F);      // the divider three pixels right of the window
    EXPECT_EQ(at(601, 300), 0x0131);
    // Without the scale the lines stay and the divider goes.
    G_BMP_vSet(screen.get(), 0x5555);
    vDrawSonarWindow(screen.get(), &w, 0, 599, 480, U_FEET, 4, FALSE, FALSE);
    EXPECT_EQ(at(602, 300), 0x5555);
    EXPECT_EQ(at(300, 96), 0xF00F);
    // Suppressed scale: neither.
    g_sHistory.bSonarDoNotDisplayScale = TRUE;
    G_BMP_vSet(screen.get(), 0x5555);
    // The global flag overrides the request for a scale in the last argument and takes the depth
    // lines away too.
    vDrawSonarWindow(screen.get(), &w, 0, 599, 480, U_FEET, 4, FALSE, TRUE);
    EXPECT_EQ(at(300, 96), kUntouched);
    EXPECT_EQ(at(602, 300), 0x5555);
}

}  // namespace
