// The fishing-spot result drawn over chart views: cells zoomed in, icons zoomed out.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/fishspot_folders.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "lakechart/vyd_interface.h"
#include "lakechart/vyd_utm.h"
#include "nav/t_nav_overlay.h"

using tessix_test::FishLake;

namespace vyd_overlay_test {

constexpr COLOR kMagenta = 0xF81F, kGrey = 0x8410;

struct Picture {
    S32 w, h;
    std::vector<U32> buffer;
    BITMAP b;
    Picture(S32 width, S32 height) : w(width), h(height), buffer((size_t)(width + 2) * (height + 2) / 2, 0) {
        G_BUFFERS_pCreateBitmap((U32)w, (U32)h, &b, buffer.data());
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++) *G_PIXEL_pu16Logical(&b, x, y) = kGrey;
    }
    COLOR at(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(&b, x, y); }
    int count(COLOR c) const {
        int n = 0;
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++) n += at(x, y) == c;
        return n;
    }
    // The box of everything that is not background: x0, y0, x1, y1 (inclusive); x0 > x1 when none.
    std::vector<S32> drawn() const {
        std::vector<S32> box = {w, h, -1, -1};
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++)
                if (at(x, y) != kGrey)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
        return box;
    }
};

class Overlay : public ::testing::Test {
protected:
    tessix_test::FishspotFolders folders;
    const tessix_test::TempDir& root = folders.root;
    const tessix_test::TempDir& data = folders.data;
    CFishSearch* engine = CFishSearch::instance();
    POINT lb{}, rt{};
    // A lake with a point in every cell, all of them found.
    void searched(FishLake lake) {
        lake.name = "Alder", lake.folder = "alder";
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake);
        ASSERT_TRUE(engine->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder"));
        FISH_INFO_SPECIES_SEARCH_INFO s{};
        s.s32SearchInfo = 1;
        s.sSearchInfo[0] = {0, 65535, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15};
        ASSERT_TRUE(engine->bSearchSpieces(&s));
        double x, y, lat1, lon1, lat2, lon2;
        engine->vGetLakeCorners(&x, &y, &lat1, &lon1, &lat2, &lon2);
        POSITION p1 = {lat1, lon1 > 180 ? lon1 - 360 : lon1}, p2 = {lat2, lon2 > 180 ? lon2 - 360 : lon2};
        nv_DegrToMeter(&p1, &lb);
        nv_DegrToMeter(&p2, &rt);
    }
    // A view of centre (cx, cy) at mpp Mercator metres a pixel.
    BOOLEAN draw(Picture& p, S32 scale, double mpp, S32 cx, S32 cy, int* sequence) {
        NAV_VIEW_INFO view;
        memset(&view, 0, sizeof view);
        view.nChartScale = scale;
        view.nPixelsPerMMM = (S32)std::lround(1048576.0 / mpp);
        view.RotContext.IntCosAngle = 1024;
        const S32 hw = (S32)std::lround(p.w * mpp / 2), hh = (S32)std::lround(p.h * mpp / 2);
        return T_Vyd_vRenderVydOverlay(&view, &p.b, cx, cy, cx - hw, cy - hh, cx + hw, cy + hh, sequence);
    }
    S32 midX() const { return (S32)(((S64)lb.x + rt.x) / 2); }
    S32 midY() const { return (S32)(((S64)lb.y + rt.y) / 2); }
};

TEST_F(Overlay, CellsUpToScale12IconsAbove) {
    FishLake lake;
    lake.cols = 20, lake.rows = 10, lake.cell = 5;
    searched(lake);
    int sequence = 0;
    Picture cells(400, 300), icons(400, 300);
    ASSERT_TRUE(draw(cells, 12, 0.5, midX(), midY(), &sequence));
    EXPECT_EQ(sequence, engine->s32GetSequenceNo());
    // v = 5 m / 0.5 m = 10: a 10 x 10 square for each of the 9 x 20 cells that hold a result (the
    // walk's first row lands beyond the top row).
    EXPECT_EQ(cells.count(kMagenta), 9 * 20 * 100);
    EXPECT_EQ(cells.count(0x0000), 0);
    ASSERT_TRUE(draw(icons, 13, 0.5, midX(), midY(), &sequence));
    EXPECT_GT(icons.count(0x0000), 0);  // the icons' black rings
    EXPECT_LT(icons.count(kMagenta), 9 * 20 * 100);
}

TEST_F(Overlay, SquaresSitOnTheirCells) {
    FishLake lake;
    lake.cols = 20, lake.rows = 10, lake.cell = 5;
    searched(lake);
    int sequence = 0;
    Picture p(400, 300);
    ASSERT_TRUE(draw(p, 12, 0.5, midX(), midY(), &sequence));
    // The cell of column 0, row 1 (the lowest with a result): its point in pixels, the square's
    // lower-left corner 5 pixels left of and below it.
    double lat, lon;
    Vyd::ConvertUTMtoLatLonDouble(lake.x, lake.y + 5, &lat, &lon, lake.zone);
    POSITION pos = {lat, lon};
    POINT mm;
    nv_DegrToMeter(&pos, &mm);
    POINT px = {mm.x - midX(), mm.y - midY()};
    U_NAV_vConvertMMToPixelVydRotation(&px, nullptr, (S32)std::lround(1048576.0 / 0.5), 200, 150);
    EXPECT_EQ(p.at(px.x - 5, px.y - 5), kMagenta);
    EXPECT_EQ(p.at(px.x + 4, px.y + 4), kMagenta);
    EXPECT_EQ(p.at(px.x - 6, px.y - 5), kGrey);
    EXPECT_EQ(p.at(px.x - 5, px.y - 6), kGrey);
    EXPECT_EQ(p.at(px.x + 5, px.y + 4), kGrey);
}

TEST_F(Overlay, NothingToDraw) {
    FishLake lake;
    lake.cols = 20, lake.rows = 10, lake.cell = 5;
    int sequence = -3;
    Picture p(200, 100);
    EXPECT_FALSE(draw(p, 12, 0.5, 0, 0, &sequence));  // no lake
    searched(lake);
    // The lake wholly left of the view, then wholly above it.
    EXPECT_FALSE(draw(p, 12, 0.5, rt.x + 200, midY(), &sequence));
    EXPECT_FALSE(draw(p, 12, 0.5, midX(), lb.y - 200, &sequence));
    EXPECT_EQ(sequence, -3);
    // A running search draws nothing, nor does a cleared result.
    engine->vClearSearchStatusKeepResult();
    EXPECT_FALSE(draw(p, 12, 0.5, midX(), midY(), &sequence));
    engine->vClearSearchResult();
    EXPECT_FALSE(draw(p, 12, 0.5, midX(), midY(), &sequence));
    EXPECT_EQ(sequence, -3);
    EXPECT_EQ(p.drawn()[2], -1);
}

TEST_F(Overlay, CellsOver99PixelsAreNotDrawn) {
    FishLake lake;
    lake.cols = 20, lake.rows = 10, lake.cell = 5;
    searched(lake);
    int sequence = 0;
    Picture p(300, 200);
    ASSERT_TRUE(draw(p, 12, 0.04, midX(), midY(), &sequence));  // v = 125
    EXPECT_EQ(sequence, engine->s32GetSequenceNo());
    EXPECT_EQ(p.drawn()[2], -1);
}

TEST_F(Overlay, ViewNarrowerThanABlockShowsOneIcon) {
    FishLake lake;
    lake.cols = 20, lake.rows = 10, lake.cell = 5;
    searched(lake);
    int sequence = 0;
    Picture p(20, 300);
    ASSERT_TRUE(draw(p, 13, 0.5, midX(), midY(), &sequence));
    const std::vector<S32> box = p.drawn();
    ASSERT_GE(box[2], box[0]);
    EXPECT_LE(box[3] - box[1] + 1, 24);
}

TEST_F(Overlay, ViewAcrossTheDateLine) {
    // A lake in zone 60 at 65 degrees north, reaching across 180 degrees.
    double x180, y180;
    Vyd::ConvertLatLontoUtmDouble(65.0, 179.9999999, 60, &x180, &y180);
    FishLake lake;
    lake.zone = 60, lake.x = std::floor(x180) - 100, lake.y = std::floor(y180), lake.cols = 40,
    lake.rows = 10;
    lake.cell = 5;
    searched(lake);
    ASSERT_GT(lb.x, 0);
    ASSERT_LT(rt.x, 0);
    int sequence = 0;
    Picture p(400, 200);
    ASSERT_TRUE(draw(p, 12, 1.0, NV_MAX_X - 50, midY(), &sequence));
    // Cells east of the meridian come out right of the centre, next to those west of it.
    int west = 0, east = 0;
    for (S32 y = 0; y < p.h; y++)
        for (S32 x = 0; x < p.w; x++)
            if (p.at(x, y) == kMagenta) (x < 250 ? west : east)++;
    EXPECT_GT(west, 0);
    EXPECT_GT(east, 0);
}

TEST(OverlayPixels, MercatorToPixels) {
    GP_ROTCONTEXT none{}, quarter{};
    none.IntCosAngle = 1024;
    quarter.IntSinAngle = 1024;  // 90 degrees
    struct {
        POINT in;
        const GP_ROTCONTEXT* rot;
        S32 n;
        POINT out;
    } const cases[] = {
        {{100, 50}, &none, 0x10000, {6 + 10, 3 + 20}},  // 6.25, 3.125 rounded
        {{100, 50}, nullptr, 0x10000, {6 + 10, 3 + 20}},
        {{100, 50}, &none, 0x20000, {13 + 10, 6 + 20}},  // x 16 and 0x2000: 12.5 rounds up
        {{100, 0}, &quarter, 0x100000, {0 + 10, 100 + 20}},
        {{-100, -50}, &none, 0x100000, {-100 + 10, -50 + 20}},
        {{20038300, 0}, &none, 0x7FFFFFFF, {0x3FFFFFFF, 20}},  // far away stays far away
    };
    for (const auto& c : cases) {
        POINT p = c.in;
        U_NAV_vConvertMMToPixelVydRotation(&p, c.rot, c.n, 10, 20);
        EXPECT_EQ(p.x, c.out.x) << c.in.x << " " << c.n;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << " " << c.n;
    }
}

TEST(OverlayPixels, RotatedImageAtAngleZeroIsACopy) {
    Picture p(40, 30);
    std::vector<U8> rgba(5 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255, rgba[i + 3] = 255;
    rgba[3] = 0;  // a transparent corner pixel leaves the background
    const IMAGE32 image = {rgba.data(), nullptr, 5, 4, ICON_PNG_IMAGE32};
    const POINT anchor = {7, 9}, origin = {0, 0};
    G_IMAGE32_vPutRotatedVyd(&p.b, &image, &anchor, &origin, 0);
    EXPECT_EQ(p.count(0xF800), 19);
    EXPECT_EQ(p.at(8, 9), 0xF800);
    EXPECT_EQ(p.at(11, 12), 0xF800);
    EXPECT_NE(p.at(7, 9), 0xF800);
    const std::vector<S32> box = p.drawn();
    EXPECT_EQ(box, (std::vector<S32>{7, 9, 11, 12}));
}

}  // namespace vyd_overlay_test
