/*
 * Checks the circular flasher display from its smallest parts up to the finished picture. The
 * first tests call the table, zoom, ring, cursor, depth and readout functions directly and compare
 * them with geometry or values worked out here. The Flasher fixture then fills a sample column,
 * lets the whole renderer draw it and looks for echoes and texts on the canvas. Throughout, a turn
 * has 1024 sectors, counted clockwise from the top, and y grows upwards. Cursor, zoom and colour
 * table are shared state that tests set before drawing and put back afterwards.
 */
#include "history/t_n_history_flasher.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "graphics/canvas.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_fishing.h"
#include "history/t_n_history_flasher_icons.h"
#include "runtime/l_mutex.h"
#include "sonar/t_n_process_internal.h"

namespace {

using history_test::HistoryTest;
using tessix_test::Canvas;

// Background of the test canvases. It differs from the colours the tests draw with, so a pixel
// that still holds it was not painted.
constexpr COLOR kUntouched = 0x1234;
// Both radii belong to the ring, and the centre is that of the full-screen dial.
constexpr S32 kInner = 182, kOuter = 235, kCx = 400, kCy = 240;

// Clockwise angle from the top of (dx, dy), y up, in sectors of 1/1024 turn.
double sectorOf(double dx, double dy) {
    // Passing dx before dy measures the angle from the top, clockwise. A point to the right gives
    // a quarter turn, 256; one to the left gives -256, which becomes 768.
    double a = atan2(dx, dy) * 512.0 / M_PI;
    return a < 0 ? a + 1024 : a;
}

// Sectors a and b differ by at most d around the circle.
bool near(double a, double b, double d) {
    double diff = fabs(a - b);
    // Takes the shorter way round, so sectors 1023 and 0 are 1 apart and not 1023.
    return std::min(diff, 1024 - diff) <= d;
}

TEST(FlasherTables, CotangentTableAndZoomFactor) {
    // Entry i is 65536 times the cotangent of i/1024 turn; entry 127 is about 65536 * 1.01235 =
    // 66345. At angle 0 the cotangent is infinite, and the largest signed 32-bit value takes its
    // place.
    EXPECT_EQ(fpTangentTable1024[0], 0x7FFFFFFF);
    EXPECT_EQ(fpTangentTable1024[1], 10680573);
    EXPECT_EQ(fpTangentTable1024[127], 66345);
    EXPECT_EQ(T_N_HISTORY_u32FlasherZoomFactor(0), 2u);
    EXPECT_EQ(T_N_HISTORY_u32FlasherZoomFactor(7), 2u);  // out of the table: level 0
}

// The index each output sector takes from the 2048 fetched values.
std::vector<U32> composedIndices(U32 pos) {
    std::vector<U8> lo(2048), hi(2048);
    for (U32 i = 0; i < 2048; i++) lo[i] = (U8)i, hi[i] = (U8)(i >> 8);
    U8 a[FLASHER_SECTORS], b[FLASHER_SECTORS];
    T_N_HISTORY_vFlasherZoomCompose(lo.data(), 2, pos, a);
    T_N_HISTORY_vFlasherZoomCompose(hi.data(), 2, pos, b);
    std::vector<U32> out(FLASHER_SECTORS);
    for (U32 i = 0; i < FLASHER_SECTORS; i++) out[i] = a[i] | (U32)b[i] << 8;
    return out;
}

TEST(FlasherZoom, BandAtFullResolutionAndEveryThirdValueAround) {
    struct Case {
        U32 pos, bandStart;
    } cases[] = {{0, 0}, {5, 768}, {10, 1536}};
    for (const Case& c : cases) {
        const auto idx = composedIndices(c.pos);
        // Ahead of the band one sector covers three values. For position 5 that makes 768 / 3 =
        // 256 sectors, then 512 for the band and 256 behind it, 1024 in total. The last sector
        // takes value 768 + 512 + 3 * 255 = 2045.
        const U32 before = c.bandStart / 3;  // sectors ahead of the band
        for (U32 s = 0; s < FLASHER_SECTORS; s++) {
            U32 want;
            if (s < before)
                want = 3 * s;
            else if (s < before + 512)
                want = c.bandStart + (s - before);
            else
                want = c.bandStart + 512 + 3 * (s - before - 512);
            ASSERT_EQ(idx[s], want) << "position " << c.pos << " sector " << s;
        }
    }
}

class FlasherRing : public ::testing::Test {
protected:
    void SetUp() override {
        // Each sector gets a colour that carries its own number in the low ten bits. Category 31
        // is the longest bar, the full width of the ring.
        for (U32 i = 0; i < FLASHER_SECTORS; i++) {
            colours[i] = (COLOR)(0x8000 | i);
            index[i] = 31;
        }
    }
    // Sector whose colour a pixel holds, or -1.
    int sectorAt(PIXEL x, PIXEL y) {
        const COLOR c = canvas.At(x, y);
        return c == kUntouched ? -1 : (int)(c & 0x3FF);
    }
    Canvas canvas{800, 480, kUntouched};
    COLOR colours[FLASHER_SECTORS];
    S32 index[FLASHER_SECTORS];
};

TEST_F(FlasherRing, EveryRingPixelTakesTheSectorOfItsAngle) {
    vDrawSectors(canvas.bitmap(), colours, index, kCx, kCy, kInner, kOuter - kInner, FALSE);
    int drawn = 0;
    // Goes two pixels beyond the outer radius on each side, so that painting outside the ring is
    // noticed.
    for (S32 dy = -kOuter - 2; dy <= kOuter + 2; dy++)
        for (S32 dx = -kOuter - 2; dx <= kOuter + 2; dx++) {
            const S32 r2 = dx * dx + dy * dy;
            const int got = sectorAt(kCx + dx, kCy + dy);
            // Compares squares to stay in whole numbers: the ring runs from 182 * 182 = 33124 to
            // 235 * 235 = 55225, both included.
            if (r2 < kInner * kInner || r2 > kOuter * kOuter) {
                ASSERT_EQ(got, -1) << dx << "," << dy;
                continue;
            }
            drawn++;
            ASSERT_NE(got, -1) << dx << "," << dy;
            // Mirrored sectors round the other way: one sector off at most (and a rounding of the
            // cotangent table at a boundary).
            ASSERT_TRUE(near(got, sectorOf(dx, dy), 1.01)) << dx << "," << dy << " got " << got;
        }
    // The ring's area is about 69400 pixels; the bound makes sure that the loop really compared
    // most of them.
    EXPECT_GT(drawn, 60000);
    // The compass points of the dial.
    EXPECT_EQ(sectorAt(kCx, kCy + 200), 0);
    EXPECT_EQ(sectorAt(kCx + 200, kCy), 256);
    EXPECT_EQ(sectorAt(kCx, kCy - 200), 512);
    EXPECT_EQ(sectorAt(kCx - 200, kCy), 768);
}

TEST_F(FlasherRing, OctantImagesFollowTheMirrorRule) {
    vDrawSectors(canvas.bitmap(), colours, index, kCx, kCy, kInner, kOuter - kInner, FALSE);
    // All points lie in the first eighth of the turn, where dx is smaller than dy. The sector
    // found there is the base for the seven images.
    const S32 pts[][2] = {{10, 200}, {50, 190}, {100, 190}, {140, 150}, {1, 234}};
    for (const auto& p : pts) {
        const S32 dx = p[0], dy = p[1];
        const int k = sectorAt(kCx + dx, kCy + dy);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 128);
        // Swapping or negating the coordinates mirrors the point into another eighth. With k = 10
        // the images are sectors 246, 266, 502, 522, 758, 778 and 1014. The modulo keeps the last
        // one at 0 when k is 0, as sector 1024 does not exist.
        const struct {
            S32 x, y;
            int want;
        } images[] = {{dy, dx, 256 - k},           {dy, -dx, 256 + k},  {dx, -dy, 512 - k},
                      {-dx, -dy, 512 + k},         {-dy, -dx, 768 - k}, {-dy, dx, 768 + k},
                      {-dx, dy, (1024 - k) % 1024}};
        for (const auto& im : images)
            EXPECT_EQ(sectorAt(kCx + im.x, kCy + im.y), im.want)
                << dx << "," << dy << " image " << im.x << "," << im.y;
    }
}

TEST_F(FlasherRing, RingOutsideTheClipIsNotDrawn) {
    // The clip ends at column 634 and the ring reaches 635. One missing column is enough for the
    // whole ring to be left out, instead of being cut off.
    canvas.ClipTo(0, 0, kCx + kOuter - 1, 479);
    vDrawSectors(canvas.bitmap(), colours, index, kCx, kCy, kInner, kOuter - kInner, FALSE);
    EXPECT_TRUE(canvas.Changed().empty());
}

TEST_F(FlasherRing, AScopeBarsAreCentredByCategory) {
    const U32 width = kOuter - kInner;  // 53
    struct {
        // The four sectors lie on the axes, where each radius falls exactly on one pixel and no
        // rounding can blur the ends of a bar.
        U32 sector;
        S32 category;
        COLOR colour;
        S32 from, to;  // radii drawn, both included
    } cases[] = {
        {0, 1, 0x0101, 207, 210},                        // 16 * 53 / 256 = 3, centred
        {256, 31, 0x0202, kInner, kOuter},               // 256/256: the whole width
        {512, 0, 0x0303, 208, 208},                      // no length: its middle pixel
        {768, 0, FLASHER_MARKER_COLOR, kInner, kOuter},  // the marker fills the ring
    };
    for (auto& c : cases) {
        colours[c.sector] = c.colour;
        index[c.sector] = c.category;
    }
    // TRUE selects bars whose length follows the category, where the tests above get the full ring
    // with FALSE.
    vDrawSectors(canvas.bitmap(), colours, index, kCx, kCy, kInner, (U16)width, TRUE);
    for (const auto& c : cases) {
        const double a = c.sector * 2 * M_PI / 1024;
        // Starts and ends two pixels off the ring, so a bar that is too long fails too.
        for (S32 r = kInner - 2; r <= kOuter + 2; r++) {
            const PIXEL x = kCx + (S32)lround(r * sin(a)), y = kCy + (S32)lround(r * cos(a));
            const bool want = r >= c.from && r <= c.to;
            EXPECT_EQ(canvas.At(x, y), want ? c.colour : kUntouched) << "sector " << c.sector << " r " << r;
        }
    }
}

// The cursor bar lies on the sector whose depth the cursor readout gives. Sectors run clockwise
// from the top while the arc angles run counter-clockwise from the right, so sector c lies at
// 90 - c × 360/1024 degrees: the bar is drawn from 90 degrees, not from the 45 of the dial's
// drawing, which would put it an eighth of a turn (128 sectors) away from its depth.
TEST_F(FlasherRing, CursorBarLiesOnTheCursorsSector) {
    // Takes positions on and beside the borders of eighths and quarters, and both ends of the
    // turn.
    for (U16 pos : {0, 1, 128, 256, 300, 511, 512, 777, 1023}) {
        SCOPED_TRACE(pos);
        // A new canvas for each position, so that the pixels found belong to this bar only.
        Canvas bar{800, 480, kUntouched};
        T_N_HISTORY_vDrawFlasherCursor(bar.bitmap(), kCx, kCy, pos);
        const auto drawn = bar.Changed();
        // Keeps the loop below from passing on an empty or nearly empty drawing.
        ASSERT_GT(drawn.size(), 59u);
        for (const auto& p : drawn) {
            const double dx = p.first - kCx, dy = p.second - kCy, r = sqrt(dx * dx + dy * dy);
            EXPECT_EQ(bar.At(p.first, p.second), FLASHER_MARKER_COLOR);
            EXPECT_TRUE(r > 180 && r < 240) << r;
            // At radius 208 a sector is about 1.3 pixels wide, so three sectors leave the bar
            // roughly four pixels to each side.
            ASSERT_TRUE(near(sectorOf(dx, dy), pos, 3.0)) << p.first << "," << p.second;
        }
    }
}

TEST(FlasherCursor, HeldKeysStepSlowThenFast) {
    struct Case {
        // Key code 1 moves the cursor back and 5 moves it forward. A low counter gives steps of 1
        // and counts up, as 3 becomes 4. At 10 the step is 10 and the counter drops to 8, so the
        // fast steps come at intervals while the key is held.
        U8 pressed, counter;
        U16 pos;
        U16 wantPos;
        U8 wantCounter;
    } cases[] = {
        {1, 0, 5, 4, 1},        {1, 0, 1, 0, 1},        {1, 0, 0, 0, 1},
        {1, 10, 100, 90, 8},    {1, 10, 8, 1, 8},       {1, 10, 1, 1, 8},  // fast steps stop at 1
        {5, 0, 1021, 1022, 1},  {5, 0, 1022, 1022, 1},                     // not beyond 1021
        {5, 10, 1012, 1022, 8}, {5, 10, 1013, 1023, 8}, {5, 3, 500, 501, 4},
        {0, 4, 500, 500, 4},  // released: nothing
    };
    for (const Case& c : cases) {
        // The step function takes its input from shared variables and changes them, so each case
        // sets all four again.
        s_bFlasherCurorOn = TRUE;
        s_u8FlasherCursorPressed = c.pressed;
        s_u8cursor_counter = c.counter;
        s_u16FlasherCursorPos = c.pos;
        T_N_HISTORY_vStepFlasherCursor();
        EXPECT_EQ(s_u16FlasherCursorPos.load(), c.wantPos) << (int)c.pressed << " " << c.pos;
        EXPECT_EQ(s_u8cursor_counter.load(), c.wantCounter) << (int)c.pressed << " " << c.pos;
    }
    // With the cursor switched off, a held key must leave the position at 9.
    s_bFlasherCurorOn = FALSE;
    s_u8FlasherCursorPressed = 1;
    s_u16FlasherCursorPos = 9;
    T_N_HISTORY_vStepFlasherCursor();
    EXPECT_EQ(s_u16FlasherCursorPos.load(), 9);
    // Puts the shared cursor state back to zero for the tests that follow.
    s_u8FlasherCursorPressed = 0;
    s_u8cursor_counter = 0;
    s_u16FlasherCursorPos = 0;
}

TEST(FlasherDepths, CursorAndZoomLabelDepths) {
    // With zoom the depth comes from the value the sector shows: at position 5, sector 255 shows
    // value 765, and 765 * 40 / 2048 is 14.94; sector 300 shows 768 + 44 = 812, or 15.86. Without
    // zoom the last sector gives the lower limit itself, 40.0.
    struct {
        U32 upper, lower;
        BOOLEAN zoom;
        U32 pos, sector;
        float want;
    } cursor[] = {
        {0, 40, TRUE, 5, 255, 14.94f},   {0, 40, TRUE, 5, 300, 15.86f},  {0, 40, TRUE, 5, 1023, 39.94f},
        {0, 40, FALSE, 5, 1023, 40.0f},  {10, 20, FALSE, 0, 511, 15.0f}, {0, 40, TRUE, 0, 0, 0.0f},
        {0, 40, TRUE, 10, 1023, 39.98f},
    };
    for (const auto& c : cursor)
        EXPECT_NEAR(T_N_HISTORY_fFlasherCursorDepth(c.upper, c.lower, c.zoom, c.pos, c.sector), c.want, 0.01f)
            << c.pos << " " << c.sector;
    // Position 5 over 0-40: 3 per entry to 15, 1 per entry to 25, 3 per entry beyond.
    const float want[FLASHER_ZOOM_LABELS] = {0,  3,  6,  9,  12, 15, 16, 17, 18, 19,
                                             20, 21, 22, 23, 24, 25, 28, 31, 34, 37};
    // The band at position 5 starts at value 768 of 2048, which is 15 of 40, and spans 512 values
    // or 10, hence the change of step at 15 and 25.
    for (U32 j = 0; j < FLASHER_ZOOM_LABELS; j++)
        EXPECT_NEAR(T_N_HISTORY_fFlasherZoomLabelDepth(0, 40, 5, j), want[j], 1e-4f) << j;
}

TEST(FlasherReadouts, LabelJustificationBatteryAndCone) {
    const POINT a = {100, 200};
    const S32 W = 20, H = 10;
    // The anchor stays free on the sides the label is moved to. Number 0 puts it to the right and
    // below, x = 100 + 1 and y = 200 - 10 - 1; number 5 centres it above, x = 100 - 20 / 2 and y =
    // 200 + 2; number 8 centres it on the anchor.
    const POINT origins[9] = {{101, 189}, {90, 189},  {79, 189},  {79, 195}, {79, 201},
                              {90, 202},  {102, 201}, {102, 195}, {90, 195}};
    for (U32 j = 0; j < 9; j++) {
        const POINT p = T_N_HISTORY_ptFlasherLabelOrigin(a, j, W, H);
        EXPECT_EQ(p.x, origins[j].x) << j;
        EXPECT_EQ(p.y, origins[j].y) << j;
    }
    // Most percentages stand in pairs on either side of a change of icon, such as 5 and 6 or 20
    // and 21. A negative one counts as empty.
    const S32 pct[] = {-5, 0, 1, 5, 6, 15, 16, 20, 21, 30, 31, 90, 91, 100};
    const U32 iconOf[] = {0, 0, 1, 1, 2, 3, 4, 4, 5, 5, 6, 11, 12, 12};
    for (size_t i = 0; i < sizeof pct / sizeof pct[0]; i++)
        EXPECT_EQ(T_N_HISTORY_u32FlasherBatteryIcon(pct[i]), iconOf[i]) << pct[i];

    struct {
        // For transducer 27 the chosen cone angle counts while rejection is 0; at 3 and 6 the
        // rejection decides, so the same Spectrum_15 yields 17 and 21. For transducers 1 and 4 the
        // beam decides: 1 has a wide cone of 60 with beam 0, a narrow one of 20 with beam 1, and
        // both with beam 5.
        U32 transducer, rejection, coneAngle, beam;
        FLASHER_CONE cone;
        U32 angle;
    } cones[] = {
        {27, 0, Spectrum_15, 0, FLASHER_CONE_NARROW, 15},
        {27, 0, Spectrum_21, 0, FLASHER_CONE_WIDE, 21},
        {27, 3, Spectrum_15, 0, FLASHER_CONE_NARROW, 17},
        {27, 6, Spectrum_15, 0, FLASHER_CONE_WIDE, 21},
        {27, 7, Spectrum_15, 0, FLASHER_CONE_NONE, 0},
        {1, 0, 0, 0, FLASHER_CONE_WIDE, 60},
        {4, 0, 0, 0, FLASHER_CONE_WIDE, 74},
        {4, 0, 0, 5, FLASHER_CONE_DUAL, 74},
        {1, 0, 0, 5, FLASHER_CONE_DUAL, 60},
        {1, 0, 0, 1, FLASHER_CONE_NARROW, 20},
        {2, 0, 0, 0, FLASHER_CONE_NONE, 0},
    };
    for (const auto& c : cones) {
        // No case expects 99, so the function has to write the angle even when there is no cone.
        U32 angle = 99;
        EXPECT_EQ(T_N_HISTORY_eFlasherCone(c.transducer, c.rejection, c.coneAngle, c.beam, &angle), c.cone)
            << c.transducer << " " << c.rejection;
        EXPECT_EQ(angle, c.angle) << c.transducer << " " << c.rejection;
    }
}

TEST(FlasherReadoutsDeathTest, InvalidJustificationStopsTheSystem) {
    // In this style the child process runs the test again from its start, so the directory and the
    // variable must be set before the EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    tessix_test::TempDir dir;  // the fatal record goes there
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    const POINT a = {0, 0};
    // Justifications run from 0 to 8, which makes 9 the first invalid one.
    EXPECT_EXIT(T_N_HISTORY_ptFlasherLabelOrigin(a, 9, 1, 1), ::testing::ExitedWithCode(10), "");
}

// The whole renderer over the history state and a real-time column of the RTS beam.
class Flasher : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // Entry 35 is replaced by a colour of its own, so that label pixels can be told from
        // everything else on the dial. TearDown puts the saved value back.
        m_white = gCOLOR_pcolColorTable[35];
        gCOLOR_pcolColorTable[35] = kLabel;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        t.ePostProcessMode = POST_PROCESS_NONE;
        // The pointer has to be set before the loop, which fills the index table through it.
        t.ps32IndexTable = g_sHistory.as32StandardIndex;
        for (U32 v = 0; v < 256; v++) {
            t.acColor[v] = v ? (COLOR)(0x8000 | v) : kEmpty;
            // Spreads the 256 sample values over the categories 0 to 31: 200 falls into 25 and 255
            // into 31.
            t.ps32IndexTable[v] = (S32)(v / 8);
        }
        g_sHistory.bFlasherICEOn = TRUE;
        setView(SONAR_FLASHER_ICE_PRIORITY);
        T_N_HISTORY_vCircularFlasherSetup(TRUE);
        SONAR_WINDOW& w = win(0);
        w.u32UpperDigits = 0;
        w.u32LowerDigits = 40;
        // 1024 samples over 1024 sectors: without zoom, sample n appears in sector n.
        w.u32UpperSample = 0;
        w.u32LowerSample = 1024;
        g_sHistory.SonarViewInfo.RTSBeam = 0;
        g_sHistory.fCurrentDepth = 10.0f;
        setU32("SSPL", 1);
        // Comes before the first ping(), which writes into accumulator 0.
        vInitializeAccumulators();
        m_spec.currentLayer = SONAR_FLASHER_ICE_PRIORITY;
        s_u32FlasherRTS = 66;
    }
    void TearDown() override {
        gCOLOR_pcolColorTable[35] = m_white;
        s_bFlasherZoomOn = FALSE;
        s_u8FlasherZoomPos = 10;
        s_bFlasherCurorOn = FALSE;
        s_bShowCursorData = FALSE;
        HistoryTest::TearDown();
    }
    // The newest ping of beam 0: 1024 samples, zero but for an echo of v from `from` to `to`.
    static void ping(U32 from, U32 to, U8 v) {
        RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(0);
        // Samples and count change under one lock, so a reader that takes the same lock never sees
        // the new data with the old count.
        L_MUTEX_LockWait(a->Resource);
        memset(a->pu8RtsData, 0, 1024);
        // The upper bound must not exceed 1024, the number of samples cleared and announced. With
        // from equal to to, the column is empty.
        for (U32 i = from; i < to; i++) a->pu8RtsData[i] = v;
        a->u32RtsSamples = 1024;
        L_MUTEX_Unlock(a->Resource);
    }
    COLOR ringAt(double sector, double r) {
        const double a = sector * 2 * M_PI / 1024;
        // Sine goes to x and cosine to y because sector 0 is at the top: sector 256 at radius 208
        // is the pixel (608, 240).
        return m_canvas.At(kCx + (S32)lround(r * sin(a)), kCy + (S32)lround(r * cos(a)));
    }
    void draw() { T_N_HISTORY_vDrawCircularFlasher(m_canvas.bitmap(), &m_spec); }

    static constexpr COLOR kLabel = 0x0835;
    static constexpr COLOR kEmpty = 0x0001;
    COLOR m_white = 0;
    WINDOW_SPECIFICATION m_spec{};
    Canvas m_canvas{800, 480, kUntouched};
};

TEST_F(Flasher, NothingIsDrawnOutsideIceMode) {
    g_sHistory.bFlasherICEOn = FALSE;
    // An echo over the whole column would fill the ring, so an empty canvas can only come from the
    // mode being off.
    ping(0, 1024, 200);
    draw();
    EXPECT_TRUE(m_canvas.Changed().empty());
}

TEST_F(Flasher, EchoArcsLieAtTheirDepthsAngle) {
    struct {
        BOOLEAN zoom;
        U8 pos;
        // With zoom, sample n becomes value 2n of 2048. At position 0 the band shows it in sector
        // 2n, so 100 gives 200. At position 10, sample 300 is value 600 and goes to sector 600 / 3
        // = 200, while 900 is 1800 and goes to 512 + 1800 - 1536 = 776.
        U32 from, to;             // echo samples of the 0-1024 span
        double sector0, sector1;  // where it must show
    } cases[] = {
        {FALSE, 0, 256, 288, 256, 288},  // a quarter of the range down: 3 o'clock
        {FALSE, 0, 700, 720, 700, 720},
        {TRUE, 0, 100, 116, 200, 232},   // zoomed band at the top: twice the resolution
        {TRUE, 10, 300, 330, 200, 220},  // band at the bottom: above it one value in three
        {TRUE, 10, 900, 912, 776, 800},  // inside that band

    };
    for (const auto& c : cases) {
        s_bFlasherZoomOn = c.zoom;
        s_u8FlasherZoomPos = c.pos;
        // The canvas is not cleared between cases, so each drawing must also paint over the last
        // one.
        ping(c.from, c.to, 200);
        draw();
        const COLOR echo = 0x8000 | 200;
        // Looks close to both edges of the ring and at its middle, as an echo must fill the full
        // width.
        for (double r : {kInner + 1.0, 208.0, kOuter - 1.0}) {
            EXPECT_EQ(ringAt((c.sector0 + c.sector1) / 2, r), echo) << c.from << " r " << r;
            EXPECT_EQ(ringAt(c.sector0 - 8, r), kEmpty) << c.from << " r " << r;
            EXPECT_EQ(ringAt(c.sector1 + 8, r), kEmpty) << c.from << " r " << r;
        }
        // The dial face covers the rest, inside and outside the ring.
        EXPECT_NE(ringAt((c.sector0 + c.sector1) / 2, kInner - 8), echo);
        EXPECT_NE(ringAt((c.sector0 + c.sector1) / 2, kOuter + 8), echo);
    }
}

// Pixels of the label colour in the label's box, drawn by itself at the expected place.
void expectLabel(const Canvas& got, const char* text, const POINT& anchor) {
    const FONT_DEF* f = sans_size14_font_def_ptr;
    const S32 W = (S32)G_STRING_u32GetWidth(f, text) - 1;
    POINT at = {anchor.x - W / 2, anchor.y + 2};  // bottom-centre justification
    Canvas alone(800, 480, kUntouched);
    // The colour is the value of Flasher::kLabel, which is protected and out of reach here; the
    // two must be changed together.
    G_STRING_vPut(alone.bitmap(), 0x0835, &at, f, text);
    int inked = 0;
    for (PIXEL y = anchor.y - 4; y < anchor.y + 30; y++)
        for (PIXEL x = anchor.x - W; x <= anchor.x + W; x++) {
            const bool want = alone.At(x, y) == 0x0835;
            inked += want;
            // Comparing both ways makes missing pixels fail as well as extra ones in the same box.
            EXPECT_EQ(got.At(x, y) == 0x0835, want) << text << " at " << x << "," << y;
        }
    EXPECT_GT(inked, 5) << text;
}

// Text and font go together because a value and its unit are drawn in different sizes.
struct Piece {
    const char* text;
    const FONT_DEF* font;
};

// Texts drawn one after the other from (x, y): the picture holds exactly their pixels of that
// colour around them.
void expectRun(const Canvas& got, COLOR colour, std::initializer_list<Piece> pieces, PIXEL x, PIXEL y) {
    Canvas alone(800, 480, kUntouched);
    POINT at = {x, y};
    // Each call moves the position on to the end of its text, so the next piece follows directly.
    // The final x also sets the right border of the box compared below.
    for (const Piece& p : pieces) G_STRING_vPut(alone.bitmap(), colour, &at, p.font, p.text);
    int inked = 0;
    for (PIXEL py = y - 6; py < y + 36; py++)
        for (PIXEL px = x - 4; px <= at.x + 4; px++) {
            const bool want = alone.At(px, py) == colour;
            inked += want;
            EXPECT_EQ(got.At(px, py) == colour, want) << pieces.begin()->text << " at " << px << "," << py;
        }
    EXPECT_GT(inked, 5) << pieces.begin()->text;
}

U32 runWidth(std::initializer_list<Piece> pieces) {
    U32 w = 0;
    for (const Piece& p : pieces) w += G_STRING_u32GetWidth(p.font, p.text);
    return w;
}

TEST_F(Flasher, CursorZoomAndConeReadouts) {
    gCOLOR_pcolColorTable[241] = 0x0241;
    setU32("SUDP", U_METRES);
    setU32("SSTS", 27);
    setU32("SUDS", 1);
    g_sHistory.eInterferenceRejection = IR_Setting_Off;
    g_sHistory.eConeAngleSelection = Spectrum_15;
    g_sHistory.fCurrentDepth = 10.0f;
    s_bFlasherZoomOn = TRUE;
    s_u8FlasherZoomPos = 5;
    ping(0, 0, 0);
    const FONT_DEF *b14 = sans_bold_size14_font_def_ptr, *b17 = sans_bold_size17_font_def_ptr,
                   *b21 = sans_bold_size21_font_def_ptr;
    struct Case {
        // TRUE asks for the depth at the cursor, FALSE for the limits of the zoom band. Depths are
        // shown to one decimal, 14.94 as 14.9 and 15.86 as 15.9; the band at position 5 goes from
        // 15 to 25.
        BOOLEAN cursorData;
        U16 cursor;
        const char* value;
        COLOR colour;
    } cases[] = {{TRUE, 255, "14.9", 0x0241}, {TRUE, 300, "15.9", 0x0241}, {FALSE, 0, "15.0-25.0", 0xFFE0}};
    for (const Case& c : cases) {
        s_bShowCursorData = c.cursorData;
        s_u16FlasherCursorPos = c.cursor;
        m_canvas.Clear();
        draw();
        const char* title = c.cursorData ? "CURSOR" : "ZOOM RANGE";
        // Title and value both end at column 775, so their start depends on the width of the text.
        expectRun(m_canvas, kLabel, {{title, b14}}, 775 - (S32)G_STRING_u32GetWidth(b14, title), 443);
        const std::initializer_list<Piece> value = {{c.value, b21}, {"m", b17}};
        expectRun(m_canvas, c.colour, value, 775 - (S32)runWidth(value), 417);
    }
    // Narrow cone of 15 degrees; 2 x 10 m x tan 7.5 degrees = 2.63 m.
    const std::initializer_list<Piece> angle = {{"15", b21}, {"\xBA", b21}};
    // The cone texts are centred in a field 89 pixels wide that starts at column 18.
    expectRun(m_canvas, 0x0241, angle, 18 + (89 - (S32)runWidth(angle)) / 2, 299);
    // The 2.63 m are shown in whole metres, rounded to 3.
    const std::initializer_list<Piece> diameter = {{"3", b21}, {"m", b17}};
    expectRun(m_canvas, 0x0241, diameter, 18 + (89 - (S32)runWidth(diameter)) / 2, 136);
    expectRun(m_canvas, kLabel, {{"CONE", b14}}, 18 + (89 - (S32)G_STRING_u32GetWidth(b14, "CONE")) / 2, 331);
}

TEST_F(Flasher, RangeLabelsAtTheTickMarks) {
    struct {
        BOOLEAN zoom;
        U32 lower;
        // Without zoom, label k is k tenths of the range, so 25 gives 2.5, 5 and so on. With zoom
        // the ten ticks take every second of the 20 zoom label depths, which is why the steps
        // change from 6 to 4 to 2 and back.
        const char* labels[10];
    } cases[] = {
        {FALSE, 40, {"0", "4", "8", "12", "16", "20", "24", "28", "32", "36"}},
        {FALSE, 25, {"0", "2.5", "5", "7.5", "10", "12.5", "15", "17.5", "20", "22.5"}},
        {TRUE, 40, {"0", "6", "12", "16", "18", "20", "22", "24", "28", "34"}},  // zoom position 5
    };
    for (const auto& c : cases) {
        s_bFlasherZoomOn = c.zoom;
        s_u8FlasherZoomPos = 5;
        win(0).u32LowerDigits = c.lower;
        ping(0, 0, 0);
        m_canvas.Clear();
        draw();
        for (U32 k = 0; k < 10; k++)
            expectLabel(m_canvas, c.labels[k], g_sHistory.FlasherDescriptor.TickMark[k].Finish);
    }
}

TEST_F(Flasher, PaletteIconOnlyForPalettesOfTheList) {
    auto region = [&](U32 palette) {
        setU32("SSPL", palette);
        m_canvas.Clear();
        draw();
        std::vector<COLOR> px;
        for (PIXEL y = 205; y < 205 + 32; y++)
            for (PIXEL x = 310; x < 310 + 64; x++) px.push_back(m_canvas.At(x, y));
        return px;
    };
    ping(0, 0, 0);
    // Palette 0 draws no icon and serves as the reference for this part of the dial.
    const auto none = region(0);
    // 23 is the first number past the list, and the largest unsigned value must not be taken for a
    // valid one either.
    for (U32 v : {23u, 24u, 255u, 0xFFFFFFFFu}) EXPECT_EQ(region(v), none) << v;
    for (U32 v : {1u, 8u, 22u}) EXPECT_NE(region(v), none) << v;
}

TEST_F(Flasher, HalfDialInTheLeftPane) {
    m_spec.currentLayer = SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
    setView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY);
    // The setup from SetUp was made for the full-screen dial, so it is repeated once the split
    // view is in place.
    T_N_HISTORY_vCircularFlasherSetup(TRUE);
    m_canvas.ClipTo(0, 0, FLASHER_HALF_PANE_WIDTH - 1, 479);
    ping(512, 544, 200);
    draw();
    const double a = 528 * 2 * M_PI / 1024;  // straight down
    // The half dial has its centre at column 247, and sector 528 is the middle of the echo from
    // 512 to 544.
    EXPECT_EQ(m_canvas.At(247 + (S32)lround(208 * sin(a)), 240 + (S32)lround(208 * cos(a))), 0x8000 | 200);
    expectLabel(m_canvas, "0", {248, 358});
    for (const auto& p : m_canvas.Changed()) ASSERT_LT(p.first, FLASHER_HALF_PANE_WIDTH);

    // The battery value turns red at 20 % and below.
    const COLOR saved = gCOLOR_pcolColorTable[36];
    gCOLOR_pcolColorTable[36] = 0x0836;
    for (S32 pct : {20, 21}) {
        H_DATABASE_bUpdateValueS32(FCC("IBAT"), pct, P_NORMAL);
        m_canvas.Clear();
        draw();
        int red = 0, green = 0;
        for (PIXEL y = 427; y < 450; y++)
            for (PIXEL x = 400; x <= 483; x++) {
                // Counts the pixels of both colours in the box of the battery value; exactly one
                // of the two may occur at each percentage.
                red += m_canvas.At(x, y) == 0x0836;
                green += m_canvas.At(x, y) == 0x56E1;
            }
        EXPECT_EQ(red > 0, pct <= 20) << pct;
        EXPECT_EQ(green > 0, pct > 20) << pct;
    }
    gCOLOR_pcolColorTable[36] = saved;
}

}  // namespace
