// Map choice: the classes of suitability, the maps examined, longitude 180, the view's corner
// clamp and the reuse test of the image cache over a real choice.

#include "charttask/t_chart_mapchoice.h"

#include "chart_maps.h"

namespace {

using chart_maps::ChartMaps;
using tessix_test::VectorMap;

// A map of 1000 km square around 60 N, with the given stored resolution.
VectorMap square(S32 resolution, S32 left = 2000000, S32 bottom = 8000000, S32 size = 1000000) {
    return {1, left, bottom, left + size, bottom + size, resolution, resolution, 0};
}
const POINT kMiddle = {2500000, 8500000};

struct Choice {
    ERRORCODE rc = 0;
    S32 suitability = 0;
    BOOLEAN covered = FALSE;
    MAPCONTEXT2 map{};
    POINT rel{};
};

// The context is sized to the 1024 by 768 window before the choice is made in it. When no map is
// found the tests look at rc alone.
Choice choose(S32 scale, POINT centre, S32 overzoom = 6, BOOLEAN eyes = FALSE) {
    Choice c;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        T_CHART_vInitializeMapContext(&c.map, 1024, 768);
        c.rc = T_CHART_eChooseView(CHART_FILETYPE_ZV1, scale, &centre, &c.map, &c.rel, overzoom,
                                   &c.suitability, &c.covered, TRUE, eyes);
    });
    return c;
}

class MapChoice : public ChartMaps {};

TEST_F(MapChoice, SuitabilityByClassAndDevice) {
    // Same extent: four times the resolution is two zoom levels finer.
    struct Case {
        const char* name;
        std::vector<S32> resolutions;
        S32 scaleFromFirst;  // requested level minus the first map's best level
        POINT centre;
        S32 wantMap;  // index into resolutions
        S32 wantCardSuit, wantInternalSuit;
        bool covered;
    };
    // An internal map scores 25 below the same map on a card: -26 against -1, -77 against -52. In
    // the last case the centre is 100 m from the map's left and bottom edges, so the window
    // reaches beyond them; its two zeros are not used.
    const Case cases[] = {
        {"levels b and b+2 at b+1: the lower", {8192, 2048}, 1, kMiddle, 0, -1, -26, true},
        {"only b+2 at b: the higher", {2048}, -2, kMiddle, 0, -52, -77, true},
        {"the centre only", {8192}, 0, {2000100, 8000100}, 0, 0, 0, false},
    };
    for (bool internal : {false, true}) {
        for (const Case& c : cases) {
            std::vector<VectorMap> maps;
            for (S32 r : c.resolutions) maps.push_back(square(r));
            // Both places are emptied, since a chart left from the case before, on the card or
            // inside, could be loaded as well.
            std::filesystem::remove_all(m_root.path() + "/mnt");
            std::filesystem::remove_all(m_data.path() + "/DEVEDIRO");
            put(tessix_test::vectorChart(maps), internal);
            load();
            const std::vector<S32> b = best();
            ASSERT_EQ(b.size(), c.resolutions.size()) << c.name;
            if (b.size() > 1) {
                // The cases name levels relative to the first map, which holds only if the second
                // is exactly two levels on.
                ASSERT_EQ(b[1], b[0] + 2) << c.name;
            }
            const S32 s = b[0] + c.scaleFromFirst;
            const Choice got = choose(s, c.centre);
            ASSERT_EQ(got.rc, CH2_SUCCESS) << c.name;
            // The header holds the stored resolution shifted up by 14 bits, so this tells which
            // map was chosen.
            EXPECT_EQ(got.map.sMapHeader.slResolutionY, c.resolutions[(size_t)c.wantMap] << 14) << c.name;
            const S32 want = c.covered ? (internal ? c.wantInternalSuit : c.wantCardSuit) : b[0] - 125;
            EXPECT_EQ(got.suitability, want) << c.name << (internal ? " internal" : " card");
            EXPECT_EQ(got.covered != FALSE, c.covered) << c.name;
        }
    }
}

TEST_F(MapChoice, OverzoomAllowanceAndMapsBeyondIt) {
    put(tessix_test::vectorChart({square(64)}));
    load();
    const S32 b = best().at(0);
    struct Case {
        S32 scale, overzoom;
        bool found;
    };
    // b - 20 with 24 levels: the window's zoom lies below the map's, where the border shrinks.
    const Case cases[] = {{b - 6, 6, true}, {b - 7, 6, false}, {b - 7, 24, true}, {b - 20, 24, true}};
    // The allowance includes its limit: six levels below the best is found with 6, seven is not,
    // and seven is found again with 24.
    for (const Case& c : cases) {
        const Choice got = choose(c.scale, kMiddle, c.overzoom);
        EXPECT_EQ(got.rc == CH2_SUCCESS, c.found) << c.scale << " " << c.overzoom;
        if (!c.found) {
            EXPECT_EQ(got.rc, T_CHART_NO_MAP);
        }
    }
}

TEST_F(MapChoice, AMapAcrossLongitude180HoldsBothEdges) {
    // A left edge greater than the right one marks a map that runs over longitude 180: it holds x
    // from 19900000 upwards and from -19900000 downwards.
    const S32 left = 19900000, right = -19900000;
    put(tessix_test::vectorChart({{1, left, 0, right, 276600, 1024, 1024, 0}}));
    load();
    const S32 b = best().at(0);
    for (POINT c : {POINT{left + 1, 1000}, POINT{right - 1, 1000}, POINT{20038000, 100000}})
        EXPECT_EQ(choose(b, c).rc, CH2_SUCCESS) << c.x;
    // As a plain number 0 lies between the two edges, yet it is outside the map. The point after
    // it is one metre below the bottom edge.
    EXPECT_EQ(choose(b, {0, 1000}).rc, T_CHART_NO_MAP);
    EXPECT_EQ(choose(b, {left + 1, -1}).rc, T_CHART_NO_MAP);
}

TEST_F(MapChoice, ViewOriginClampsAtTheCornerAndTheCentreMapsBack) {
    put(tessix_test::vectorChart({square(8192)}));
    load();
    const S32 b = best().at(0);
    // The centre is the map's lower left corner. A window centred there would start outside the
    // map, so the origin is held at 0 and the relative centre becomes 0 instead of the window's
    // middle.
    const Choice corner = choose(b, {2000000, 8000000});
    ASSERT_EQ(corner.rc, CH2_SUCCESS);
    EXPECT_EQ(corner.map.sMapView.sPointScreenOrg.x, 0);
    EXPECT_EQ(corner.map.sMapView.sPointScreenOrg.y, 0);
    EXPECT_EQ(corner.map.sMapView.sLeftBottomInMM.x, 2000000);
    EXPECT_EQ(corner.map.sMapView.sLeftBottomInMM.y, 8000000);
    EXPECT_EQ(corner.rel.x, 0);
    EXPECT_EQ(corner.rel.y, 0);
    // In the middle the relative centre, taken back through the map's pixels, is the centre.
    const Choice mid = choose(b + 1, kMiddle);
    ASSERT_EQ(mid.rc, CH2_SUCCESS);
    const MAPVIEW2& v = mid.map.sMapView;
    const S32 k = mid.map.sMapZoom.iScaling;
    EXPECT_EQ(v.sPointScreenOrg.x % (1 << 14), 0);
    EXPECT_EQ(v.sPointRightTop.x - v.sPointLeftBottom.x, mid.map.sMapZoom.slGCSizeX);
    // The relative centre counts window pixels; shifting by the zoom's scaling and adding the
    // view's origin gives map pixels.
    POINT px = {v.sPointScreenOrg.x + (mid.rel.x << k), v.sPointScreenOrg.y + (mid.rel.y << k)}, mm{};
    ch2_PixelToMeter(&mid.map, &px, &mm);
    // 1000 km over 8192 stored pixels is about 122 m each, and a window pixel is (1 << k) / (1 <<
    // 14) of that. One window pixel is the tolerance, as the relative centre is a whole number.
    const double metresPerPixel = 1000000.0 / 8192 * (1 << k) / (1 << 14);
    EXPECT_LE(std::abs(mm.x - kMiddle.x), metresPerPixel);
    EXPECT_LE(std::abs(mm.y - kMiddle.y), metresPerPixel);
    // With the origin on a multiple of 1 << 14 the centre need not land on 512 exactly; it may lie
    // up to 111 columns to either side.
    EXPECT_GT(mid.rel.x, 400);
    EXPECT_LT(mid.rel.x, 624);
}

TEST_F(MapChoice, NoChartsOrAnotherFileTypeFindNothing) {
    EXPECT_EQ(choose(14, kMiddle).rc, T_CHART_NO_MAP);
    put(tessix_test::vectorChart({square(1024)}));
    load();
    Choice c;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        T_CHART_vInitializeMapContext(&c.map, 1024, 768);
        POINT centre = kMiddle;
        c.rc = T_CHART_eChooseView(CHART_FILETYPE_PP, best().at(0), &centre, &c.map, &c.rel, 6, nullptr,
                                   nullptr, TRUE, FALSE);
    });
    EXPECT_EQ(c.rc, T_CHART_NO_MAP);
}

TEST_F(MapChoice, ReuseOfAnExistingImage) {
    put(tessix_test::vectorChart({square(2048)}));
    load();
    const S32 b = best().at(0);
    NAV_VIEW_INFO nvi{};
    nvi.nChartRotation = 10;
    CHART_IMAGE* existing = T_CHART_pGetUnusedChartImage();
    CHART_IMAGE* fresh = T_CHART_pGetUnusedChartImage();
    struct Case {
        const char* name;
        S32 scaleFromBest;
        POINT centre;
        bool existing, coveredByImage;
        S32 existingRotation, existingSuitability;
        bool reuse;
    };
    // At b - 2 the map covers with suitability -77 + 25.
    const Case cases[] = {
        {"no map", 0, {0, 0}, false, false, 5, -52, true},
        {"nothing cached", -2, kMiddle, false, false, 5, -52, false},
        {"the map covers what the image does not", -2, kMiddle, true, false, 5, -52, false},
        {"neither covers", 0, {2000100, 8000100}, true, false, 5, 0, true},
        {"5 degrees", -2, kMiddle, true, true, 5, -52, true},
        {"15 degrees the other way", -2, kMiddle, true, true, 15, -52, true},
        {"6 degrees", -2, kMiddle, true, true, 4, -52, false},
        {"less suitable", -2, kMiddle, true, true, 10, -53, false},
        {"more suitable", -2, kMiddle, true, true, 10, -5, true},
    };
    // The view is turned by 10, so an image at 5 or 15 is 5 degrees off and reused, and one at 4
    // is 6 off and refused. An image may equal the map's suitability of -52 or exceed it, but -53
    // loses. With no map under the centre the answer is to reuse, even though nothing is cached.
    for (const Case& c : cases) {
        existing->nChartRotation = c.existingRotation;
        existing->nSuitability = c.existingSuitability;
        nvi.nChartScale = b + c.scaleFromBest;
        nvi.ptOffsetCenterMM = c.centre;
        BOOLEAN reuse = FALSE;
        tessix_test::vRunAsTask(CHARTTASK, [&] {
            T_CHART_vInitializeMapContext(&fresh->MapContext, 1024, 768);
            reuse = T_CHART_bIsChartImageSuitable(&nvi, fresh, c.existing ? existing : nullptr, 6, 0, FALSE,
                                                  TRUE, c.coveredByImage ? TRUE : FALSE);
        });
        EXPECT_EQ(reuse != FALSE, c.reuse) << c.name;
    }
}

}  // namespace
