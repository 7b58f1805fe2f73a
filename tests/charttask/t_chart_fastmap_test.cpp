// The fast map: its layers, its slices resuming where they stopped, and the clipping of its
// segments to the box around the window.

#include <atomic>

#include "chart_maps.h"
#include "charttask/t_chart_mapchoice.h"
#include "fixtures/test_clock.h"
#include "fixtures/vkit_plot_db.h"
#include "graphics/raster/gp_gl.h"

namespace {

using chart_maps::ChartMaps;
using tessix_test::vkit::Feat;
using tessix_test::vkit::Lay;
using tessix_test::vkit::Ring;

constexpr U8 kCoastline = 29, kContour = 42;
// Both halves of a 0xFFFFFFFF fill word read as this. SetUp fills the palette with 0x100 to 0x1FF,
// so no drawn colour can pass for blank.
constexpr U16 kBlank = 0xFFFF;
U16 s_palette[256];

// A zigzag across the map at row y, one point a chart pixel.
Ring zigzag(int y, int amplitude = 6) {
    Ring r;
    for (int x = 8; x < 1016; x++) r.push_back({x, y + (x % 2) * amplitude});
    return r;
}

struct Picture {
    std::vector<UINT32> words = std::vector<UINT32>(512 * 768, 0xFFFFFFFFu);
    U16 at(int x, int y) const {  // y up
        // Two 16-bit pixels share a word, the even x in the low half, and the top row is stored
        // first. Pixel (1, 0) is thus the high half of word 767 * 512.
        const UINT32 w = words[(size_t)(767 - y) * 512 + (size_t)x / 2];
        return (U16)(x % 2 ? w >> 16 : w);
    }
    int count() const {
        int n = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++) n += at(x, y) != kBlank;
        return n;
    }
};

std::atomic<U64> s_fakeMs{0};
U64 u64SlowClock(void) {
    // Time moves only when it is read, 60 further each reading, so the slicing depends on how
    // often the clock is asked and not on the machine's speed.
    return s_fakeMs += 60;
}

class FastMap : public ChartMaps {
protected:
    void SetUp() override {
        ChartMaps::SetUp();
        m_clock = std::make_unique<tessix_test::TestClock>();
        for (int i = 0; i < 256; i++) s_palette[i] = (U16)(0x100 + i);
        gr_SetColorPalette(s_palette);
    }
    void TearDown() override {
        // The slicing test leaves u64SlowClock installed; it is taken out here so that it can't
        // cut up the drawing of a later test that expects one slice.
        T_CHART_vSetFastMapClock(nullptr);
        m_clock.reset();
        ChartMaps::TearDown();
    }
    void chart(const std::vector<Lay>& layers) {
        put(tessix_test::vkit::plotChart(layers));
        load();
    }
    // The runtime's clock stands still: a slice ends only by the clock a test puts in.
    std::unique_ptr<tessix_test::TestClock> m_clock;
    // Draws the fast map around the map's middle in slices until it completes; the slices taken.
    int draw(Picture* pic, S32 scaleFromBest = 0) {
        int slices = 0;
        tessix_test::vRunAsTask(CHARTTASK, [&] {
            MAPCONTEXT2 map;
            T_CHART_vInitializeMapContext(&map, 1024, 768);
            NAV_VIEW_INFO nvi{};
            POINT centre = {500000, 500000};
            nvi.nChartScale = best().at(0) + scaleFromBest;
            // A failed ASSERT leaves only the lambda. draw then returns 0 slices, which the
            // callers' own checks on the count turn into a failure.
            ASSERT_EQ(T_CHART_eChooseView(CHART_FILETYPE_ZV1, nvi.nChartScale, &centre, &map,
                                          &nvi.ptCenterRel, 6, nullptr, nullptr, TRUE, FALSE),
                      CH2_SUCCESS);
            gr_InitGC(&nvi.GrContext, PIXELDIM{1024, 768}, pic->words.data());
            gr_ResetRotationContext(&nvi.RotContext);
            nvi.CenterOffset = {512, 384};
            ERRORCODE rc = T_CHART_ABANDONED;
            // rc starts as abandoned so that the first call is made, with more FALSE at first and
            // TRUE afterwards to resume. The finishing call is counted too, so a drawing done in
            // one go gives 1. The limit of 1000 turns a drawing that never completes into a failed
            // check on rc instead of a hang.
            for (BOOLEAN more = FALSE; rc == T_CHART_ABANDONED && slices < 1000; more = TRUE, slices++)
                rc = T_CHART_eRenderFastMap(&map, nullptr, &nvi, more);
            EXPECT_EQ(rc, CH2_SUCCESS);
        });
        return slices;
    }
};

TEST_F(FastMap, DrawsOnlyShoreLayersInOneColour) {
    chart({{37, {{kContour, {}, {zigzag(200)}}}}, {61, {{kCoastline, {}, {zigzag(500)}}}}});
    Picture pic;
    EXPECT_EQ(draw(&pic), 1);
    int drawn = 0, other = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) {
            const U16 v = pic.at(x, y);
            drawn += v == s_palette[0];
            other += v != kBlank && v != s_palette[0];
        }
    EXPECT_GT(drawn, 900);
    EXPECT_EQ(other, 0);
    // The contour's rows (map rows 200 to 206, the middle being map row 512 at window row 384).
    for (int y = 72; y <= 78; y++)
        for (int x = 0; x < 1024; x++) ASSERT_EQ(pic.at(x, y), kBlank) << x << " " << y;
    // Map row 500 falls on window row 500 - 512 + 384 = 372, and at an even column the zigzag is
    // on its base row.
    EXPECT_NE(pic.at(500, 384 - 12), kBlank);
}

TEST_F(FastMap, SlicesStopOnTimeAndResumeAtTheSameVector) {
    std::vector<Feat> feats;
    // The lines are 18 rows apart and 6 high, so neighbours never touch and a vector lost from one
    // isn't hidden by another.
    for (int i = 0; i < 40; i++) feats.push_back({kCoastline, {}, {zigzag(120 + 18 * i)}});
    chart({{61, feats}});
    Picture whole, sliced;
    EXPECT_EQ(draw(&whole), 1);
    T_CHART_vSetFastMapClock(u64SlowClock);
    const int slices = draw(&sliced);
    // Without several slices the comparison below would prove nothing about resuming.
    EXPECT_GT(slices, 3);
    EXPECT_EQ(sliced.words, whole.words) << "a slice lost or repeated vectors";
    // Two blank pictures would also be equal.
    EXPECT_GT(whole.count(), 40 * 900);
}

TEST_F(FastMap, SegmentsAreClippedToTheBox) {
    struct Case {
        const char* name;
        POINT from, to;
        BOOLEAN inside;
        BOOLEAN wantInside;
        int wantPixels;  // on row 10 of a 128-wide picture
    };
    // From 10 to 50 gives 40 pixels, not 41, as one end's pixel is left out. From 50 to 1000 gives
    // columns 50 to 127, which is 78.
    const Case cases[] = {
        {"inside to inside", {10, 10}, {50, 10}, TRUE, TRUE, 40},
        {"both left of the box", {-100, 10}, {-50, 20}, TRUE, FALSE, 0},
        {"both above", {5, 200}, {50, 300}, FALSE, FALSE, 0},
        {"clipped onto the left limit", {-100, 10}, {50, 10}, FALSE, FALSE, 0},
        {"out beyond the box", {50, 10}, {1000, 10}, TRUE, FALSE, 78},
        {"pen outside, both points inside", {10, 10}, {50, 10}, FALSE, TRUE, 40},
    };
    for (const Case& c : cases) {
        std::vector<UINT32> words(64 * 96, 0xFFFFFFFFu);
        GR_CONTEXT gc{};
        gr_InitGC(&gc, PIXELDIM{128, 96}, words.data());
        gr_SetColor(&gc, 0);
        BOOLEAN inside = c.inside;
        T_CHART_vFastMapSegment(&gc, 128, c.from, c.to, &inside);
        EXPECT_EQ(inside, c.wantInside) << c.name;
        int n = 0, all = 0;
        for (int y = 0; y < 96; y++)
            for (int x = 0; x < 128; x++) {
                const UINT32 w = words[(size_t)(95 - y) * 64 + (size_t)x / 2];
                const bool set = (U16)(x % 2 ? w >> 16 : w) != kBlank;
                all += set;
                n += set && y == 10;
            }
        EXPECT_EQ(n, c.wantPixels) << c.name;
        // The same number as on row 10, so nothing may be drawn on another row.
        EXPECT_EQ(all, c.wantPixels) << c.name;
    }
}

}  // namespace
