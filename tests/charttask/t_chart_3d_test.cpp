// The 3D chart view over a made-up dataset library: the dataset directory and choice, the tile order,
// the frames with their texture cache and photos, the published frame and what other tasks do with
// it, the ground clip and the view stack.

#include "charttask/t_chart_3d.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "charttask/t_chart_3d_task.h"
#include "charttask/t_chart_highway.h"
#include "charttask/t_chart_persp.h"
#include "fixtures/chart3d_fake_dam.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "ts_fixtures.h"

// Most tests here call the chart code directly on their own thread: they put inputs into the
// database and tiles into the fake's state, let T_CHART_3D_bPrepareView choose a dataset and order
// its tiles, and let T_CHART_3D_vRenderFrame load, cache and publish. Results are read from the
// fake's call log, the texture cache, the s_ globals and the published frame. Preparing has to
// come before rendering, as it fills the NAV_VIEW_INFO that the frame is drawn from. State carries
// over from call to call, so loops over cases reset what they depend on. The last test runs the
// whole task in its own thread and only watches the published frames.
TESSIX_PROCESS_PER_TEST(Chart3D);
TESSIX_PROCESS_PER_TEST(Chart3DDeathTest);
TESSIX_PROCESS_PER_TEST(Chart3DPane);
TESSIX_PROCESS_PER_TEST(Chart3DTask);
TESSIX_LEND_UNIT_TASK(CHART3DTASK);

namespace chart3d_test {

namespace fake = chart3d_fake;

// The origin is far from zero so that absolute coordinates and those relative to the origin can't
// be mistaken for each other: a tile edge at -1024 is 998976 in absolute x.
constexpr double kOriginX = 1000000, kOriginY = 5000000;

// The array reference of five characters takes a four-letter key with its closing zero; a literal
// of another length does not compile.
void vSetS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void vSetBool(const char (&k)[5], BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void vSetFloat(const char (&k)[5], float v) {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
BOOLEAN bIBP3() {
    // The start value 2 is neither TRUE nor FALSE, so a fetch that leaves v alone can't pass for a
    // stored FALSE.
    BOOLEAN v = 2;
    H_DATABASE_bFetchBoolean(FCC("IBP3"), &v);
    return v;
}

// A tile of s metres a side with its south-west corner at (x, y) relative to the origin.
fake::Tile tile(S32 n, double x, double y, double w = 2048, double h = 2048) {
    // With the default size, tile(8, -1024, -1024) covers -1024 to 1024 on both axes and so has
    // the origin at its centre.
    fake::Tile t;
    t.number = n;
    t.extents = {x, y, x + w, y + h};
    t.shading = {512, 512, 1, 1};
    t.height = {512, 512, 1, 1};
    // The two fill values pick the relief colour at height * 256 + shade in the colour map, here
    // 200 * 256 + 255 = 51455. Tests that must tell two tiles apart change heightValue.
    t.shadingValue = 255;
    t.heightValue = 200;
    return t;
}

MESSAGE_NEW_DATA newData(const char (&k)[5]) {
    // The message carries the key but no value, so a test has to write what the handler needs into
    // the database before it passes the message on.
    MESSAGE_NEW_DATA m{};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC(k);
    m.bValid = TRUE;
    return m;
}

// The fixture initialises the task's state without starting its thread, which lets a test step
// through single passes and look at the globals between them.
class Chart3D : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        fake::vInstall();
        T_CHART_3D_vInitTask();
        T_CHART_3D_vForgetDatasets();
    }
    // A directory entry (and the fake's dataset) of absolute bounds, origin at the south-west.
    fake::Dataset& addDataset(const std::string& path, S32 w, S32 s, S32 e, S32 n) {
        fake::Dataset d;
        d.path = path;
        d.extents = {(double)w, (double)s, (double)e, (double)n};
        d.originX = w, d.originY = s;
        d.dataPath = "/card/DEVEDIRO/CHARTS/";
        // Tests that need references to two datasets take them after the second call, because a
        // container that grows may move its elements.
        fake::state().datasets.push_back(d);
        CHART_3D_DIR_ENTRY& entry = s_Chart3dDirectory[s_u32Num3dCharts++];
        // The directory's bounds are filled as south, west, north, east, while the parameters and
        // the fake's extents run west, south, east, north. Swapping them would still compile.
        entry.sChartBounds = {s, w, n, e};
        // The entry gets a heap copy of its own, so it does not depend on the lifetime of the
        // caller's string.
        entry.filename = U_UTILS_strdup(path.c_str());
        entry.nDevice = 0;
        return fake::state().datasets.back();
    }
    // The inputs of a sky view with the boat at (x, y).
    void skyView(S32 x, S32 y, float heading = 0) {
        // These six keys are all that a pass needs besides a dataset under the boat. Latitude
        // takes y and longitude takes x, in the units of the dataset's bounds. Scale 16 is the
        // lowest one that is accepted, as 15 already makes a pass idle.
        vSetBool("SP3E", TRUE);
        vSetS32("CVEW", SKYVIEW_VIEW_PRIORITY);
        vSetS32("ILAT", y);
        vSetS32("ILON", x);
        vSetFloat("IHDG", heading);
        vSetS32("SNBS", 16);
    }
    // One dataset of tiles around its origin (kOriginX, kOriginY) and the boat at the origin.
    void nearTiles(const std::vector<fake::Tile>& tiles) {
        // The bounds reach 50000 to each side of the origin, x from 950000 to 1050000, which
        // leaves the boat well inside.
        fake::Dataset& d = addDataset("/card/DEVEDIRO/CHARTS/A.DDS", (S32)kOriginX - 50000,
                                      (S32)kOriginY - 50000, (S32)kOriginX + 50000, (S32)kOriginY + 50000);
        // addDataset put the origin at the south-west corner; it moves to the middle here so that
        // tile coordinates are relative to the boat.
        d.originX = kOriginX, d.originY = kOriginY;
        d.tiles = tiles;
        skyView((S32)kOriginX, (S32)kOriginY);
    }
    tessix_test::TempDir m_root, m_data;
};

// The cases depend on their order, since the dataset chosen by one is the current one for the
// next. A spans x 0 to 100000 and B 50000 to 150000, so x 75000 lies in both and gives A after A,
// but B after B. A centre exactly on a border is outside, which is why x 50000 belongs to A alone.
TEST_F(Chart3D, TheCurrentDatasetStaysWhileItHoldsTheCentreElseTheFirstThatHoldsItStrictly) {
    addDataset("/c/A.DDS", 0, 0, 100000, 100000);
    addDataset("/c/B.DDS", 50000, 0, 150000, 100000);
    const struct {
        S32 x, y;
        const char* chosen;  // none: no dataset
    } cases[] = {
        {10000, 10000, "/c/A.DDS"},  {75000, 50000, "/c/A.DDS"},  // both hold it: the current one
        {120000, 50000, "/c/B.DDS"}, {75000, 50000, "/c/B.DDS"},  // the current one, though A comes first
        {150000, 50000, nullptr},                                 // B's east border
        {50000, 50000, "/c/A.DDS"},                               // B's west border: A only
        {50000, 0, nullptr},                                      // the south border of both
    };
    for (const auto& c : cases) {
        // Each case gets an empty view, so the choice can carry over through
        // s_pChart3DCurrentChart only.
        NAV_VIEW_INFO v{};
        v.ptOffsetCenterMM = {c.x, c.y};
        const BOOLEAN chosen = T_CHART_3D_bChooseDataset(&v);
        ASSERT_EQ(chosen, c.chosen != nullptr) << c.x << "," << c.y;
        if (!c.chosen) {
            EXPECT_EQ(s_pChart3DCurrentChart, nullptr);
            continue;
        }
        EXPECT_STREQ(s_pChart3DCurrentChart->filename, c.chosen) << c.x << "," << c.y;
        EXPECT_EQ(v.ptDataOrigin.x, s_pChart3DCurrentChart->ptOrigin.x);
    }
    // Loaded once per change of dataset: A, B, A.
    EXPECT_EQ(fake::calls("OpenDataset").size(), 3u);
    // The count starts at -1, so a 0 afterwards shows that the call wrote it.
    S32 n = -1;
    BOX_BOUNDS b[4];
    T_CHART_3D_vGetTilesInCurrentDataset(b, 4, &n);
    EXPECT_EQ(n, 0) << "A has no tiles";
}

// Every failing case expects exactly one CloseDataset, even the one where the open itself failed.
// An origin has to be a number that fits an S32: NaN is none, and 3e10 is above 2147483647.
TEST_F(Chart3D, ADatasetOpensWithTheLinkFileOfItsNameAndTheTileFolderElseItIsClosedAgain) {
    const struct {
        bool opens, links;
        double originX;
        bool loaded;
    } cases[] = {{true, true, 1000, true},
                 {false, true, 1000, false},
                 {true, false, 1000, false},
                 {true, true, NAN, false},
                 {true, true, 3e10, false}};
    for (const auto& c : cases) {
        // A new fake gives each case an empty call log, which the exact counts below rely on.
        fake::vInstall();
        fake::Dataset d;
        d.path = "/cards/DEVEDIRO/CHARTS/CARD.DDS";
        d.dataPath = "/cards/DEVEDIRO/CHARTS/";
        d.opens = c.opens, d.linksOpen = c.links, d.originX = c.originX, d.originY = 20;
        fake::state().datasets.push_back(d);
        CHART_3D_DIR_ENTRY e{};
        e.filename = U_UTILS_strdup(d.path.c_str());
        EXPECT_EQ(T_CHART_3D_bLoadDataset(&e) != FALSE, c.loaded) << c.opens << c.links << c.originX;
        if (c.loaded) {
            // The link file has the dataset's name with D2T in place of DDS, and the tile folder
            // is the data path with 3D/ added.
            EXPECT_EQ(fake::calls("OpenTextureLinkFile"),
                      std::vector<std::string>{"OpenTextureLinkFile /cards/DEVEDIRO/CHARTS/CARD.D2T"});
            EXPECT_EQ(fake::state().dataPath, "/cards/DEVEDIRO/CHARTS/3D/");
            EXPECT_EQ(e.ptOrigin.x, 1000);
            EXPECT_EQ(e.ptOrigin.y, 20);
        } else {
            EXPECT_EQ(fake::calls("CloseDataset").size(), 1u);
        }
        // This entry is a local one outside the directory, so the test frees the name it
        // duplicated.
        H_MEMORY_vFree(e.filename);
    }
}

// Tile numbers belong to one dataset: after a change, neither the other's textures nor its order.
TEST_F(Chart3D, ANewDatasetDrawsItsOwnTilesWhateverTheirNumbers) {
    // The two datasets lie side by side and hold the same tile numbers with the places swapped: 8
    // covers the boat in A, 9 covers it in B. Code that compared tile numbers alone would take the
    // second view for the first one.
    addDataset("/card/DEVEDIRO/CHARTS/A.DDS", 0, 5000000, 100000, 5100000);
    addDataset("/card/DEVEDIRO/CHARTS/B.DDS", 100000, 5000000, 200000, 5100000);
    fake::Dataset& a = fake::state().datasets[0];
    a.originX = 50000, a.originY = 5050000;
    a.tiles = {tile(8, -1024, -1024), tile(9, 6144, 0)};
    // The heights 20 and 40 make the textures distinguishable: the first texel is colour 20 * 256
    // + 255 = 5375 for A's tile and 40 * 256 + 255 = 10495 for B's.
    a.tiles[0].heightValue = 20;
    fake::Dataset& b = fake::state().datasets[1];
    b.originX = 150000, b.originY = 5050000;
    b.tiles = {tile(8, 6144, 0), tile(9, -1024, -1024)};  // the same query, the other tile near
    b.tiles[1].heightValue = 40;
    const u16* colours = T_CHART_3D_pColorMap();

    skyView(50000, 5050000);
    NAV_VIEW_INFO v{};
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    T_CHART_3D_vRenderFrame(&v);
    ASSERT_NE(T_CHART_3D_pTextureOfTile(8), nullptr);
    EXPECT_EQ(T_CHART_3D_pTextureOfTile(8)[0], colours[20 * 256 + 255]);

    skyView(150000, 5050000);
    v = NAV_VIEW_INFO{};
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    // The order must be worked out anew although the query gives the numbers 8 and 9 again; A's
    // order would put the far tile 8 first.
    EXPECT_EQ(s_u32TileIdxArray[0], 9u) << "B's nearest tile first";
    T_CHART_3D_vRenderFrame(&v);
    // One frame loads one tile, so the two frames make two loads, and tile 9 is loaded for the
    // first time under B.
    EXPECT_EQ(fake::calls("LoadTile"), (std::vector<std::string>{"LoadTile 8", "LoadTile 9"}));
    EXPECT_EQ(T_CHART_3D_pTextureOfTile(8), nullptr) << "A's tile 8 is not drawn for B's";
    ASSERT_NE(T_CHART_3D_pTextureOfTile(9), nullptr);
    EXPECT_EQ(T_CHART_3D_pTextureOfTile(9)[0], colours[40 * 256 + 255]);
}

TEST_F(Chart3D, TheCardsAreScannedSlot0ThenSlot1ForDatasetsWhoseExtentsRead) {
    const std::string root = m_root.path();
    // NOTE.TXT has the wrong extension and BAD.DDS is unknown to the fake, so its extents can't be
    // read. Neither may appear in the directory.
    for (const char* f : {"/mnt/mmc0/DEVEDIRO/CHARTS/B.DDS", "/mnt/mmc1/DEVEDIRO/CHARTS/A.DDS",
                          "/mnt/mmc1/DEVEDIRO/CHARTS/NOTE.TXT", "/mnt/mmc1/DEVEDIRO/CHARTS/BAD.DDS"}) {
        std::filesystem::create_directories(std::filesystem::path(root + f).parent_path());
        std::ofstream(root + f) << "x";
    }
    for (const char* f : {"/mnt/mmc0/DEVEDIRO/CHARTS/B.DDS", "/mnt/mmc1/DEVEDIRO/CHARTS/A.DDS"}) {
        fake::Dataset d;
        d.path = root + f;
        // The fractions show how the bounds become integers: they are cut toward zero, -1.9 to -1
        // and 10.9 to 10. Rounding down would give -2 for the west.
        d.extents = {-1.9, 10.9, 100.5, 200};
        fake::state().datasets.push_back(d);
    }
    const struct {
        BOOLEAN slot0, slot1;
        std::vector<int> devices;
    } cases[] = {{TRUE, TRUE, {0, 1}}, {FALSE, TRUE, {1}}, {TRUE, FALSE, {0}}, {FALSE, FALSE, {}}};
    for (const auto& c : cases) {
        vSetBool("CSD0", c.slot0);
        vSetBool("CSD1", c.slot1);
        L_SEMA_Signal(SEMA_CHART3D_SETUP);
        T_CHART_3D_vSetup3dCharts();
        // The count goes 2, 1, 1, 0 over the cases, so a setup has to start from an empty
        // directory. The assertion also keeps the loop below within the entries that exist.
        ASSERT_EQ(s_u32Num3dCharts, c.devices.size());
        for (size_t i = 0; i < c.devices.size(); i++) {
            const CHART_3D_DIR_ENTRY& e = s_Chart3dDirectory[i];
            EXPECT_EQ(e.nDevice, c.devices[i]);
            EXPECT_EQ(std::string(e.filename), root + (c.devices[i] ? "/mnt/mmc1/DEVEDIRO/CHARTS/A.DDS"
                                                                    : "/mnt/mmc0/DEVEDIRO/CHARTS/B.DDS"));
            EXPECT_EQ(e.sChartBounds.s32West, -1);
            EXPECT_EQ(e.sChartBounds.s32South, 10);
            EXPECT_EQ(e.sChartBounds.s32East, 100);
        }
    }
}

TEST_F(Chart3D, TheDirectoryHoldsAtMost64Datasets) {
    // The path ends in a slash because the file names are appended to it directly.
    const std::string folder = m_root.path() + "/charts/";
    std::filesystem::create_directories(folder);
    // All 70 datasets exist on disk and have readable extents, so only the size of the directory
    // can hold the count at 64.
    for (int i = 0; i < 70; i++) {
        fake::Dataset d;
        d.path = folder + "D" + std::to_string(i) + ".DDS";
        d.extents = {0, 0, 1000, 1000};
        std::ofstream(d.path) << "x";
        fake::state().datasets.push_back(d);
    }
    T_CHART_3D_vScanFolder(folder.c_str(), 1);
    EXPECT_EQ(s_u32Num3dCharts, 64u);
    EXPECT_NE(s_Chart3dDirectory[63].filename, nullptr);
    T_CHART_3D_vScanFolder(folder.c_str(), 1);  // full: nothing more
    EXPECT_EQ(s_u32Num3dCharts, 64u);
}

TEST_F(Chart3D, TilesAreOrderedNearestFirstAndTilesBeyondTheLastBucketFollowIt) {
    // Seen from the centre, tile 11 touches it, 12 begins at 2048 and 10 at 6144. Tile 13 begins
    // 16384 ahead and 14 ends 16384 behind, and these two come last, in the order in which they
    // are listed.
    nearTiles({tile(10, 6144, 0), tile(11, -2048, -2048), tile(12, 2048, 0),
               tile(13, -40000, 16384, 80000, 2048),  // far ahead, across the centre
               tile(14, 0, -20000, 2048, 3616)});     // far behind
    NAV_VIEW_INFO v{};
    v.ptOffsetCenterMM = {(S32)kOriginX, (S32)kOriginY};
    ASSERT_TRUE(T_CHART_3D_bChooseDataset(&v));
    T_CHART_3D_vUpdateDamView(&v);
    ASSERT_EQ(v.nNumTiles, 5);
    EXPECT_EQ(std::vector<U32>(s_u32TileIdxArray, s_u32TileIdxArray + 5),
              (std::vector<U32>{11, 12, 10, 13, 14}));

    // The same tiles again: the order stays, whatever their extents say now.
    fake::state().datasets[0].tiles[0].extents = {-2048, 0, 0, 2048};
    // Tile 10 now touches the centre as well, but the set of tile numbers is unchanged, so the
    // earlier order is kept and 10 stays third.
    T_CHART_3D_vUpdateDamView(&v);
    EXPECT_EQ(v.nNumTiles, 5);
    EXPECT_EQ(std::vector<U32>(s_u32TileIdxArray, s_u32TileIdxArray + 5),
              (std::vector<U32>{11, 12, 10, 13, 14}));

    // No tile near the camera: none to draw.
    fake::state().datasets[0].tiles = {tile(10, 6144, 0), tile(13, -40000, 16384, 80000, 2048)};
    // The query still returns two tiles, 6144 and 16384 away. Both were drawn above, when nearer
    // tiles led the list, but without one close to the camera the count drops to 0.
    T_CHART_3D_vUpdateDamView(&v);
    EXPECT_EQ(v.nNumTiles, 0);
}

TEST_F(Chart3D, TheViewCentreTakesTheOffsetOnlyWhenBothOffsetKeysRead) {
    nearTiles({tile(1, -1024, -1024)});
    const struct {
        bool north, east;
        S32 dx, dy;
    } cases[] = {{true, true, 30, 40}, {true, false, 0, 0}, {false, true, 0, 0}, {false, false, 0, 0}};
    for (const auto& c : cases) {
        // Both keys are deleted first, since a value written by an earlier case would otherwise
        // still read.
        H_DATABASE_vDeleteEntry(FCC("SCOT"));
        H_DATABASE_vDeleteEntry(FCC("SCON"));
        if (c.north) vSetS32("SCOT", 40);
        if (c.east) vSetS32("SCON", 30);
        NAV_VIEW_INFO v{};
        ASSERT_TRUE(T_CHART_3D_bPrepareView(&v)) << c.north << c.east;
        // The north key goes to y and the east key to x. With only the north key set the centre
        // stays at the origin and does not move by (0, 40), so half an offset is never applied.
        EXPECT_EQ(v.ptOffsetCenterMM.x, (S32)kOriginX + c.dx);
        EXPECT_EQ(v.ptOffsetCenterMM.y, (S32)kOriginY + c.dy);
    }
}

TEST_F(Chart3D, APassIdlesWithoutItsInputs) {
    nearTiles({tile(1, -1024, -1024)});
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so a change can work on
        // the database only.
        void (*change)();
    } cases[] = {
        {"3D off", [] { vSetBool("SP3E", FALSE); }},
        {"not a sky view", [] { vSetS32("CVEW", CHART_VIEW_PRIORITY); }},
        {"no heading", [] { H_DATABASE_vDeleteEntry(FCC("IHDG")); }},
        {"scale 15", [] { vSetS32("SNBS", 15); }},
        {"scale 22", [] { vSetS32("SNBS", 22); }},
        {"outside the dataset", [] { vSetS32("ILON", (S32)kOriginX + 60000); }},
    };
    for (const auto& c : cases) {
        // skyView writes every key that a case changes or deletes, so each case starts from a
        // complete set of inputs.
        skyView((S32)kOriginX, (S32)kOriginY);
        NAV_VIEW_INFO v{};
        // The pass has to succeed before the change; otherwise the refusal below could have
        // another cause.
        ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
        c.change();
        v = NAV_VIEW_INFO{};
        EXPECT_FALSE(T_CHART_3D_bPrepareView(&v)) << c.what;
    }
}

TEST_F(Chart3D, EachFrameDrawsTheCachedTilesAndLoadsOneMoreNearestFirst) {
    // Tile 8 lies under the centre, 7 begins 2048 to the east and 9 ends 2048 to the west. The
    // loads come in the order 8, 7, 9, not in the order of this list.
    nearTiles({tile(7, 2048, 0), tile(8, -1024, -1024), tile(9, -4096, 0)});
    NAV_VIEW_INFO v{};
    v.bPremiumRender = TRUE;
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    ASSERT_EQ(v.nNumTiles, 3);
    // The test raises the flag by hand, as it calls the frames itself. Each frame may only lower
    // it, once no tile is left to draw.
    s_bRenderInProgress = true;
    for (int frame = 0; frame < 3; frame++) {
        // The flag is checked before each frame: it must still be up after one and two tiles, and
        // only the third frame lowers it.
        EXPECT_TRUE(s_bRenderInProgress) << frame;
        T_CHART_3D_vRenderFrame(&v);
    }
    EXPECT_FALSE(s_bRenderInProgress) << "every tile drawn";
    EXPECT_EQ(fake::calls("LoadTile"), (std::vector<std::string>{"LoadTile 8", "LoadTile 7", "LoadTile 9"}));
    S32 cached[4];
    ASSERT_EQ(T_CHART_3D_s32CachedTiles(cached, 4), 4);
    // The cache lists the tile loaded last first, and -1 marks an empty slot.
    EXPECT_EQ(std::vector<S32>(cached, cached + 4), (std::vector<S32>{9, 7, 8, -1}));
    NAV_VIEW_INFO copy{};
    EXPECT_TRUE(T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&copy, nullptr));
    EXPECT_EQ(copy.pBitmap, nullptr);

    // While the cursor moves, cached tiles are drawn and nothing is loaded.
    fake::state().datasets[0].tiles.push_back(tile(5, 0, -3000));
    T_CHART_3D_vUpdateDamView(&v);
    ASSERT_EQ(v.nNumTiles, 4);
    // With the activity flag up, a frame draws the three cached tiles but does not load tile 5, so
    // the refinement has to stay open.
    s_bGuiActivity = true;
    s_bRenderInProgress = true;
    T_CHART_3D_vRenderFrame(&v);
    EXPECT_EQ(fake::calls("LoadTile").size(), 3u);
    EXPECT_TRUE(s_bRenderInProgress);
    T_CHART_3D_vCursorTimeout();
    EXPECT_FALSE(s_bGuiActivity);
    T_CHART_3D_vRenderFrame(&v);
    EXPECT_EQ(fake::calls("LoadTile").back(), "LoadTile 5");

    // Photos switched: the cache is emptied and the refinement ends.
    const MESSAGE_NEW_DATA m = newData("SP3O");
    // A cached texture already has the photo or the relief colours fused into it, so after the
    // switch the old textures would show the wrong kind of picture.
    T_CHART_3D_vHandleNewData(&m);
    EXPECT_FALSE(s_bRenderInProgress);
    ASSERT_EQ(T_CHART_3D_s32CachedTiles(cached, 4), 4);
    EXPECT_EQ(std::vector<S32>(cached, cached + 4), (std::vector<S32>{-1, -1, -1, -1}));
}

TEST_F(Chart3D, TheViewsKeysEndTheRefinementAndCursorMovesStopTheLoading) {
    nearTiles({tile(8, -1024, -1024), tile(7, 2048, 0)});
    const struct {
        // The key is an array and not a pointer, because newData takes its argument as an array of
        // five characters.
        char key[5];
        S32 view;
        // ends says whether the refinement flag drops, gui whether the cursor counts as moving,
        // and frameStays whether the published frame can still be fetched afterwards.
        bool ends, gui, frameStays;
    } cases[] = {
        {"ICLT", SKYVIEW_VIEW_PRIORITY, true, true, true},  // the cursor view: the cursor moves
        {"ICHD", SKYVIEW_VIEW_PRIORITY, true, true, true},
        {"SNBS", SKYVIEW_VIEW_PRIORITY, true, true, true},
        {"ICLN", CHART_PLUS_SKYVIEW_VIEW_PRIORITY, false, false, true},  // no pane chosen: not the cursor's
        {"ICLN", CHART_VIEW_PRIORITY, false, false, true},               // not a sky view
        {"SPVT", SKYVIEW_VIEW_PRIORITY, true, false, true},
        {"CVEW", SKYVIEW_VIEW_PRIORITY, true, false, false},
        {"SZCB", SKYVIEW_VIEW_PRIORITY, true, false, false},
        {"SZI2", SKYVIEW_VIEW_PRIORITY, true, false, false},
        {"SCOT", SKYVIEW_VIEW_PRIORITY, false, false, true},  // not subscribed
    };
    for (const auto& c : cases) {
        // Each case needs a refinement that is half done. Restoring the view, clearing the
        // activity and emptying the cache makes the first frame load tile 8 and leave tile 7 open,
        // so s_IterTile is 1.
        skyView((S32)kOriginX, (S32)kOriginY);
        s_bGuiActivity = false;
        T_CHART_3D_vInitTextureCache();
        NAV_VIEW_INFO v{};
        ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
        s_bRenderInProgress = true;
        T_CHART_3D_vRenderFrame(&v);
        ASSERT_TRUE(s_bRenderInProgress);
        ASSERT_EQ(s_IterTile, 1);
        // The view under test is written only now, because T_CHART_3D_bPrepareView refuses a view
        // that is not a sky view.
        vSetS32("CVEW", c.view);
        const MESSAGE_NEW_DATA m = newData(c.key);
        T_CHART_3D_vHandleNewData(&m);
        EXPECT_EQ(!s_bRenderInProgress, c.ends) << c.key;
        EXPECT_EQ(s_bGuiActivity.load(), c.gui) << c.key;
        // Cursor activity also starts the walk over the tiles again from the first one.
        if (c.gui) {
            EXPECT_EQ(s_IterTile, 0) << c.key;
        }
        // With two null pointers the call only tells whether there is a published frame.
        EXPECT_EQ(T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(nullptr, nullptr) != FALSE, c.frameStays) << c.key;
    }
    // A further move while the cursor moves keeps the activity; the cursor timer ends it.
    s_IterTile = 1;
    // The activity is down here, since the last case left it so. The first message raises it and
    // the second arrives while it is up.
    const MESSAGE_NEW_DATA m = newData("ICLT");
    vSetS32("CVEW", SKYVIEW_VIEW_PRIORITY);
    T_CHART_3D_vHandleNewData(&m);
    T_CHART_3D_vHandleNewData(&m);
    EXPECT_TRUE(s_bGuiActivity);
    T_CHART_3D_vCursorTimeout();
    EXPECT_FALSE(s_bGuiActivity);
}

TEST_F(Chart3D, ATileThatDoesNotLoadEndsTheFrameCountedAsDrawn) {
    nearTiles({tile(8, -1024, -1024), tile(7, 2048, 0)});
    // Index 1 is tile 7, the farther one, so the failure comes in the second frame after tile 8
    // has been drawn.
    fake::state().datasets[0].tiles[1].loads = false;
    NAV_VIEW_INFO v{};
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    s_bRenderInProgress = true;
    T_CHART_3D_vRenderFrame(&v);
    T_CHART_3D_vRenderFrame(&v);
    // If a failed tile did not count, the refinement would never reach its end and would stay open
    // for as long as the tile fails.
    EXPECT_FALSE(s_bRenderInProgress) << "the tile that failed counts";
    EXPECT_EQ(fake::calls("LoadTile"), (std::vector<std::string>{"LoadTile 8", "LoadTile 7"}));
    // A tile that never loaded has nothing to give back, so no release is expected.
    EXPECT_TRUE(fake::calls("ReleaseTile 7").empty());
    EXPECT_EQ(T_CHART_3D_pTextureOfTile(7), nullptr);
}

// The texture the task builds for one tile, with the photo link and the data path given.
struct PhotoCase {
    S32 width;
    const char* name;
    const char* dataPath;
    BOOLEAN photos;
    const char* read;  // the toolkit call expected, none when the photo is refused
    int result = 0;    // the toolkit's answer: not 0, the photo could not be read
};

TEST_F(Chart3D, PhotosAreReadFromTheTopDownFolderWhenTheyFitTheMap) {
    // The expected text gives the path, the size from the link and the size of the map. Width 256
    // gets a 256x256 map and the other accepted widths up to 512 get 512x512, so 192 and 384 do
    // too. A width of 513 or below zero, a name with a slash or a data path without a folder
    // before 3D refuses the photo, and COARSE is not tried instead. The long name is cut to 16
    // characters.
    const PhotoCase cases[] = {
        {256, "PHOTO1", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/PHOTO1.tpg 256x300 256x256"},
        {512, "PHOTO2", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/PHOTO2.tpg 512x300 512x512"},
        {384, "PHOTO7", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/PHOTO7.tpg 384x300 512x512"},
        {192, "PHOTO8", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/PHOTO8.tpg 192x300 512x512"},
        {512, "PHOTO9", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/PHOTO9.tpg 512x300 512x512",
         3},
        {513, "PHOTO3", "/c/CHARTS/3D/", TRUE, nullptr},
        {-256, "PHOTO4", "/c/CHARTS/3D/", TRUE, nullptr},
        {256, "../../X", "/c/CHARTS/3D/", TRUE, nullptr},
        {256, "A/B", "/c/CHARTS/3D/", TRUE, nullptr},
        {256, "PHOTO5", "3D", TRUE, nullptr},
        {256, "PHOTO6", "/c/CHARTS/3D/", FALSE, nullptr},
        // An entry without a name or a width links nothing: resolution 1 is read.
        {256, "", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/COARSE.tpg 3x4 512x512"},
        {0, "EMPTY", "/c/CHARTS/3D/", TRUE, "iitReadImage /c/CHARTS/TopDown/COARSE.tpg 3x4 512x512"},
        {256, "PHOTOPHOTOPHOTOPHOTO", "/c/CHARTS/3D/", TRUE,
         "iitReadImage /c/CHARTS/TopDown/PHOTOPHOTOPHOTOP.tpg 256x300 256x256"},
    };
    // These arrays take 1.5 MiB together, so they are static and not on the stack.
    static u16 expected[512 * 512];
    static u16 photo[512 * 512];
    static U8 shade[512 * 512], height[512 * 512];
    for (const PhotoCase& c : cases) {
        // Every case uses tile number 8 again with another link, so the fake and the datasets
        // start afresh each time.
        fake::vInstall();
        T_CHART_3D_vForgetDatasets();
        fake::Tile t = tile(8, -1024, -1024);
        t.links[1] = {true, c.name, 10, 20, c.width, 300};
        t.links[0] = {true, "COARSE", 1, 2, 3, 4};
        nearTiles({t});
        fake::state().datasets[0].dataPath = "";
        vSetBool("SP3O", c.photos);
        fake::state().photoValue = 0x7BEF;
        fake::state().photoResult = c.result;
        NAV_VIEW_INFO v{};
        ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
        // Opening the dataset in T_CHART_3D_bPrepareView sets this path, so the case's own path
        // has to be written after it and before the frame that builds the texture.
        fake::state().dataPath = c.dataPath;
        T_CHART_3D_vRenderFrame(&v);
        const auto reads = fake::calls("iitReadImage");
        if (!c.read) {
            EXPECT_TRUE(reads.empty()) << c.width << " " << c.name << " " << c.dataPath;
        } else {
            EXPECT_EQ(reads, std::vector<std::string>{c.read});
        }
        // Relief only, or land from the photo (enlarged at 256) and water from the colour map.
        memset(shade, 255, sizeof shade);
        // The shade 255 and height 200 are the fill values from tile(), so the expected texture is
        // fused from the same input as the drawn one.
        memset(height, 200, sizeof height);
        for (u16& p : photo) p = 0x7BEF;
        // A photo that was asked for but answered with a result other than 0 must leave the same
        // relief as no photo at all, not a texture mixed with unread pixels.
        if (reads.empty() || c.result != 0)
            tsDisplay_FuseShadeHeight(expected, shade, height, T_CHART_3D_pColorMap());
        else
            tsDisplay_FusePhotoShadeHeight(expected, photo, shade, height, T_CHART_3D_pColorMap(),
                                           reads[0].find(" 256x256") != std::string::npos ? TRUE : FALSE);
        const u16* got = T_CHART_3D_pTextureOfTile(8);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(memcmp(got, expected, sizeof expected), 0) << c.width << " " << c.name;
    }
}

TEST_F(Chart3D, TexturesTooLargeForTheMapsAreNotRead) {
    fake::Tile t = tile(8, -1024, -1024);
    // Each map holds 512 x 512 bytes. The shading is too large in both directions, while the
    // height differs from tile() in its third number only, 2 instead of 1, and that is enough to
    // refuse it.
    t.shading = {1024, 1024, 1, 1};
    t.height = {512, 512, 2, 1};
    nearTiles({t});
    NAV_VIEW_INFO v{};
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    T_CHART_3D_vRenderFrame(&v);
    EXPECT_TRUE(fake::calls("ReadTexture").empty());
    // The tile itself did load, so it must be released even though neither of its textures was
    // used.
    EXPECT_EQ(fake::calls("ReleaseTile"), std::vector<std::string>{"ReleaseTile 8"});
}

TEST_F(Chart3D, TheColourMapShadesTheElevationColours) {
    // The helper builds a 5-6-5 colour: channel times shade plus 255, shifted by 8 to get back to
    // 8 bits and by 3 or 2 more for the field. Full red gives (255 + 65025) >> 11 = 31, and shade
    // 0 gives 0 for every channel.
    auto rgb = [](S32 r, S32 g, S32 b, S32 shade) {
        return (u16)(((255 + r * shade) >> 11) << 11 | ((255 + g * shade) >> 10) << 5 |
                     ((255 + b * shade) >> 11));
    };
    // Height 21 lies halfway between the colours of 0 and 42: red between 17 and 46 would be 31.5
    // and comes out as 32, green between 82 and 115 would be 98.5 and comes out as 99, and blue is
    // exactly 116.
    const struct {
        S32 height, shade;
        u16 colour;
    } cases[] = {
        {255, 255, rgb(255, 244, 89, 255)},
        {0, 255, rgb(17, 82, 97, 255)},
        {42, 255, rgb(46, 115, 135, 255)},
        {128, 255, rgb(167, 224, 163, 255)},  // halfway between 127 and 129, rounded toward zero
        {21, 100, rgb(32, 99, 116, 100)},
        {200, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T_CHART_3D_pColorMap()[c.height * 256 + c.shade], c.colour) << c.height;
}

// A view looking north with the visible trapezoid of the clip factors below.
NAV_VIEW_INFO clipView() {
    NAV_VIEW_INFO v{};
    // The visible ground starts at y 100, where it is 120 wide, and widens toward the horizon. The
    // reset rotation keeps x to the right and y ahead, so the cases can be read as plain
    // coordinates.
    v.nClipBottom = 100;
    v.nClipLeftBottom = -60, v.nClipRightBottom = 60;
    v.nClipLeftHorizon = -2000, v.nClipRightHorizon = 2000;
    v.nHorizonMM = 4000;
    gr_ResetRotationContext(&v.RotContext);
    return v;
}

TEST_F(Chart3D, GroundLinesAreCutToTheTrapezoidAndTheHorizonChords) {
    const NAV_VIEW_INFO v = clipView();
    const struct {
        POINT a, b;
        BOOLEAN visible;
        POINT a2, b2;
    } cases[] = {
        {{0, 0}, {10, 50}, FALSE, {0, 0}, {10, 50}},                  // behind the bottom
        {{3000, 500}, {3000, 600}, FALSE, {3000, 500}, {3000, 600}},  // right of the view
        {{0, 500}, {100, 600}, TRUE, {0, 500}, {100, 600}},           // inside
        {{0, 0}, {0, 1000}, TRUE, {0, 100}, {0, 1000}},               // across the bottom
        {{0, 200}, {0, 10000}, TRUE, {0, 200}, {0, 3999}},            // across the horizon, cut at its top
        {{0, 3990}, {0, 10000}, TRUE, {0, 3990}, {0, 3999}},
    };
    for (const auto& c : cases) {
        // The call moves the end points it is given, so it works on copies. A line that is not
        // visible comes back with its points unchanged.
        POINT a = c.a, b = c.b;
        EXPECT_EQ(T_CHART_3D_bClipLineTo3DView(&a, &b, &v.RotContext, &v), c.visible)
            << c.a.x << "," << c.a.y;
        EXPECT_NEAR(a.x, c.a2.x, 1);
        EXPECT_NEAR(a.y, c.a2.y, 1);
        EXPECT_NEAR(b.x, c.b2.x, 1);
        EXPECT_NEAR(b.y, c.b2.y, 1);
    }
    // Along the horizon's chords a line is cut where it meets them, never beyond the horizon.
    POINT a{-1500, 3700}, b{1500, 3700};
    // The horizon is two chords that meet at (0, 4000) and fall to 4000 * 887 / 1024 = 3464.8 at x
    // -2000 and 2000. At y 3700 the left chord is met at x = -2000 + 235.2 * 2000 / 535.2, about
    // -1121, so both ends move inward.
    ASSERT_TRUE(T_CHART_3D_bClipLineTo3DView(&a, &b, &v.RotContext, &v));
    EXPECT_GT(a.x, -1500);
    EXPECT_LT(b.x, 1500);
    EXPECT_NEAR(3700, 4000.0 * 887 / 1024 + (2000.0 + a.x) * (4000 - 4000.0 * 887 / 1024) / 2000, 3);
}

// The reference solves the same inverse projections of the heading-0 view in floating point.
TEST_F(Chart3D, TheClipFactorsAreTheGroundSeenAtTheBottomAndHorizonRowsLookingNorth) {
    const S32 originX = -20030000, originY = 5000000;
    const struct {
        S32 view, width, height, centreX, scale;
        POINT offset;  // offset centre relative to the dataset origin
        float heading;
    } cases[] = {
        {SKYVIEW_VIEW_PRIORITY, 800, 480, 400, 16, {0, 0}, 0},
        {SKYVIEW_VIEW_PRIORITY, 800, 480, 400, 18, {1234, -5678}, 73},
        {SKYVIEW_VIEW_PRIORITY, 800, 480, 300, 20, {-4000, 9000}, 90},  // vanishing point off centre
        {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 398, 480, 198, 17, {-20000, 15000}, 200},
        {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 398, 480, 198, 21, {700, -30000}, 359.5f},
        {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, 398, 449, 198, 19, {-3000, 2500}, 315},
        {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, 800, 449, 400, 21, {0, 0}, 45},
        // The offset centre east of the date line, the dataset origin west of it.
        {SKYVIEW_VIEW_PRIORITY, 800, 480, 400, 19, {40068000, 300}, 180},
    };
    tsfix::Reference ref;
    for (const auto& c : cases) {
        vSetS32("CVEW", c.view);
        // The stack is set up anew, so every case fills the base record and inherits nothing from
        // the one before.
        T_CHART_3D_vInitViewStack();
        NAV_VIEW_INFO& v = *T_CHART_3D_pTop3DView();
        v.nWindowWidth = c.width, v.nWindowHeight = c.height;
        v.CenterOffset.x = c.centreX;
        v.nEyeOffsetMM = T_CHART_nCalculateHighwayEyeOffsetMM(c.scale);
        v.ptDataOrigin = {originX, originY};
        // The sum is formed in 64 bits and wrapped before it is narrowed. The last case gives
        // -20030000 + 40068000 = 20038000, at the other end of the x range from the dataset's
        // origin.
        v.ptOffsetCenterMM = {(S32)T_CHART_3D_s64Wrap((S64)originX + c.offset.x), originY + c.offset.y};
        v.fHeading = c.heading;
        T_CHART_3D_vUpdate3DView(&v);
        // The factors are copied out here because the second update below writes to the same
        // record.
        const S32 got[] = {v.nClipBottom,      v.nClipLeftBottom,   v.nClipRightBottom,
                           v.nClipLeftHorizon, v.nClipRightHorizon, v.nHorizonMM};
        // An update has to leave the view stack as deep as it found it.
        EXPECT_EQ(T_CHART_3D_pTop3DView(), &v);
        // The matrices the factors came from: the same view turned to heading 0.
        v.fHeading = 0;
        // The factors above were made with the case's own heading, yet the reference gets the
        // matrices for heading 0. They agree only if the factors do not depend on the heading.
        T_CHART_3D_vUpdate3DView(&v);
        ASSERT_EQ(s_Display.Width, c.width);
        // The line holds the matrix, then the inputs, then the six factors. The reference reads
        // them by position, so the order must not change on one side alone.
        std::string line = "clip" + tsfix::words(s_Display.Combine);
        for (S64 x : {(S64)s_Display.Width, (S64)s_Display.Height, (S64)c.view, (S64)v.ptOffsetCenterMM.x,
                      (S64)v.ptOffsetCenterMM.y, (S64)originX, (S64)originY, (S64)v.nEyeOffsetMM})
            line += " " + std::to_string(x);
        for (S32 x : got) line += " " + std::to_string(x);
        ref.add(line);
    }
    // The lines of all cases are collected first and compared here in one go.
    ref.expectAgreement();
}

TEST_F(Chart3D, TheViewStackCopiesTheTopAndRestoresItsMatrices) {
    NAV_VIEW_INFO* base = T_CHART_3D_pTop3DView();
    base->nChartScale = 17;
    // The combined matrix has to be up to date before it is copied, as it is the value the pop is
    // measured against.
    tsDisplay_CombineMatrices(&s_Display);
    const tsMatrix combine = s_Display.Combine;
    NAV_VIEW_INFO* top = T_CHART_3D_pPush3DView();
    EXPECT_NE(top, base);
    EXPECT_EQ(top->nChartScale, 17);
    EXPECT_TRUE(top->bPremiumRender);
    tsDisplay_MatrixMode(&s_Display, TS_MODELVIEW);
    // The shift makes a translation of 5 in 16.16 fixed point, 327680. It changes the matrices, so
    // the pop has something to restore.
    tsDisplay_Translatex(&s_Display, 5 << 16, 0, 0);
    tsDisplay_CombineMatrices(&s_Display);
    EXPECT_EQ(T_CHART_3D_pPop3DView(), base);
    EXPECT_EQ(memcmp(&s_Display.Combine, &combine, sizeof combine), 0);
}

using Chart3DDeathTest = Chart3D;

// EXPECT_EXIT runs its statement in a child process, so the pushes and the failed pop leave this
// process's stack at its base. The log is a file and can still be read afterwards.
TEST_F(Chart3DDeathTest, AFourthPushOrAPopAtTheBaseEndsTheUnit) {
    const std::string log = m_data.path() + "/FATAL.LOG";
    EXPECT_EXIT(T_CHART_3D_pPop3DView(), ::testing::ExitedWithCode(10), "");
    EXPECT_NE(tessix_test::readFile(log).find("3D View Stack Underflow"), std::string::npos);
    // The text on stderr is part of the expected result: it shows that three pushes went through
    // and that the fourth one ended the process.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 3; i++) T_CHART_3D_pPush3DView();
            fprintf(stderr, "three pushed\n");
            T_CHART_3D_pPush3DView();
        },
        ::testing::ExitedWithCode(10), "three pushed");
    EXPECT_NE(tessix_test::readFile(log).find("3D View Stack Overflow"), std::string::npos);
    // Three pushes and as many pops must pass here without ending the process, which fixes the
    // depth at the base record and three more.
    for (int i = 0; i < 3; i++) T_CHART_3D_pPush3DView();
    for (int i = 0; i < 3; i++) T_CHART_3D_pPop3DView();
}

TEST_F(Chart3D, OtherTasksTestAndProjectOnThePublishedFrameOnly) {
    nearTiles({tile(8, -1024, -1024)});
    NAV_VIEW_INFO& v = *T_CHART_3D_pTop3DView();  // the record the clip factors go to
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    const POINT ahead{0, 3000};
    // The lambda makes the same two calls from a thread that is not the renderer's. It joins at
    // once, so the calls never overlap with rendering, and only the calling thread decides between
    // the live matrices and those of the published frame.
    auto offTask = [&](POINT* projected) {
        BOOLEAN in = FALSE;
        std::thread([&] {
            in = T_CHART_3D_bIn3DView(&ahead, T_CHART_3D_CLIP_ALL, &v);
            *projected = ahead;
            T_CHART_3D_vProjectPoint(projected, 0, v.ptOffsetCenterMM, v.ptDataOrigin, nullptr);
        }).join();
        return in;
    };
    POINT p{};
    // Without a published frame the test answers FALSE and the projection leaves the point as it
    // was.
    EXPECT_FALSE(offTask(&p)) << "no frame published";
    EXPECT_EQ(p.x, ahead.x);

    T_CHART_3D_vRenderFrame(&v);
    // Right after the frame the live matrices equal the published ones, so these results serve as
    // the reference for the other thread.
    const BOOLEAN liveIn = T_CHART_3D_bIn3DView(&ahead, T_CHART_3D_CLIP_ALL, &v);
    POINT live = ahead;
    T_CHART_3D_vProjectPoint(&live, 0, v.ptOffsetCenterMM, v.ptDataOrigin, nullptr);
    EXPECT_TRUE(liveIn);
    EXPECT_EQ(offTask(&p), liveIn);
    EXPECT_EQ(p.x, live.x);
    EXPECT_EQ(p.y, live.y);
    EXPECT_TRUE(live.y > 0 && live.y < 479 && live.x > 0 && live.x < 799) << live.x << "," << live.y;

    // The live renderer turns to another heading: other tasks keep the frame on screen.
    v.fHeading = 90;
    T_CHART_3D_vUpdate3DView(&v);
    POINT turned = ahead;
    T_CHART_3D_vProjectPoint(&turned, 0, v.ptOffsetCenterMM, v.ptDataOrigin, nullptr);
    // The live projection has to move with the new heading; otherwise the unchanged point in the
    // other thread would prove nothing.
    EXPECT_NE(turned.x, live.x);
    offTask(&p);
    EXPECT_EQ(p.x, live.x);
}

TEST_F(Chart3D, TheHorizonCircleCountsForMask127AndMask0Only) {
    nearTiles({tile(8, -1024, -1024)});
    NAV_VIEW_INFO& v = *T_CHART_3D_pTop3DView();
    ASSERT_TRUE(T_CHART_3D_bPrepareView(&v));
    // H is the radius of the horizon circle, four eye offsets. The point at H + H / 40 is 4.1 eye
    // offsets away, beyond the circle but still below the frustum's top at 4.2, so it shows which
    // masks look at the circle.
    const S32 H = v.nHorizonMM;
    ASSERT_EQ(H, 4 * v.nEyeOffsetMM);
    // Straight ahead the frustum's top reaches about 4.2 eye offsets beyond the centre.
    const struct {
        // The point (3/5 H, 4/5 H) is a 3-4-5 triangle with its end on the circle. The integer
        // divisions only round down, so it can't slip outside.
        POINT p;
        U32 mask;
        BOOLEAN in;
    } cases[] = {
        {{0, H}, 0, TRUE},  // on the circle
        {{0, H + 1}, 0, FALSE},
        {{H * 3 / 5, H * 4 / 5}, 0, TRUE},
        {{0, H}, T_CHART_3D_CLIP_ALL, TRUE},
        {{0, H + H / 40}, T_CHART_3D_CLIP_ALL, FALSE},        // in the frustum, beyond the circle
        {{0, H + H / 40}, T_CHART_3D_CLIP_ALL & ~32u, TRUE},  // any other mask ignores the circle
        {{0, H + H / 40}, T_CHART_3D_CLIP_RIGHT | T_CHART_3D_CLIP_LEFT | 16 | 1 | 2, TRUE},
        {{0, H + H / 40}, T_CHART_3D_CLIP_RIGHT, TRUE},
        {{0, -2 * v.nEyeOffsetMM}, T_CHART_3D_CLIP_NEAR, FALSE},  // behind the camera
    };
    for (const auto& c : cases)
        EXPECT_EQ(T_CHART_3D_bIn3DView(&c.p, c.mask, &v), c.in)
            << c.p.x << "," << c.p.y << " mask " << c.mask;
}

class Chart3DPane : public Chart3D {
protected:
    void SetUp() override {
        // The base setup has to run first, because the font and the page need the runtime it
        // starts.
        Chart3D::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        m_page = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    }
    void TearDown() override { G_BUFFERS_vFreeBitmap(m_page); }
    WINDOW_SPECIFICATION spec(S32 width) const {
        WINDOW_SPECIFICATION ws{};
        ws.currentLayer = CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY;
        ws.drawWindowType = SPLIT_LEFT_WINDOW;
        // The clip borders are inclusive, so a width of 398 ends at column 397 and the rows run
        // from 0 to 479.
        ws.drawWindow.s32ClipLeft = 0, ws.drawWindow.s32ClipRight = width - 1;
        ws.drawWindow.s32ClipBottom = 0, ws.drawWindow.s32ClipTop = 479;
        return ws;
    }
    // A published frame of 398 x 449 whose rows hold their row number.
    void publish() {
        NAV_VIEW_INFO v{};
        v.nWindowWidth = 398, v.nWindowHeight = 449;
        // The resize comes before the buffer is used, since the rows are written with the new
        // width of 398 as their stride.
        tsDisplay_Resize(&s_Display, 398, 449);
        u16* back = reinterpret_cast<u16*>(s_Display.BackBuffer);
        // The loop fills 480 rows although the window is 449 high. Rows 449 to 479 let the pane
        // test see that the copy does not stop at the window's height.
        for (S32 r = 0; r < 480; r++)
            for (S32 x = 0; x < 398; x++) back[r * 398 + x] = (u16)r;
        T_CHART_3D_vPublishFrame(&v);
    }
    BITMAP* m_page = nullptr;
};

TEST_F(Chart3DPane, ThePaneCopies480RowsOfAFrameOfItsWidthElseShowsTheLoadingScreen) {
    vSetS32("SNBS", 16);
    s_b3DDataAvailable = true;
    WINDOW_SPECIFICATION ws = spec(398);
    T_CHART_3D_vDrawPremium(m_page, &ws);
    // The key follows whether data is available, not whether a frame exists: it is TRUE even while
    // the loading screen is shown.
    EXPECT_TRUE(bIBP3());
    T_CHART_vSetPremiumHighwayViewCustomColor(6);
    EXPECT_EQ(*G_PIXEL_pu16Physical(m_page, 5, 5), COLOR_colEntry(179)) << "loading screen before a frame";
    // "Loading Charts" across the middle rows of the pane, nothing else on its background.
    S32 text = 0, elsewhere = 0, left = 398, right = 0;
    for (S32 y = 0; y < 480; y++)
        for (S32 x = 0; x < 398; x++)
            if (*G_PIXEL_pu16Physical(m_page, x, y) != COLOR_colEntry(179)) {
                (y > 210 && y < 270 ? text : elsewhere)++;
                left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_GT(text, 100);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(right - left, 80) << "a line of text";

    publish();
    T_CHART_3D_vDrawPremium(m_page, &ws);
    // The rows include 448, the last one of the window, and 449, the first one past it; columns 0
    // and 397 are the two edges of the pane.
    for (S32 r : {0, 94, 448, 449, 479}) {
        EXPECT_EQ(*G_PIXEL_pu16Physical(m_page, 0, r), r);
        EXPECT_EQ(*G_PIXEL_pu16Physical(m_page, 397, r), r);
    }
    EXPECT_NE(*G_PIXEL_pu16Physical(m_page, 398, 100), 100) << "right of the pane";

    // The frame is 398 wide and the pane 400, so the frame is not copied, neither cut nor
    // stretched.
    ws = spec(400);
    T_CHART_3D_vDrawPremium(m_page, &ws);
    T_CHART_vSetPremiumHighwayViewCustomColor(6);
    EXPECT_EQ(*G_PIXEL_pu16Physical(m_page, 5, 5), COLOR_colEntry(179)) << "a frame of another width";
    EXPECT_TRUE(bIBP3());

    s_b3DDataAvailable = false;
    T_CHART_3D_vDrawPremium(m_page, &ws);
    EXPECT_FALSE(bIBP3());
}

}  // namespace chart3d_test

namespace chart3d_test {

// The task in its own thread and this test as the view task.
class Chart3DTask : public ::testing::Test {
protected:
    // The task's own initialisation is not called here, unlike in Chart3D, because
    // T_CHART_3D_vMain runs in this fixture.
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        L_MBOX_DefineSema(M_CHART3D, SEMA_MBOX_CHART3D);
        ASSERT_TRUE(G_TRUETYPE_bInit());
        m_page = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
        fake::vInstall();
    }
    void TearDown() override { G_BUFFERS_vFreeBitmap(m_page); }
    tessix_test::TestClock m_clock;
    tessix_test::TempDir m_root, m_data;
    BITMAP* m_page = nullptr;
};

TEST_F(Chart3DTask, TheTaskRefinesItsViewTileByTileWhileTheViewTaskDrawsThePublishedFrames) {
    const std::string card = m_root.path() + "/mnt/mmc0/DEVEDIRO/CHARTS/";
    std::filesystem::create_directories(card);
    // The file only has to exist for the folder scan; what it holds comes from the fake's dataset
    // of the same path.
    std::ofstream(card + "A.DDS") << "x";
    fake::Dataset d;
    d.path = card + "A.DDS";
    d.extents = {kOriginX - 50000, kOriginY - 50000, kOriginX + 50000, kOriginY + 50000};
    d.originX = kOriginX, d.originY = kOriginY;
    d.dataPath = card;
    d.tiles = {tile(7, 2048, 0), tile(8, -1024, -1024), tile(9, -4096, 0)};
    fake::state().datasets.push_back(d);
    // All inputs are in the database before the thread starts, so the first pass already finds
    // them.
    vSetBool("CSD0", TRUE);
    vSetBool("SP3E", TRUE);
    vSetS32("CVEW", SKYVIEW_VIEW_PRIORITY);
    vSetS32("ILAT", (S32)kOriginY);
    vSetS32("ILON", (S32)kOriginX);
    vSetFloat("IHDG", 45);
    vSetS32("SNBS", 17);

    tessix_test::TaskRunner task(CHART3DTASK, [] { T_CHART_3D_vMain(); });
    task.Abandon();
    L_SEMA_Signal(SEMA_CHART3D_SETUP);
    U_MAIL_bPost(M_CHART3D, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), MSG_PRIORITY_NORMAL);

    WINDOW_SPECIFICATION ws{};
    ws.currentLayer = SKYVIEW_VIEW_PRIORITY;
    ws.drawWindow.s32ClipLeft = 0, ws.drawWindow.s32ClipRight = 799;
    ws.drawWindow.s32ClipBottom = 0, ws.drawWindow.s32ClipTop = 479;
    NAV_VIEW_INFO shown{};
    const POINT ahead{0, 2000};
    // Drawing and testing a point go on while the task renders, as the view task would do it. The
    // tile count is read only after the copy succeeded, and the wait gives up after 10000 on the
    // test clock.
    ASSERT_TRUE(tessix_test::TestClock::advanceUntil(
        [&] {
            T_CHART_3D_vDrawPremium(m_page, &ws);
            T_CHART_3D_bIn3DView(&ahead, T_CHART_3D_CLIP_ALL, &shown);
            return T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&shown, nullptr) && shown.nNumTiles == 3;
        },
        10000));
    EXPECT_TRUE(bIBP3());
    EXPECT_EQ(shown.nWindowWidth, 800);
    EXPECT_EQ(shown.nChartScale, 17);
    EXPECT_TRUE(T_CHART_3D_bIn3DView(&ahead, T_CHART_3D_CLIP_ALL, &shown));
    // With heading 45, a point three eye offsets to the south lies 3 * 0.707 = 2.12 of them behind
    // along the heading, which is behind the camera.
    const POINT behind{0, -3 * shown.nEyeOffsetMM};
    EXPECT_FALSE(T_CHART_3D_bIn3DView(&behind, T_CHART_3D_CLIP_ALL, &shown));
    // The relief reaches the pane: a pixel below the horizon is no longer the background.
    tessix_test::TestClock::advanceUntil([] { return false; }, 4000);
    T_CHART_3D_vDrawPremium(m_page, &ws);
    T_CHART_vSetPremiumHighwayViewCustomColor(6);
    EXPECT_NE(*G_PIXEL_pu16Physical(m_page, 400, 400), COLOR_colEntry(179));
}

}  // namespace chart3d_test
