// The species and advanced searches over a loaded lake's points, the result bitmap and the
// interface functions around them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/fishspot_folders.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_interface.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

using tessix_test::FishLake;

namespace vyd_search_test {

// One point record; fields beyond depth as given (plan, aspect, dropoff ... autumnAfternoon).
struct Rec {
    U16 delta = 1, depth = 10;
    U8 b[12] = {};
};

void put(std::vector<U8>& out, const Rec& r) {
    out.push_back((U8)r.delta), out.push_back((U8)(r.delta >> 8));
    out.push_back((U8)r.depth), out.push_back((U8)(r.depth >> 8));
    out.insert(out.end(), r.b, r.b + 12);
}

void escape(std::vector<U8>& out, U32 distance) {
    const U8 e[16] = {
        0xFF, 0xFF, (U8)distance, (U8)(distance >> 8), (U8)(distance >> 16), (U8)(distance >> 24)};
    out.insert(out.end(), e, e + 16);
}

class Search : public ::testing::Test {
protected:
    tessix_test::FishspotFolders folders;
    const tessix_test::TempDir& root = folders.root;
    const tessix_test::TempDir& data = folders.data;
    CFishSearch* engine = CFishSearch::instance();
    void SetUp() override { U_CONVERT_vInitialiseConversionUtility(); }
    void load(const std::vector<U8>& records, int cols = 10, int rows = 10) {
        FishLake lake;
        lake.name = "Alder", lake.folder = "alder", lake.cols = cols, lake.rows = rows, lake.cell = 5;
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake, records);
        ASSERT_TRUE(engine->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder"));
    }
    // Every record fits: depth 0 to 65535, any class.
    static FISH_INFO_SPECIES_SEARCH_INFO all() {
        FISH_INFO_SPECIES_SEARCH_INFO s{};
        s.s32SearchInfo = 1;
        s.sSearchInfo[0] = {0, 65535, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15};
        return s;
    }
    static CAdvancedSearchData openCriteria() {
        CAdvancedSearchData c;
        Vyd_InitAdvanceSearch(&c);
        c.bEntireLake = 1;
        return c;
    }
};

TEST_F(Search, CellsOfDistancesAndEscapes) {
    // A first point 5 cells in; then an escape of 70,000 cells on a grid 300 x 300.
    std::vector<U8> recs;
    Rec r;
    r.delta = 5;
    put(recs, r);
    escape(recs, 70000);
    r.delta = 0;
    put(recs, r);
    // A distance of 0 still moves one cell on.
    put(recs, r);
    load(recs, 300, 300);
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    ASSERT_TRUE(Vyd_SearchLakeBySpieces(&s));
    EXPECT_EQ(Vyd_GetTotalSearchResultPoints(), 3);
    EXPECT_TRUE(CFishSearch::bResultBit(5, 300));
    EXPECT_TRUE(CFishSearch::bResultBit(70005 % 300, 300 - 70005 / 300));
    EXPECT_TRUE(CFishSearch::bResultBit(70006 % 300, 300 - 70006 / 300));
    // Bit order: the most significant bit is the lowest column.
    EXPECT_EQ(VydResult[0 * 10240 + 300], 0x04);
}

TEST_F(Search, FirstPointOfDeltaFiveOnWidthTen) {
    std::vector<U8> recs;
    Rec r;
    r.delta = 5;
    put(recs, r);
    load(recs);
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    ASSERT_TRUE(engine->bSearchSpieces(&s));
    EXPECT_TRUE(CFishSearch::bResultBit(5, 10));
    EXPECT_EQ(engine->s32GetMatchingCount(), 1);
    EXPECT_EQ(engine->m_SearchPercentage, 100);
}

TEST_F(Search, EscapesBeyondTheGridEndTheWalk) {
    // Distances that a 32-bit position would wrap back onto the first cells.
    std::vector<U8> recs;
    Rec r;
    r.delta = 3;
    put(recs, r);
    escape(recs, 0xFFFFFFF0u);
    r.delta = 0;
    put(recs, r);
    escape(recs, 0x20u);
    put(recs, r);
    load(recs);
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    ASSERT_TRUE(engine->bSearchSpieces(&s));
    EXPECT_EQ(engine->s32GetMatchingCount(), 1);
    EXPECT_TRUE(engine->m_bLakeSearchFinished);
}

TEST_F(Search, ResultsAddUpAndCountEachCellOnce) {
    load({});  // one point per cell
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    ASSERT_TRUE(engine->bSearchSpieces(&s));
    EXPECT_EQ(engine->s32GetMatchingCount(), 100);
    ASSERT_TRUE(engine->bSearchSpieces(&s));
    EXPECT_EQ(engine->s32GetMatchingCount(), 100);
    // Row 0 of the walk is bitmap row 10; bitmap row 0 stays clear.
    EXPECT_TRUE(CFishSearch::bResultBit(0, 10));
    EXPECT_FALSE(CFishSearch::bResultBit(0, 0));
    Vyd_ClearSearchResult();
    EXPECT_EQ(engine->s32GetMatchingCount(), 0);
    EXPECT_FALSE(CFishSearch::bResultBit(0, 10));
}

TEST_F(Search, FailuresOfTheWalk) {
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    CAdvancedSearchData c = openCriteria();
    EXPECT_FALSE(engine->bSearchSpieces(&s));  // no lake
    EXPECT_EQ(engine->s32AdvancedSearch(&c), 0);
    load({});
    // An empty point file and one that is gone.
    const std::string dec = data.path() + "/lqresult/alder/alder.dec";
    ASSERT_TRUE(tessix_test::writeBytes(dec, {}));
    EXPECT_FALSE(engine->bSearchSpieces(&s));
    EXPECT_FALSE(engine->m_bLakeSearchFinished);
    EXPECT_EQ(engine->m_SearchPercentage, 0);
    ASSERT_EQ(remove(dec.c_str()), 0);
    EXPECT_EQ(engine->s32AdvancedSearch(&c), 0);
    // A lone escape record holds no point.
    std::vector<U8> only;
    escape(only, 5);
    ASSERT_TRUE(tessix_test::writeBytes(dec, only));
    EXPECT_FALSE(engine->bSearchSpieces(&s));
}

TEST_F(Search, WriteMatchPixelLimits) {
    struct {
        int x, y, first;
    } const cases[] = {{0, 0, 1}, {8191, 10239, 1}, {8192, 0, 0}, {0, 10240, 0}, {-1, 5, 0}, {7, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine->s32WriteMatchPixel(c.x, c.y), c.first) << c.x << "," << c.y;
        EXPECT_EQ(engine->s32WriteMatchPixel(c.x, c.y), 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(VydResult[1023 * 10240 + 10239], 0x01);
}

// --- Species test ---

TEST_F(Search, SpeciesEntries) {
    CFishSearch::CVydData d{};
    d.depth = 10;
    d.plan = 0x32;          // planiform 2, profile 3
    d.aspect = 0x40;        // slope 4
    d.pointsDist = 0x71;    // points class 1, inside bends 7
    d.mainlakeDist = 0x20;  // region 2
    struct {
        const char* what;
        FISH_INFO_SPECIES_SINGLE_SEARCH_INFO e;
        bool fits;
    } const cases[] = {
        {"all in range", {10, 10, 2, 2, 3, 3, 4, 4, 99, 0, 2, 2}, true},
        {"proximity type 99: no test", {0, 99, 0, 15, 0, 15, 0, 15, 99, -5, 0, 15}, true},
        {"points class 1 within 1", {0, 99, 0, 15, 0, 15, 0, 15, 6, 1, 0, 15}, true},
        {"points class 1 above 0", {0, 99, 0, 15, 0, 15, 0, 15, 6, 0, 0, 15}, false},
        {"inside bends 7 above 6", {0, 99, 0, 15, 0, 15, 0, 15, 7, 6, 0, 15}, false},
        {"type -1: no test", {0, 99, 0, 15, 0, 15, 0, 15, -1, -1, 0, 15}, true},
        {"depth", {11, 20, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15}, false},
        {"planiform", {0, 99, 3, 15, 0, 15, 0, 15, 99, 0, 0, 15}, false},
        {"profile", {0, 99, 0, 15, 0, 2, 0, 15, 99, 0, 0, 15}, false},
        {"slope", {0, 99, 0, 15, 0, 15, 5, 15, 99, 0, 0, 15}, false},
        {"region", {0, 99, 0, 15, 0, 15, 0, 15, 99, 0, 3, 4}, false},
    };
    for (const auto& c : cases) {
        FISH_INFO_SPECIES_SEARCH_INFO s{};
        s.s32SearchInfo = 1;
        s.sSearchInfo[0] = c.e;
        EXPECT_EQ(engine->bSpeciesFits(&s, &d) == TRUE, c.fits) << c.what;
        // Any entry of the list may fit; entries past the count are not looked at.
        s.s32SearchInfo = 2;
        s.sSearchInfo[1] = {0, 99, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15};
        EXPECT_TRUE(engine->bSpeciesFits(&s, &d)) << c.what;
        s.s32SearchInfo = 1;
        EXPECT_EQ(engine->bSpeciesFits(&s, &d) == TRUE, c.fits) << c.what;
    }
}

TEST_F(Search, ProximityNibbles) {
    // Each type reads its own nibble: give each one a class of its own and accept only that.
    CFishSearch::CVydData d{};
    d.dropoffDist = 0x10 | 0x06;   // shoreline 1, base of drop-offs 6
    d.boatrampDist = 0x30 | 0x02;  // vegetation 3, boat ramps 2
    d.shallowDist = 0x50 | 0x04;   // deep 5, shallow 4
    d.pointsDist = 0x80 | 0x07;    // inside bends 8, points 7
    d.ledgesDist = 0xD0 | 0x09;    // drop-offs 13, ledges 9
    d.inletsDist = 0xB0 | 0x0A;    // coves 11, inlets 10
    d.mainlakeDist = 0x0C;         // main lake 12
    const int classOf[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int t = 0; t <= 12; t++) {
        FISH_INFO_SPECIES_SEARCH_INFO s{};
        s.s32SearchInfo = 1;
        s.sSearchInfo[0] = {0, 99, 0, 15, 0, 15, 0, 15, t, classOf[t], 0, 15};
        EXPECT_TRUE(engine->bSpeciesFits(&s, &d)) << t;
        s.sSearchInfo[0].m_maxProximityValue = classOf[t] - 1;
        EXPECT_FALSE(engine->bSpeciesFits(&s, &d)) << t;
    }
}

// --- Advanced criteria ---

TEST_F(Search, AcceptanceTables) {
    CAdvancedSearchData c = openCriteria();
    engine->vSetupAdvancedSearch(&c);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(engine->m_bAspect[i], i <= 9) << i;
        EXPECT_EQ(engine->m_bSlope[i], i <= 9) << i;
        EXPECT_EQ(engine->m_bProximity[i], (i >= 1 && i <= 6) || i == 9) << i;
        EXPECT_EQ(engine->m_bRegion[i], i <= 9) << i;
        EXPECT_EQ(engine->m_bPlan[i], i <= 9) << i;
    }
    c.bNorth = 1;
    c.bGradual = 1;
    engine->vSetupAdvancedSearch(&c);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(engine->m_bAspect[i], i <= 1) << i;
        EXPECT_EQ(engine->m_bSlope[i], i == 2) << i;
    }

    struct {
        int how, distance;
        std::vector<int> classes;
    } const proximity[] = {
        {1, 25, {1}},  {1, 24, {}},      {1, 500, {1, 2, 3, 4, 5}},   {1, 100, {1, 2, 3}},
        {2, 501, {9}}, {2, 500, {6, 9}}, {2, 25, {2, 3, 4, 5, 6, 9}}, {0, 25, {1, 2, 3, 4, 5, 6, 9}},
    };
    for (const auto& p : proximity) {
        c = openCriteria();
        c.s32ProximityEnum = p.how, c.s32ProximityDistance = p.distance;
        engine->vSetupAdvancedSearch(&c);
        for (int i = 0; i < 16; i++) {
            const bool want = std::find(p.classes.begin(), p.classes.end(), i) != p.classes.end();
            EXPECT_EQ(engine->m_bProximity[i], want) << p.how << " " << p.distance << " class " << i;
        }
    }

    c = openCriteria();
    c.bEntireLake = 0;
    c.bInlets = 1;
    c.bLedgesLips = 1;
    engine->vSetupAdvancedSearch(&c);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(engine->m_bRegion[i], i == 2) << i;
        EXPECT_FALSE(engine->m_bPlan[i]) << i;
        EXPECT_EQ(engine->m_bProof[i], i == 4 || i == 5) << i;
    }
}

TEST_F(Search, AdvancedTests) {
    struct Case {
        const char* what;
        void (*criteria)(CAdvancedSearchData&);
        void (*point)(CFishSearch::CVydData&);
        bool fits;
    };
    const Case cases[] = {
        {"open", [](CAdvancedSearchData&) {}, [](CFishSearch::CVydData&) {}, true},
        {"no region flag", [](CAdvancedSearchData& c) { c.bEntireLake = 0; }, [](CFishSearch::CVydData&) {},
         false},
        {"depth less", [](CAdvancedSearchData& c) { c.s32DepthEnum = 1, c.s32DepthLower = 10; },
         [](CFishSearch::CVydData& d) { d.depth = 10; }, false},
        {"depth greater", [](CAdvancedSearchData& c) { c.s32DepthEnum = 2, c.s32DepthLower = 9; },
         [](CFishSearch::CVydData& d) { d.depth = 10; }, true},
        {"depth between",
         [](CAdvancedSearchData& c) { c.s32DepthEnum = 3, c.s32DepthLower = 10, c.s32DepthHigher = 10; },
         [](CFishSearch::CVydData& d) { d.depth = 10; }, true},
        {"north only, facing 2", [](CAdvancedSearchData& c) { c.bNorth = 1; },
         [](CFishSearch::CVydData& d) { d.aspect = 2; }, false},
        {"facing 10 with no flags", [](CAdvancedSearchData&) {},
         [](CFishSearch::CVydData& d) { d.aspect = 10; }, false},
        {"slope 0 with a slope flag", [](CAdvancedSearchData& c) { c.bFlat = 1; },
         [](CFishSearch::CVydData& d) { d.aspect = 0x00; }, false},
        {"sun: season 2, morning, 1 foot",
         [](CAdvancedSearchData& c) { c.s32Season = 2, c.s32TimeOfDay = 1, c.s32SunExposure = 0; },
         [](CFishSearch::CVydData& d) { d.depth = 1; }, false},
        {"sun: 21 feet, exposure 1",
         [](CAdvancedSearchData& c) { c.s32Season = 2, c.s32TimeOfDay = 1, c.s32SunExposure = 1; },
         [](CFishSearch::CVydData& d) { d.depth = 21; }, true},
        {"sun: 21 feet, exposure 2",
         [](CAdvancedSearchData& c) { c.s32Season = 2, c.s32TimeOfDay = 1, c.s32SunExposure = 2; },
         [](CFishSearch::CVydData& d) { d.depth = 21; }, false},
        // Pair 6 (season 2, time 3) is bits 10-11: byte 14, bits 2-3.
        {"sun: pair 6 value 2",
         [](CAdvancedSearchData& c) { c.s32Season = 2, c.s32TimeOfDay = 3, c.s32SunExposure = 2; },
         [](CFishSearch::CVydData& d) { d.depth = 5, d.summerMidday = 0x08; }, true},
        {"sun: pair 9 value 3",
         [](CAdvancedSearchData& c) { c.s32Season = 3, c.s32TimeOfDay = 3, c.s32SunExposure = 3; },
         [](CFishSearch::CVydData& d) { d.depth = 5, d.autumnAfternoon = 0x03; }, true},
        {"sun: time of day 4", [](CAdvancedSearchData& c) { c.s32Season = 1, c.s32TimeOfDay = 4; },
         [](CFishSearch::CVydData& d) { d.depth = 5; }, false},
        {"sun: season 4", [](CAdvancedSearchData& c) { c.s32Season = 4, c.s32TimeOfDay = 4; },
         [](CFishSearch::CVydData& d) { d.depth = 5; }, true},
        {"proximity within 24 m: no class",
         [](CAdvancedSearchData& c) {
             c.s32ProximityEnum = 1, c.s32ProximityDistance = 24, c.s32ProximitySearchType = 6;
         },
         [](CFishSearch::CVydData& d) { d.pointsDist = 1; }, false},
        {"proximity type 99 skips the table",
         [](CAdvancedSearchData& c) { c.s32ProximityEnum = 1, c.s32ProximityDistance = 24; },
         [](CFishSearch::CVydData& d) { d.pointsDist = 1; }, true},
        {"structure: humps, planiform 2", [](CAdvancedSearchData& c) { c.bPointsHumps = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x02; }, true},
        {"structure: humps, planiform 1", [](CAdvancedSearchData& c) { c.bPointsHumps = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x01; }, false},
        {"spots on spots: humps, planiform 3",
         [](CAdvancedSearchData& c) { c.bPointsHumps = 1, c.bSpotsOnSpots = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x03; }, true},
        {"spots on spots: humps, planiform 2, profile 1",
         [](CAdvancedSearchData& c) { c.bPointsHumps = 1, c.bSpotsOnSpots = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x12; }, false},
        {"spots on spots: humps, planiform 2, profile 4",
         [](CAdvancedSearchData& c) { c.bPointsHumps = 1, c.bSpotsOnSpots = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x42; }, true},
        {"spots on spots: ledges, profile 5",
         [](CAdvancedSearchData& c) { c.bLedgesLips = 1, c.bSpotsOnSpots = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x50; }, true},
        {"spots on spots without a structure flag", [](CAdvancedSearchData& c) { c.bSpotsOnSpots = 1; },
         [](CFishSearch::CVydData& d) { d.plan = 0x33; }, false},
    };
    for (const Case& k : cases) {
        CAdvancedSearchData c = openCriteria();
        k.criteria(c);
        CFishSearch::CVydData d{};
        d.depth = 10;
        d.aspect = 0x11;
        k.point(d);
        engine->vSetupAdvancedSearch(&c);
        EXPECT_EQ(engine->bAdvancedFits(&c, &d) == TRUE, k.fits) << k.what;
    }
}

TEST_F(Search, AdvancedSearchOf256MatchesReportsMatches) {
    std::vector<U8> recs;
    for (int i = 0; i < 256; i++) {
        Rec r;
        r.delta = i ? 1 : 0;
        r.b[1] = 0x11;  // slope 1, facing north
        put(recs, r);
    }
    load(recs, 16, 16);
    CAdvancedSearchData c = openCriteria();
    EXPECT_TRUE(Vyd_SearchLakeAdvanceSearch(&c));
    EXPECT_EQ(Vyd_GetTotalSearchResultPoints(), 256);
    c.bEntireLake = 0;
    Vyd_ClearSearchResult();
    EXPECT_FALSE(Vyd_SearchLakeAdvanceSearch(&c));
}

// --- Interface ---

TEST_F(Search, InterfaceRaisesResultChangedAndAnswersStatus) {
    load({});
    H_DATABASE_bUpdateEverythingU32(FCC("CSMR"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    auto raised = [] {
        U32 v = 0;
        BOOLEAN valid = FALSE;
        H_DATABASE_bFetchU32(FCC("CSMR"), &v, &valid, nullptr);
        const bool r = v != 0;
        H_DATABASE_bUpdateValueBoolean(FCC("CSMR"), FALSE, P_NORMAL);
        return r;
    };
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    CAdvancedSearchData c = openCriteria();
    EXPECT_TRUE(Vyd_SearchLakeBySpieces(&s));
    EXPECT_TRUE(raised());
    Vyd_SearchLakeAdvanceSearch(&c);
    EXPECT_TRUE(raised());
    EXPECT_FALSE(Vyd_ClearSearchResult());
    EXPECT_TRUE(raised());
    EXPECT_FALSE(Vyd_LoadLakeData("/mnt/mmc0/lakes", "nothing", "Nothing"));
    EXPECT_TRUE(raised());

    char name[128];
    BOOLEAN loaded, finished;
    U32 loadMs, loadPct, searchMs, searchPct;
    S32 matches;
    vGetVydStatus(name, &loaded, &loadMs, &loadPct, &finished, &searchMs, &searchPct, &matches);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(Vyd_IsLakeLoaded());
}

TEST_F(Search, InitAdvanceSearch) {
    Vyd_InitAdvanceSearch(nullptr);
    CAdvancedSearchData c;
    memset(&c, 0x7F, sizeof c);
    Vyd_InitAdvanceSearch(&c);
    CAdvancedSearchData want{};
    want.s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
    EXPECT_EQ(memcmp(&c, &want, sizeof c), 0);
}

TEST_F(Search, SequenceNumberTellsTheOverlayToRedraw) {
    load({});
    const int before = engine->s32GetSequenceNo();
    // The state a search is in while it runs.
    engine->vClearSearchStatusKeepResult();
    EXPECT_FALSE(Vyd_bRenderOverlay(before));
    FISH_INFO_SPECIES_SEARCH_INFO s = all();
    ASSERT_TRUE(engine->bSearchSpieces(&s));
    EXPECT_TRUE(Vyd_bRenderOverlay(before));
    EXPECT_FALSE(Vyd_bRenderOverlay(engine->s32GetSequenceNo()));
}

TEST_F(Search, MaxDepthInUnits) {
    std::vector<U8> recs;
    Rec r;
    r.depth = 33;
    put(recs, r);
    load(recs);
    EXPECT_EQ(Vyd_GetMaxDepth(U_METRES), 10);
    EXPECT_EQ(Vyd_GetMaxDepth(U_FEET), 33);
    EXPECT_EQ(Vyd_GetTotalPoints(), 1u);
}

TEST_F(Search, PreviewIsCentredInItsSquare) {
    struct {
        int w, h, x, y;
    } const cases[] = {{100, 60, 35, 65}, {152, 60, 10, 20}, {150, 150, 10, 20}, {4, 2, 83, 94}};
    std::vector<U32> buffer(400 * 300 / 2);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(400, 300, &b, buffer.data());
    for (const auto& c : cases) {
        engine->m_bitmapWidth = c.w;
        engine->m_bitmapHeight = c.h;
        // Opaque red everywhere: the drawn box is what changed.
        for (int i = 0; i < c.w * c.h; i++) {
            engine->m_pData[i * 4] = 255, engine->m_pData[i * 4 + 1] = 0;
            engine->m_pData[i * 4 + 2] = 0, engine->m_pData[i * 4 + 3] = 255;
        }
        std::fill(buffer.begin(), buffer.end(), 0);
        Vyd_vRenderPreview(&b, POINT{10, 20});
        EXPECT_EQ(*G_PIXEL_pu16Logical(&b, c.x, c.y), 0xF800) << c.w << "x" << c.h;
        EXPECT_EQ(*G_PIXEL_pu16Logical(&b, c.x + c.w - 1, c.y + c.h - 1), 0xF800) << c.w << "x" << c.h;
        EXPECT_EQ(*G_PIXEL_pu16Logical(&b, c.x - 1, c.y), 0) << c.w << "x" << c.h;
        EXPECT_EQ(*G_PIXEL_pu16Logical(&b, c.x, c.y - 1), 0) << c.w << "x" << c.h;
    }
    engine->m_bitmapWidth = engine->m_bitmapHeight = 0;
}

}  // namespace vyd_search_test
