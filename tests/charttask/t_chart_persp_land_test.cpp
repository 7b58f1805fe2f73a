// The perspective chart's features read from a vector chart: land areas filled, shore lines clipped
// to the visible region (leaving and coming back without a stroke across the gap), and navaids
// with their symbols, none where the symbol lookup gives none.

#include "charttask/t_chart_persp_land.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/u_nav.h"
#include "chart_maps.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_persp.h"
#include "fixtures/vkit_plot_db.h"
#include "graphics/raster/gp_gl.h"
#include "vectorkit/pl_defs.h"
#include "vectorkit/pl_priv.h"

namespace chart_persp_land_test {

using chart_maps::ChartMaps;
using tessix_test::vkit::attEnum;
using tessix_test::vkit::attList;
using tessix_test::vkit::Feat;
using tessix_test::vkit::Lay;
using tessix_test::vkit::Ring;

constexpr U8 kObject = 29;
constexpr U16 kBlank = 0xFFFF;
// The view: centre in the map's middle, heading north, scale 22 (eye offset 65536 m, about 67 chart
// pixels of the test map) unless a test asks for another.
constexpr S32 kScale = 22, kCentreMM = 500000;
S32 s_scale = kScale;
constexpr double kChartPxPerMM = 1024.0 / 1000000.0;

U16 s_palette[256];
U16 colour(U32 index) {
    return s_palette[index];
}

struct Picture {
    std::vector<UINT32> words = std::vector<UINT32>(400 * 480, 0xFFFFFFFFu);
    U16 at(int x, int y) const {  // y up
        if (x < 0 || x >= 800 || y < 0 || y >= 480) return kBlank;
        const UINT32 w = words[(size_t)(479 - y) * 400 + (size_t)x / 2];
        return (U16)(x % 2 ? w >> 16 : w);
    }
    // Pixels of colour c within r of (x, y).
    int near(POINT p, U16 c, int r = 2) const {
        int n = 0;
        for (int y = p.y - r; y <= p.y + r; y++)
            for (int x = p.x - r; x <= p.x + r; x++) n += at(x, y) == c;
        return n;
    }
    int count(U16 c) const {
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 800; x++) n += at(x, y) == c;
        return n;
    }
};

// A chart pixel of the test map at an offset from the centre given in eye offsets.
std::pair<int, int> chartPx(double ex, double ey) {
    const double e = (double)(1 << (s_scale - 6));
    return {(int)std::lround((kCentreMM + ex * e) * kChartPxPerMM),
            (int)std::lround((kCentreMM + ey * e) * kChartPxPerMM)};
}

class PerspLand : public ChartMaps {
protected:
    void SetUp() override {
        ChartMaps::SetUp();
        s_scale = kScale;
        for (int i = 0; i < 256; i++) s_palette[i] = (U16)(0x100 + i);
        gr_SetColorPalette(s_palette);
        plt_InstallPatternsAndBitmaps();
    }
    void chart(const std::vector<Lay>& layers) {
        put(tessix_test::vkit::plotChart(layers));
        load();
    }
    // The screen pixel of an offset in eye offsets.
    POINT screen(double ex, double ey) const {
        const double e = (double)(1 << (s_scale - 6));
        POINT p = {(S32)std::lround(ex * e), (S32)std::lround(ey * e)};
        U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &m_nvi.RotContext, &m_nvi.CenterOffset, m_nvi.nPixelsPerMMM,
                                           m_nvi.nEyeOffsetMM);
        return p;
    }
    struct Run {
        ERRORCODE land = 0, lines = 0;
        bool layer88 = false;
    };
    // Draws land (when asked) and lines with navaids into pic.
    Run draw(Picture* pic, bool land, BOOLEAN bLandLine, BOOLEAN bNavaids, double heading = 0) {
        Run r;
        // The view task of this program runs its own loop: the chart task reads as well.
        tessix_test::vRunAsTask(CHARTTASK, [&] {
            MAPCONTEXT2 map;
            T_CHART_vInitializeMapContext(&map, 2048, 1536);
            m_nvi = NAV_VIEW_INFO{};
            m_nvi.nChartScale = s_scale;
            m_nvi.ptCenterMM = m_nvi.ptOffsetCenterMM = {kCentreMM, kCentreMM};
            POINT centre = m_nvi.ptOffsetCenterMM;
            ASSERT_EQ(T_CHART_eChooseView(CHART_FILETYPE_ZV1, best().at(0), &centre, &map, &m_nvi.ptCenterRel, 8,
                                          nullptr, nullptr, TRUE, FALSE),
                      CH2_SUCCESS);
            gr_InitGC(&m_nvi.GrContext, PIXELDIM{800, 480}, pic->words.data());
            gr_ResetRotationContext(&m_nvi.RotContext);
            gr_SetRotationAngle(&m_nvi.RotContext, heading);
            T_CHART_vCalculateHighwayParameters(&m_nvi, 0, 799, SKYVIEW_VIEW_PRIORITY);
            if (land) r.land = T_CHART_eRenderPerspectiveLand(&map, &m_nvi);
            r.lines = T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &m_nvi, bLandLine, bNavaids);
            r.layer88 = ch2_IsLayerOn(&map, 88);
        });
        return r;
    }
    Ring ring(std::initializer_list<std::pair<double, double>> pts) {
        Ring r;
        for (auto [x, y] : pts) r.push_back(chartPx(x, y));
        return r;
    }
    NAV_VIEW_INFO m_nvi{};
};

TEST_F(PerspLand, ShoreLinesAreClippedToTheVisibleRegion) {
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        std::vector<std::pair<double, double>> drawn, empty;  // points in eye offsets
    };
    const Case cases[] = {
        // Out to the right at one eye offset ahead, back in at two: two pieces clipped at the side
        // line (x = (E + y) / 2, just off a full-width screen), no stroke from where the first ended.
        {"leaves to the right and comes back",
         {ring({{0, 1}, {3, 1}, {3, 2}, {0, 2}})},
         {{0.2, 1}, {0.8, 1}, {0.2, 2}, {1.3, 2}},
         {{0.5, 1.5}, {0.7, 1.5}, {0.3, 1.7}}},
        // Out beyond the horizon and back: the gap along the horizon stays open.
        {"leaves beyond the horizon and comes back",
         {ring({{0.3, 3}, {0.3, 6}, {-0.3, 6}, {-0.3, 3}})},
         {{0.3, 3.2}, {-0.3, 3.2}},
         {{0, 3.5}, {0, 3.9}, {0.1, 3.7}}},
        {"from behind the eye to ahead: the part ahead of the near line",
         {ring({{0, -2}, {0, 2}})},
         {{0, 0}, {0, 1.5}},
         {}},
        {"beyond the horizon on both ends", {ring({{-1, 5}, {1, 5}})}, {}, {{0, 3.95}}},
        {"both ends beyond the left side", {ring({{-3, 1}, {-2, 2}})}, {}, {{-0.9, 1}, {-1.4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Feat> feats;
        for (const Ring& r : c.rings) feats.push_back({kObject, {}, {r}});
        chart({{61, feats}});
        Picture pic;
        const Run r = draw(&pic, false, TRUE, FALSE);
        EXPECT_EQ(r.lines, CH2_SUCCESS);
        for (auto [x, y] : c.drawn) EXPECT_GT(pic.near(screen(x, y), colour(27)), 0) << x << " " << y;
        for (auto [x, y] : c.empty) EXPECT_EQ(pic.near(screen(x, y), colour(27), 3), 0) << x << " " << y;
        if (c.drawn.empty()) {
            EXPECT_EQ(pic.count(colour(27)), 0);
        }
    }
}

TEST_F(PerspLand, LinesOnlyWhenAsked) {
    chart({{61, {{kObject, {}, {ring({{-0.5, 1}, {0.5, 1}})}}}}});
    Picture pic;
    const Run r = draw(&pic, false, FALSE, FALSE);
    EXPECT_EQ(r.lines, CH2_SUCCESS);
    EXPECT_EQ(pic.count(colour(27)), 0);
    EXPECT_FALSE(r.layer88) << "no navaid layer without navaids";
}

TEST_F(PerspLand, LandAreasAreFilledInTheirLayersColours) {
    // Land ahead on the left, a built-up area ahead on the right, land far beyond the horizon.
    chart({{62,
            {{kObject, {}, {ring({{-1, 0.5}, {-0.1, 0.5}, {-0.1, 1.5}, {-1, 1.5}, {-1, 0.5}})}},
             {kObject, {}, {ring({{-1, 6}, {1, 6}, {1, 7}, {-1, 7}, {-1, 6}})}}}},
           {58, {{kObject, {}, {ring({{0.1, 0.5}, {1, 0.5}, {1, 1.5}, {0.1, 1.5}, {0.1, 0.5}})}}}}});
    Picture pic;
    const Run r = draw(&pic, true, FALSE, FALSE);
    EXPECT_EQ(r.land, CH2_SUCCESS);
    EXPECT_EQ(pic.at(screen(-0.4, 1).x, screen(-0.4, 1).y), colour(26));
    EXPECT_EQ(pic.at(screen(0.4, 1).x, screen(0.4, 1).y), colour(25));
    // Not mirrored: nothing nearer than the areas nor between them.
    EXPECT_EQ(pic.at(screen(-0.4, 0.2).x, screen(-0.4, 0.2).y), kBlank);
    EXPECT_EQ(pic.at(screen(0, 1).x, screen(0, 1).y), kBlank);
    EXPECT_EQ(pic.at(screen(-0.4, 2.5).x, screen(-0.4, 2.5).y), kBlank);
}

TEST_F(PerspLand, LandAtAFineScale) {
    // Scale 17 has more than 2^18 pixels per 2^20 metres: the land works in sixteenths. Land all
    // round fills the ground.
    s_scale = 17;
    chart({{62, {{kObject, {}, {ring({{-40, -40}, {40, -40}, {40, 40}, {-40, 40}, {-40, -40}})}}}}});
    Picture pic;
    EXPECT_EQ(draw(&pic, true, FALSE, FALSE).land, CH2_SUCCESS);
    ASSERT_GT(m_nvi.nPixelsPerMMM, 1 << 18);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {-0.5, 2.0}, {1.0, 3.0}, {0.0, 3.9}})
        EXPECT_EQ(pic.at(screen(x, y).x, screen(x, y).y), colour(26)) << x << " " << y;
}

TEST_F(PerspLand, NavaidSymbols) {
    const auto at = chartPx(0, 1);
    struct Case {
        const char* name;
        Feat feat;
        BOOLEAN bNavaids;
        bool symbol;
    };
    const Case cases[] = {
        {"lateral buoy", {OBJ_BOYLAT, {attList(ATT_COLOUR, {3}), attEnum(ATT_BOYSHP, 1)}, {}, at.first, at.second},
         TRUE, true},
        {"topmark of a known shape", {OBJ_TOPMAR, {attEnum(ATT_TOPSHP, 4)}, {}, at.first, at.second}, TRUE, true},
        {"topmark without a shape: table 255", {OBJ_TOPMAR, {}, {}, at.first, at.second}, TRUE, false},
        {"light", {OBJ_LIGHTS, {attList(ATT_COLOUR, {1})}, {}, at.first, at.second}, TRUE, true},
        // More colours than the record holds: 14 taken, the count kept within the list.
        {"sixteen colours",
         {OBJ_BOYSPP, {attList(ATT_COLOUR, {3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4})}, {}, at.first,
          at.second},
         TRUE, true},
        {"navaids off", {OBJ_BOYLAT, {attList(ATT_COLOUR, {3})}, {}, at.first, at.second}, FALSE, false},
        {"out of sight", {OBJ_BOYLAT, {attList(ATT_COLOUR, {3})}, {}, chartPx(3, 1).first, at.second}, TRUE,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart({{88, {c.feat}}});
        Picture pic;
        const Run r = draw(&pic, false, FALSE, c.bNavaids);
        EXPECT_EQ(r.lines, CH2_SUCCESS);
        EXPECT_EQ(r.layer88, c.bNavaids != FALSE);
        const int drawn = 800 * 480 - pic.count(kBlank);
        if (c.symbol) {
            EXPECT_GT(pic.near(screen(0, 1), kBlank, 12), 0);
            EXPECT_LT(pic.near(screen(0, 1), kBlank, 12), 25 * 25) << "a symbol at the navaid";
            EXPECT_GT(drawn, 0);
        } else {
            EXPECT_EQ(drawn, 0);
        }
    }
}

TEST_F(PerspLand, AnOverlongNavaidGroupEndsWithTheKitsError) {
    const auto at = chartPx(0, 1);
    std::vector<Feat> group;
    for (int i = 0; i < 31; ++i) group.push_back(Feat{OBJ_BOYLAT, {}, {}, at.first, at.second, true});
    chart({{88, group}});
    Picture pic;
    EXPECT_EQ(draw(&pic, false, FALSE, TRUE).lines, PL_GROUP_FULL);
}

}  // namespace chart_persp_land_test
