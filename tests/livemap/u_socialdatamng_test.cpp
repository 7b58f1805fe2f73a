// Shared map tiles: names and keys, the inventory and its archives, the chart frames, the tile files
// and their loading; checked against Debian's zip and unzip, openssl and pyproj where they can be.

#include "livemap/u_socialdatamng.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "fixtures/hostile_cards.h"
#include "fixtures/livemap_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_log.h"
#include "storage/u_aes.h"

namespace {

using namespace tessix_test;

// Fixture that lets a temporary folder play the card's root. The functions under test keep their
// state in the global SocialDataMng, so each test starts from a zeroed copy with its three paths
// pointed into that folder. The same folder holds the tile key, which the loading tests need.
class SharedTiles : public ::testing::Test {
protected:
    void SetUp() override {
        opt_nolog = TRUE;
        // Without this, inventory entries, split counts or the shoreline count of an earlier test
        // would carry over into the next one.
        memset(&SocialDataMng, 0, sizeof SocialDataMng);
        // The slash belongs to the root: the other paths are made by plain concatenation, as in
        // the root followed by "qzsocial/".
        m_root = m_dir.path() + "/";
        snprintf(SocialDataMng.cRootPath, sizeof SocialDataMng.cRootPath, "%s", m_root.c_str());
        snprintf(SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath, "%sqzsocial/", m_root.c_str());
        snprintf(SocialDataMng.cQzPath, sizeof SocialDataMng.cQzPath, "%sqzdata/", m_root.c_str());
        // The tile key lives in the data folder.
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
        ASSERT_TRUE(ensureSharedTileKey());
    }
    void TearDown() override {
        unsetenv("TESSIX_CWD");
        opt_nolog = FALSE;
    }
    std::string base() const { return m_root + "qzsocial/"; }
    // Fills the inventory directly, with no files on disk, for tests that need look-ups and frames
    // but no loading. The keys are sorted, the order a scan leaves them in. The display switch is
    // set because U_SOCIALDATAMNG_bDisplayChartTiles answers FALSE without it.
    void inventory(const std::vector<std::pair<U32, U32>>& tiles) {
        U32 n = 0;
        for (const auto& t : tiles)
            SocialDataMng.u32InventoryQK[n++] = U_SOCIALDATAMNG_u32QuadKey(t.first, t.second);
        std::sort(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + n);
        SocialDataMng.u32InventoryEntries = n;
        SocialDataMng.bDisplaySocialFrames = TRUE;
    }
    static std::vector<std::string> names(const std::string& folder) {
        std::vector<std::string> out;
        // With an error code the iterator of a missing folder is simply empty instead of throwing,
        // so the result is then an empty list.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            out.push_back(e.path().filename());
        // Directory order is unspecified; sorting lets callers compare the result with a fixed
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Loads every tile of the box into arrays of the given size from index `from`; the samples taken.
    struct Loaded {
        std::vector<double> lat, lon;
        std::vector<float> dpt, bt;
        // index is the fill position that the loader advances through its pointer. tiles counts
        // the calls that returned TRUE, which is one less than the tiles of a range, because the
        // call that handles the last tile returns FALSE.
        S32 index = 0, tiles = 0;
    };
    // Enumerates the box first, which sets the range in SocialDataMng, then calls the loader until
    // it returns FALSE. Samples appended by that final call still count in index, so callers
    // should judge by index and not by tiles.
    static Loaded loadBox(double latMin, double latMax, double lonMin, double lonMax, bool sl,
                          S32 size = 1000, S32 from = 0) {
        Loaded l;
        // At least one element is allocated whatever the size, so that data() points at real
        // storage. The loader is still told the caller's own size.
        l.lat.assign((size_t)std::max(size, 1), 0);
        l.lon = l.lat;
        l.dpt.assign(l.lat.size(), 0);
        l.bt = l.dpt;
        l.index = from;
        // This is TRUE only while a valid tile key can be read, so a missing key is reported here
        // and not just as an empty result further on.
        EXPECT_TRUE(U_SOCIALDATAMNG_bHasQZSocialData());
        U_SOCIALDATAMNG_s32EnumerateTiles(latMin, latMax, lonMin, lonMax);
        while (U_SOCIALDATAMNG_bLoadNextTileFile(l.lat.data(), l.lon.data(), l.dpt.data(), l.bt.data(),
                                                 &l.index, size, sl ? TRUE : FALSE))
            l.tiles++;
        return l;
    }

    TempDir m_dir;
    std::string m_root;
};

// ---- Names, keys and addressing

TEST(SharedTileNames, TileNamesAndKeys) {
    // The suffix test ignores case and needs no dot, as "7FFF4000_qzs" shows. A key comes from the
    // eight hex digits ahead of the separator, four for x and four for y: "prefix00030004.qzs"
    // gives x 3 and y 4. A name may therefore pass as a tile and still hold no key.
    const struct {
        const char* name;
        bool tile, key;
        U32 x, y;
    } cases[] = {
        {"00010002.qzs", true, true, 1, 2},
        {"0001000A.QZS", true, true, 1, 10},
        {"7FFF4000_qzs", true, true, 0x7FFF, 0x4000},
        {"prefix00030004.qzs", true, true, 3, 4},
        {"abcdef.qzs", true, false, 0, 0},
        {"a.qzs", true, false, 0, 0},
        {"qzs", false, false, 0, 0},
        {"00010002.zip", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U_SOCIALDATAMNG_bIsTileName(c.name), c.tile ? TRUE : FALSE);
        U32 key = 99;
        if (c.tile) {
            EXPECT_EQ(U_SOCIALDATAMNG_bNameKey(c.name, &key), c.key ? TRUE : FALSE);
        }
        if (c.key) {
            EXPECT_EQ(key, U_SOCIALDATAMNG_u32QuadKey(c.x, c.y));
        }
    }
    // The length limit from both sides: 126 zeros and the suffix make 129 characters and are
    // refused, while 125 zeros make 128 and pass.
    EXPECT_FALSE(U_SOCIALDATAMNG_bIsTileName((std::string(126, '0') + "qzs").c_str()));
    EXPECT_TRUE(U_SOCIALDATAMNG_bIsTileName((std::string(125, '0') + "qzs").c_str()));
    // Bit i of y goes to key bit 2i and bit i of x to key bit 2i+1. So x = 1 gives 2, y = 2 gives
    // 4, and together they make 6.
    EXPECT_EQ(U_SOCIALDATAMNG_u32QuadKey(1, 2), 6u) << "bit 1 from x, bit 2 from y";
    EXPECT_EQ(U_SOCIALDATAMNG_u32QuadKey(0xFFFF, 0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(U_SOCIALDATAMNG_u32QuadKey(0x8000, 0), 0x80000000u);
}

TEST(SharedTileNames, ArchiveNames) {
    // A valid name is "qzs", one digit, exactly four characters of whatever kind, then ".zip", in
    // either case. Since those four characters may be shell syntax, as in "qzs0$(x).zip", archive
    // names must not reach a shell.
    const struct {
        const char* name;
        int archive;
    } cases[] = {{"qzs1abcd.zip", 1}, {"QZS9ABCD.ZIP", 1}, {"qzs0$(x).zip", 1},  {"qzs1abc.zip", 0},
                 {"qzsaabcd.zip", 0}, {"qzs1abcd.zap", 0}, {"qzs1abcde.zip", 0}, {"xzs1abcd.zip", 0}};
    for (const auto& c : cases) {
        struct dirent e = {};
        snprintf(e.d_name, sizeof e.d_name, "%s", c.name);
        EXPECT_EQ(U_SOCIALDATAMNG_s32VerifyQzsZip(&e), c.archive) << c.name;
    }
}

// Tile corners against pyproj's Web Mercator (EPSG:3857 to EPSG:4326).
TEST(SharedTileNames, CornersAgainstPyproj) {
    // Besides ordinary tiles the list holds the first and last tile of zoom 15 and tile 16384,
    // whose corner is the middle of the map, at latitude and longitude 0.
    const struct {
        int zoom;
        double x, y;
    } tiles[] = {{15, 17440, 9860}, {15, 0, 0}, {15, 32767, 32767}, {12, 2180, 1232}, {15, 16384, 16384}};
    std::ostringstream in;
    // Seventeen significant digits carry a double through text without loss, which the 1e-9
    // comparison below relies on.
    in.precision(17);
    for (const auto& t : tiles) {
        // half is half the width of the projected square in metres. A tile number is scaled to the
        // range -1 to 1 and then to metres; y is turned round because tile rows count from the
        // north. For x = 16384 of 32768 the result is 0.
        const double n = std::ldexp(1.0, t.zoom), half = 20037508.342789244;
        in << (t.x / n * 2 - 1) * half << " " << (1 - t.y / n * 2) * half << "\n";
    }
    const std::string script =
        "import sys\nfrom pyproj import Transformer\n"
        "t = Transformer.from_crs('EPSG:3857', 'EPSG:4326', always_xy=True)\n"
        "for line in sys.stdin:\n    x, y = map(float, line.split())\n    lon, lat = t.transform(x, y)\n"
        "    print('%.12f %.12f' % (lat, lon))\n";
    std::string out;
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c", script}, in.str(), &out), 0);
    std::istringstream lines(out);
    for (const auto& t : tiles) {
        double lat, lon, refLat, refLon;
        // The script prints latitude first although the transformer returns longitude first, so
        // the two are read in the printed order.
        ASSERT_TRUE(lines >> refLat >> refLon);
        U_SOCIALDATAMNG_XY2LatLong(&lat, &lon, t.zoom, t.x, t.y);
        EXPECT_NEAR(lat, refLat, 1e-9) << t.x << " " << t.y;
        EXPECT_NEAR(lon, refLon, 1e-9) << t.x << " " << t.y;
        // And back: the corner lies in its tile (or on the tile's edge).
        S32 x, y;
        double clat, clon;
        // The way back starts from the tile's centre, half a tile from every edge, so a rounding
        // error cannot tip the result into a neighbouring tile.
        U_SOCIALDATAMNG_XY2LatLong(&clat, &clon, t.zoom, t.x + 0.5, t.y + 0.5);
        ASSERT_TRUE(U_SOCIALDATAMNG_bTileX(clon, t.zoom, &x));
        ASSERT_TRUE(U_SOCIALDATAMNG_bTileY(clat, t.zoom, &y));
        EXPECT_EQ(x, (S32)t.x);
        EXPECT_EQ(y, (S32)t.y);
    }
}

// ---- Chart frames

TEST_F(SharedTiles, ScaleToZoom) {
    inventory({{16384, 16383}});
    // The steps of the scale are 3, 40, 80, 160 and about 800. A value on one of the first four
    // belongs to the band above it: 39.9 still gives zoom 15, and 40 gives zoom 14. Below 3 and
    // beyond 800 no frames are drawn.
    const struct {
        double mpp;
        bool shown;
        S32 zoom;
    } cases[] = {{2, false, 0},   {2.99, false, 0}, {3, true, 15},   {39.9, true, 15},
                 {40, true, 14},  {79.9, true, 14}, {80, true, 13},  {159.9, true, 13},
                 {160, true, 12}, {799, true, 12},  {801, false, 0}, {900, false, 0}};
    for (const auto& c : cases) {
        // The function takes a whole number, so the scale it can recover is slightly larger than
        // the one in the table. For 40 the quotient 26214.4 becomes 26214, which stands for
        // 40.0006 and stays in the zoom 14 band.
        const S32 n = (S32)(1048576.0 / c.mpp);
        EXPECT_EQ(U_SOCIALDATAMNG_bDisplayChartTiles(n), c.shown ? TRUE : FALSE) << c.mpp;
        if (c.shown) {
            EXPECT_EQ(SocialDataMng.s32ChartEnumZoom, c.zoom) << c.mpp;
        }
    }
    EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles(0));
    // 26214 was accepted above as scale 40, so in the next two checks the refusal can come only
    // from the switch or from the empty inventory.
    SocialDataMng.bDisplaySocialFrames = FALSE;
    EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles(26214)) << "no load started yet";
    SocialDataMng.bDisplaySocialFrames = TRUE;
    SocialDataMng.u32InventoryEntries = 0;
    EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles(26214)) << "empty inventory";
}

// Flags of a range's tiles, row by row from the north: bit 1 last, 2 present, 4 left edge, 8 top edge.
TEST_F(SharedTiles, FrameFlags) {
    // An edge flag is set where the neighbour on that side is absent. In the first case tile 100
    // gives 2+4+8 = 14; tile 101 has a present west neighbour, so it loses the 4 and gains the 1
    // for last, making 11. In the two-row case tile (100, 201) lies under a present tile and gives
    // 2+4 = 6. An absent tile inside the range gives 0. Neighbours outside the range count as
    // absent, hence 15 in the final case.
    const struct {
        const char* what;
        std::vector<std::pair<U32, U32>> present;
        S32 x0, y0, w, h;
        std::vector<U32> flags;
    } cases[] = {
        {"two present", {{100, 200}, {101, 200}}, 100, 200, 2, 1, {14, 11}},
        {"first absent", {{101, 200}}, 100, 200, 2, 1, {0, 15}},
        {"gap in a row", {{100, 200}, {102, 200}}, 100, 200, 3, 1, {14, 0, 15}},
        {"under a present tile", {{100, 200}, {100, 201}, {101, 201}}, 100, 200, 2, 2, {14, 0, 6, 11}},
        {"north neighbour outside the range", {{100, 199}, {100, 200}}, 100, 200, 1, 1, {15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory(c.present);
        // This call has to come before the enumeration: it picks the zoom and keeps it in
        // SocialDataMng, while the enumeration takes no zoom argument. A scale of about 10 gives
        // zoom 15.
        ASSERT_TRUE(U_SOCIALDATAMNG_bDisplayChartTiles(1048576 / 10));
        double latN, lonW, latS, lonE;
        // The box runs from the centre of the north-west tile to the centre of the south-east one,
        // so its limits stay clear of tile edges and the range is exactly w by h. For x0 = 100 and
        // w = 3 it spans columns 100.5 to 102.5.
        U_SOCIALDATAMNG_XY2LatLong(&latN, &lonW, 15, c.x0 + 0.5, c.y0 + 0.5);
        U_SOCIALDATAMNG_XY2LatLong(&latS, &lonE, 15, c.x0 + c.w - 0.5, c.y0 + c.h - 0.5);
        ASSERT_EQ(U_SOCIALDATAMNG_s32EnumerateChartTiles(latS, latN, lonW, lonE), c.w * c.h);
        for (size_t i = 0; i < c.flags.size(); i++) {
            double a = -1, b = -1, d = -1, e = -1;
            const U32 f = U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &d, &e);
            EXPECT_EQ(f, c.flags[i]) << i;
            if (f & SOCIAL_TILE_PRESENT) {
                // The tiles come row by row, so the position follows from the counter: with w = 2,
                // i = 3 is column 1 of row 1.
                const S32 x = c.x0 + (S32)i % c.w, y = c.y0 + (S32)i / c.w;
                double n, w, s, east;
                U_SOCIALDATAMNG_XY2LatLong(&n, &w, 15, x, y);
                U_SOCIALDATAMNG_XY2LatLong(&s, &east, 15, x + 1, y + 1);
                // The outputs come in the order south, north, west, east. Exact equality is meant:
                // a frame's edges must equal the corners computed for the same tile numbers, or
                // neighbouring frames would not meet.
                EXPECT_EQ(a, s);
                EXPECT_EQ(b, n);
                EXPECT_EQ(d, w);
                EXPECT_EQ(e, east);
            }
        }
        // Once the range is used up, further calls keep answering "last" and leave the corner
        // outputs alone, which is why null pointers will do here.
        EXPECT_EQ(U_SOCIALDATAMNG_u32GetNextChartTile(nullptr, nullptr, nullptr, nullptr), SOCIAL_TILE_LAST)
            << "nothing after the last";
    }
}

// A coarser tile is present when any zoom-15 tile inside it is.
TEST_F(SharedTiles, CoarseTilesMatchAnyTileInside) {
    // The zoom-15 tile is (2407, 3205). Three levels up both numbers are divided by 8, giving
    // (300, 400). The third argument of the look-up is that number of levels, so 0 asks for the
    // exact tile.
    inventory({{8 * 300 + 7, 8 * 400 + 5}});
    EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(300, 400, 3));
    EXPECT_FALSE(U_SOCIALDATAMNG_bInventoryLookUpQK(301, 400, 3));
    EXPECT_FALSE(U_SOCIALDATAMNG_bInventoryLookUpQK(300, 399, 3));
    EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(8 * 300 + 7, 8 * 400 + 5, 0));
    EXPECT_FALSE(U_SOCIALDATAMNG_bInventoryLookUpQK(8 * 300 + 6, 8 * 400 + 5, 0));
    // A scale of about 200 selects zoom 12, three levels above the inventory's own zoom 15.
    ASSERT_TRUE(U_SOCIALDATAMNG_bDisplayChartTiles(1048576 / 200));
    ASSERT_EQ(SocialDataMng.s32ChartEnumZoom, 12);
    double latN, lonW;
    U_SOCIALDATAMNG_XY2LatLong(&latN, &lonW, 12, 300.5, 400.5);
    // A box shrunk to a single point still covers the one tile it lies in. Standing alone, that
    // tile carries all four flags, 1+2+4+8 = 15.
    ASSERT_EQ(U_SOCIALDATAMNG_s32EnumerateChartTiles(latN, latN, lonW, lonW), 1);
    double a, b, c, d;
    EXPECT_EQ(U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d), 15u);
}

// ---- Load ranges

TEST_F(SharedTiles, LoadRanges) {
    double latN, lonW, latS, lonE;
    U_SOCIALDATAMNG_XY2LatLong(&latN, &lonW, 15, 17440, 9860);
    U_SOCIALDATAMNG_XY2LatLong(&latS, &lonE, 15, 17441, 9861);
    // A tenth of a tile moves each limit well off the edges, so the expected counts do not hang on
    // rounding.
    const double dLat = (latN - latS) / 10, dLon = (lonE - lonW) / 10;
    // In the case "inverted" both latitudes lie in the same tile row, so tile numbers alone would
    // give a range of 1 by 1; the limits themselves have to be compared. The east-west case ends
    // two tiles west of its start. Swapped limits and NAN yield an empty range, not an error code.
    const struct {
        const char* what;
        double latMin, latMax, lonMin, lonMax;
        S32 w, h;
    } cases[] = {
        {"inside one tile", latS + dLat, latN - dLat, lonW + dLon, lonE - dLon, 1, 1},
        {"across the east edge", latS + dLat, latN - dLat, lonW + dLon, lonE + dLon, 2, 1},
        {"across the south edge", latS - dLat, latN - dLat, lonW + dLon, lonE - dLon, 1, 2},
        {"inverted", latN - dLat, latS + dLat, lonW + dLon, lonE - dLon, 0, 0},
        {"inverted east-west", latS + dLat, latN - dLat, lonE - dLon, lonW - 2 * (lonE - lonW), 0, 0},
        {"not finite", NAN, latN, lonW, lonE, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(U_SOCIALDATAMNG_s32EnumerateTiles(c.latMin, c.latMax, c.lonMin, c.lonMax), c.w * c.h);
        // A refused range must also reset the split, or the loader would go on with the range of
        // the case before.
        EXPECT_EQ(SocialDataMng.s32SplitX, c.w);
        EXPECT_EQ(SocialDataMng.s32SplitY, c.h);
        if (c.w) {
            EXPECT_EQ(SocialDataMng.s32TileX_UL, 17440);
            EXPECT_EQ(SocialDataMng.s32TileY_UL, 9860);
        }
        double lat[1];
        double lon[1];
        float d[1], b[1];
        // On an empty range the loader returns FALSE at once and leaves the fill position where it
        // was.
        S32 i = 0;
        if (c.w == 0) {
            EXPECT_FALSE(U_SOCIALDATAMNG_bLoadNextTileFile(lat, lon, d, b, &i, 1, FALSE)) << "no tiles";
            EXPECT_EQ(i, 0);
        }
    }
}

// ---- Inventory and archives

TEST_F(SharedTiles, ScanBuildsSortedInventory) {
    // A scan without a folder still counts as done: bHasInventory turns TRUE with no entries,
    // while U_SOCIALDATAMNG_bHasSocialData needs at least one tile.
    EXPECT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 0) << "no folder";
    EXPECT_TRUE(SocialDataMng.bHasInventory);
    EXPECT_FALSE(U_SOCIALDATAMNG_bHasSocialData());
    std::filesystem::create_directories(base());
    // An empty file is enough here, because the scan goes by the file's name; the contents matter
    // only when the tile is loaded.
    ASSERT_TRUE(writeFile(base() + "00010002.qzs", ""));
    EXPECT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 1);
    EXPECT_TRUE(U_SOCIALDATAMNG_bHasSocialData());
    EXPECT_EQ(SocialDataMng.u32InventoryQK[0], 6u);
    for (const char* n : {"00050001.QZS", "00000003.qzs", "short.qzs", "notes.txt", "4000FFFF.qzs"})
        ASSERT_TRUE(writeFile(base() + n, ""));
    ASSERT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 4) << "the short name holds no key";
    const U32 want[] = {U_SOCIALDATAMNG_u32QuadKey(0, 3), 6u, U_SOCIALDATAMNG_u32QuadKey(5, 1),
                        U_SOCIALDATAMNG_u32QuadKey(0x4000, 0xFFFF)};
    std::vector<U32> sorted(want, want + 4);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::vector<U32>(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + 4), sorted);
    // Names beyond zoom 15 keep their place at the end and every other tile is still found.
    for (const char* n : {"FFFF0001.qzs", "80000000.qzs", "00017FFF.qzs"})
        ASSERT_TRUE(writeFile(base() + n, ""));
    // Zoom 15 ends at 0x7FFF, whose bits fill the key up to bit 29. Bit 15 of y lands in key bit
    // 30 and bit 15 of x in key bit 31, so names beyond that zoom sort behind every zoom-15 key
    // and do not disturb the search among those.
    ASSERT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 7);
    EXPECT_TRUE(std::is_sorted(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + 7));
    // The pair with y = 0xFFFF has no place at zoom 15 and passes whatever the look-up says; the
    // other four must be found.
    for (const auto& t :
         std::vector<std::pair<U32, U32>>{{1, 2}, {5, 1}, {0, 3}, {0x4000, 0xFFFF}, {1, 0x7FFF}})
        EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(t.first & 0x7FFF, t.second & 0x7FFF, 0) ||
                    t.second > 0x7FFF)
            << t.first << " " << t.second;
    // Fifteen levels up leaves a single tile for the whole map, which is present as soon as one
    // zoom-15 tile is.
    EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(0, 0, 15));
    U_SOCIALDATAMNG_s32ClearSocialData();
    EXPECT_FALSE(SocialDataMng.bHasInventory);
    EXPECT_FALSE(U_SOCIALDATAMNG_bHasSocialData());
}

// The chart drawing looks tiles up and reads the frames' switch while the live-mapping task scans
// the folder again and loads: every tile present throughout is always found (and the run stays
// clean under ThreadSanitizer).
TEST_F(SharedTiles, InventoryLookedUpWhileScannedAgain) {
    std::filesystem::create_directories(base());
    for (U32 x = 100; x < 140; x++) ASSERT_TRUE(writeFile(base() + sharedTileName(x, 200), ""));
    ASSERT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 40);
    std::atomic<bool> stop{false};
    // The scanner rewrites the inventory 200 times while this thread reads it. It raises stop
    // after its last scan, so the look-ups run alongside the scans until the end.
    std::thread scanner([&] {
        for (int i = 0; i < 200; i++) {
            U_SOCIALDATAMNG_s32ScanSocialData();
            // The field is a plain BOOLEAN that the drawing side reads meanwhile, so it is stored
            // atomically; an ordinary store would be a data race. The value alternates, and the
            // last pass, i = 199, leaves it TRUE.
            __atomic_store_n(&SocialDataMng.bDisplaySocialFrames, (BOOLEAN)(i & 1), __ATOMIC_RELEASE);
        }
        stop = true;
    });
    // A miss counts only when the inventory has just reported tiles. These are two separate calls,
    // so a scan may still empty the list between them, and missed need not be 0.
    size_t looks = 0, missed = 0;
    while (!stop) {
        for (U32 x = 100; x < 140; x++, looks++)
            if (U_SOCIALDATAMNG_bHasSocialData() && !U_SOCIALDATAMNG_bInventoryLookUpQK(x, 200, 0)) missed++;
        // The result does not matter; the call is made so that the switch and the inventory are
        // read while the scanner writes them.
        U_SOCIALDATAMNG_bDisplayChartTiles(5000);
    }
    // Only after the join does the list stand still, and from then on all 40 tiles must be found
    // without exception.
    scanner.join();
    EXPECT_GT(looks, 0u);
    // A look-up during the moment a scan has emptied the list may miss; one inside a scan never
    // sees half-written keys.
    EXPECT_LT(missed, looks);
    for (U32 x = 100; x < 140; x++) EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(x, 200, 0)) << x;
}

// The navigation and live-mapping tasks both clear the shared data at start-up, at the same time
// (clean under ThreadSanitizer).
TEST_F(SharedTiles, ClearedByTwoTasksAtOnce) {
    std::thread other([] {
        for (int i = 0; i < 100; i++) U_SOCIALDATAMNG_s32ClearSocialData();
    });
    // Both threads write the same empty state, so the final check holds however they interleave.
    // The overlap itself is what ThreadSanitizer judges.
    for (int i = 0; i < 100; i++) U_SOCIALDATAMNG_s32ClearSocialData();
    other.join();
    EXPECT_FALSE(U_SOCIALDATAMNG_bHasSocialData());
}

// Archives made by Debian's zip, in the card root and in the data folder, are moved into the
// shared-tile folder (made when missing), unpacked and removed; names are arguments, never shell
// text; an archive that does not unpack stays.
TEST_F(SharedTiles, ArchivesUnpackWithoutShell) {
    ASSERT_TRUE(haveProgram("/usr/bin/zip"));
    std::filesystem::create_directories(m_root + "qzdata");
    // The tiles are prepared in a folder the scan does not search, so they can reach the inventory
    // only by way of the archives.
    std::filesystem::create_directories(m_root + "src");
    const std::string a = m_root + "src/" + sharedTileName(17440, 9860),
                      b = m_root + "src/" + sharedTileName(17441, 9860);
    ASSERT_TRUE(writeBytes(a, sharedTileBytes({})));
    ASSERT_TRUE(writeBytes(b, sharedTileBytes({})));
    // Through a shell this name would make a file "tx.zip".
    ASSERT_TRUE(zipFiles(m_root + "qzs1;>tx.zip", {a}));
    ASSERT_TRUE(zipFiles(m_root + "qzdata/qzs20002.zip", {b}));
    // "bad!" fills the four free characters, so the name is valid and the scan does try this
    // archive; it fails on its contents.
    ASSERT_TRUE(writeFile(m_root + "qzs3bad!.zip", "not an archive"));
    ASSERT_TRUE(writeFile(m_root + "qzs4keep.txt", "not an archive name"));
    // The result counts tiles in the inventory, not archives: one from the card root and one from
    // the data folder.
    EXPECT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 2);
    // The archive that does not unpack is kept under another name, out of the next scan's way.
    EXPECT_EQ(names(base()), (std::vector<std::string>{sharedTileName(17440, 9860),
                                                       sharedTileName(17441, 9860), "qzs3bad!.zip.damaged"}));
    EXPECT_TRUE(std::filesystem::exists(m_root + "qzs4keep.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "qzs1;>tx.zip"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "qzdata/qzs20002.zip"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "tx.zip")) << "nothing ran the name";
    // A relative path, so this looks in the test's own working directory, where a shell's
    // redirection would have put the file.
    EXPECT_FALSE(std::filesystem::exists("tx.zip"));
    EXPECT_FALSE(std::filesystem::exists(base() + "tx.zip"));
    // The tile must come through packing, moving and unpacking byte for byte.
    EXPECT_EQ(readBytes(base() + sharedTileName(17441, 9860)), sharedTileBytes({}));
}

// A card whose tile folder, data folder or archives are links (to the unit's data folder, to a
// folder outside, to /dev/zero), FIFOs or huge, and archives whose members have absolute names,
// ".." or links: nothing outside the card changes, nothing hangs, and a good archive beside them
// still comes out.
class HostileSharedTiles : public SharedTiles {
protected:
    // Builds a small unit tree in which the card is reached as mnt/mmc0, itself a link to
    // dev/mmcblk0. That link is the normal way in and has to work, while links lying on the card
    // are what the tests refuse. m_data plays the unit's data folder and m_outside an unrelated
    // one.
    void SetUp() override {
        // This must run first: it zeroes SocialDataMng and points the paths at its own folder, and
        // the lines below then move them to the card. The tile key stays in the first folder.
        SharedTiles::SetUp();
        setenv("TESSIX_ROOT", m_unit.path().c_str(), 1);
        namespace fs = std::filesystem;
        fs::create_directories(m_unit.file("dev/mmcblk0"));
        fs::create_directories(m_unit.file("mnt"));
        ASSERT_EQ(symlink(m_unit.file("dev/mmcblk0").c_str(), m_unit.file("mnt/mmc0").c_str()), 0);
        m_card = m_unit.file("mnt/mmc0/");
        snprintf(SocialDataMng.cRootPath, sizeof SocialDataMng.cRootPath, "%s", m_card.c_str());
        snprintf(SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath, "%sqzsocial/", m_card.c_str());
        snprintf(SocialDataMng.cQzPath, sizeof SocialDataMng.cQzPath, "%sqzdata/", m_card.c_str());
        fs::create_directories(m_data.file("wpts"));
        ASSERT_TRUE(writeFile(m_data.file("wpts/3"), "the unit's waypoint"));
        ASSERT_TRUE(writeFile(m_outside.file("kept"), "outside"));
        fs::create_directories(m_unit.file("src"));
        m_tile = m_unit.file("src/") + sharedTileName(17440, 9860);
        ASSERT_TRUE(writeBytes(m_tile, sharedTileBytes({})));
        // An archive of the tile and of a member meant for the data folder through a link.
        fs::create_directories(m_unit.file("src/wpts"));
        ASSERT_TRUE(writeFile(m_unit.file("src/wpts/3"), "overwritten"));
        // The trees are recorded once their files are in place; TearDown compares against these
        // copies, so every test of this fixture is checked for changes outside the card.
        m_before = tessix_test::treeOf(m_data.path());
        m_outsideBefore = tessix_test::treeOf(m_outside.path());
    }
    void TearDown() override {
        EXPECT_EQ(tessix_test::treeOf(m_data.path()), m_before);
        EXPECT_EQ(tessix_test::treeOf(m_outside.path()), m_outsideBefore);
        unsetenv("TESSIX_ROOT");
        SharedTiles::TearDown();
    }
    // An archive written by Python's zipfile: (name, content) members, a content starting with "->"
    // is a link to the rest.
    static bool crafted(const std::string& archive,
                        const std::vector<std::pair<std::string, std::string>>& members) {
        // The names travel as arguments and need no quoting in the script. create_system 3 marks
        // the archive as made on Unix, so the upper 16 bits of external_attr are read as a file
        // mode: 0o120777 is a symbolic link, whose stored content is its target, and 0o100644 a
        // regular file.
        std::string script =
            "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
            "for i in range(2, len(sys.argv), 2):\n"
            "    name, data = sys.argv[i], sys.argv[i + 1]\n"
            "    info = zipfile.ZipInfo(name)\n"
            "    info.create_system = 3\n"
            "    if data.startswith('->'):\n"
            "        info.external_attr = 0o120777 << 16\n"
            "        data = data[2:]\n"
            "    else:\n"
            "        info.external_attr = 0o100644 << 16\n"
            "    z.writestr(info, data)\nz.close()\n";
        std::vector<std::string> argv = {"/usr/bin/python3", "-c", script, archive};
        for (const auto& m : members) {
            argv.push_back(m.first);
            argv.push_back(m.second);
        }
        std::string out;
        return runProgram(argv, "", &out) == 0;
    }
    std::string card(const std::string& rel) const { return m_card + rel; }
    TempDir m_unit, m_data, m_outside;
    std::string m_card, m_tile;
    std::map<std::string, std::string> m_before, m_outsideBefore;
};

TEST_F(HostileSharedTiles, FoldersThatAreNotTheCardsAreLeftAlone) {
    ASSERT_TRUE(haveProgram("/usr/bin/zip"));
    namespace fs = std::filesystem;
    // Archives where a link of the card's data folder points: they are not the card's to move.
    ASSERT_TRUE(crafted(m_data.file("qzs70001.zip"), {{"44202684.qzs", "t"}}));
    ASSERT_TRUE(crafted(m_outside.file("qzs70002.zip"), {{"44202684.qzs", "t"}}));
    // The two archives were added after SetUp, so the trees are recorded again; otherwise the
    // comparison here and in TearDown would report them as changes.
    m_before = tessix_test::treeOf(m_data.path());
    m_outsideBefore = tessix_test::treeOf(m_outside.path());
    for (const char* folder : {"qzsocial", "qzdata"}) {
        for (tessix_test::Hostile k : tessix_test::allHostile()) {
            SCOPED_TRACE(std::string(folder) + " is a " + tessix_test::hostileName(k));
            // Each round starts with an empty card. The folder is cleared through its real path,
            // and remove_all deletes a link itself without following it to the target.
            for (const auto& e : fs::directory_iterator(m_unit.file("dev/mmcblk0"))) fs::remove_all(e.path());
            ASSERT_TRUE(tessix_test::makeHostile(card(folder), k, m_data.path(), m_outside.path()));
            // If qzsocial led to the unit's data folder and were unpacked into, the member
            // "wpts/3" would replace the waypoint there. The other member is a proper tile name:
            // 4420 and 2684 in hex are 17440 and 9860.
            ASSERT_TRUE(crafted(card("qzs10001.zip"), {{"wpts/3", "overwritten"}, {"44202684.qzs", "t"}}));
            U_SOCIALDATAMNG_s32ScanSocialData();
            EXPECT_EQ(tessix_test::treeOf(m_data.path()), m_before);
            EXPECT_EQ(tessix_test::treeOf(m_outside.path()), m_outsideBefore);
        }
    }
}

TEST_F(HostileSharedTiles, ArchivesAreCheckedBeforeTheyAreUnpacked) {
    ASSERT_TRUE(haveProgram("/usr/bin/zip"));
    namespace fs = std::filesystem;
    // This link is the target of qzs40001.zip below, whose member "data/wpts/3" would reach the
    // unit's waypoint if it were unpacked straight into the card's root.
    ASSERT_EQ(symlink(m_data.path().c_str(), card("data").c_str()), 0);
    // Each archive tries another way out: a parent folder, an absolute name, a link followed by a
    // member beneath it, a folder named like a link on the card, and backslashes. The first also
    // holds a good tile, 44212684.qzs, which must not appear: an archive is refused as a whole.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> members;
    } archives[] = {
        {"qzs10001.zip", {{"../wpts/3", "overwritten"}, {"44212684.qzs", "t"}}},
        {"qzs20001.zip", {{"/wpts/3", "overwritten"}}},
        {"qzs30001.zip", {{"l", "->" + m_data.path()}, {"l/wpts/3", "overwritten"}}},
        {"qzs40001.zip", {{"data/wpts/3", "overwritten"}}},
        {"qzs50001.zip", {{"..\\wpts\\3", "overwritten"}}},
    };
    for (const auto& a : archives) ASSERT_TRUE(crafted(card(a.name), a.members)) << a.name;
    // Archives that are no regular files of the card.
    for (tessix_test::Hostile k : tessix_test::allHostile())
        ASSERT_TRUE(tessix_test::makeHostile(card("qzs6000" + std::to_string((int)k) + ".zip"), k,
                                             m_data.path(), m_outside.path()));
    ASSERT_TRUE(zipFiles(card("qzs90001.zip"), {m_tile}));
    ::testing::internal::CaptureStdout();
    // The log is switched on just for the scan, inside the capture, because the refusals are
    // checked by their text.
    opt_nolog = FALSE;
    EXPECT_EQ(U_SOCIALDATAMNG_s32ScanSocialData(), 1);
    opt_nolog = TRUE;
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Only the good archive's tile is in place; the refused archives are kept aside and named.
    std::vector<std::string> tiles;
    for (const std::string& n : names(card("qzsocial")))
        if (U_SOCIALDATAMNG_bIsTileName(n.c_str())) tiles.push_back(n);
    EXPECT_EQ(tiles, std::vector<std::string>{sharedTileName(17440, 9860)});
    // qzs40001.zip is not in this list: its member name is relative and holds no link, so its
    // names give no ground for refusal. The check on qzsocial/wpts below covers it.
    for (const char* n : {"qzs10001.zip", "qzs20001.zip", "qzs30001.zip", "qzs50001.zip"}) {
        EXPECT_TRUE(fs::exists(card(std::string("qzsocial/") + n + ".damaged"))) << n;
        EXPECT_NE(log.find(std::string(n) + " refused"), std::string::npos) << n << log;
    }
    for (const char* n : {"qzs60000.zip", "qzs60001.zip", "qzs60002.zip", "qzs60003.zip", "qzs60004.zip"})
        EXPECT_NE(log.find(std::string(n) + " refused"), std::string::npos) << n << log;
    // A member in a folder of the archive lands in the unpack folder, never through the card's link.
    EXPECT_FALSE(fs::exists(card("qzsocial/wpts")));
    // Nothing of the unpacking is left on the card.
    for (const auto& e : fs::directory_iterator(m_unit.file("dev/mmcblk0")))
        EXPECT_EQ(e.path().filename().string().rfind(".qzsunpack", 0), std::string::npos) << e.path();
}

// ---- Tile files and loading

class SharedTileFiles : public SharedTiles {
protected:
    void SetUp() override {
        SharedTiles::SetUp();
        std::filesystem::create_directories(base());
        // The corners of the test tile are kept because expected positions are worked out from
        // them; the south-east corner is the north-west corner of the tile one further in x and y.
        U_SOCIALDATAMNG_XY2LatLong(&m_latN, &m_lonW, 15, kX, kY);
        U_SOCIALDATAMNG_XY2LatLong(&m_latS, &m_lonE, 15, kX + 1, kY + 1);
    }
    void write(const SharedTileSpec& s, U32 x = kX, U32 y = kY) const {
        ASSERT_TRUE(writeBytes(base() + sharedTileName(x, y), sharedTileBytes(s)));
    }
    // Everything of the tile and a margin.
    Loaded loadTile(bool sl, S32 size = 1000, S32 from = 0) const {
        // The box is drawn in by a thousandth of the tile's height on each side. On the exact
        // edges it would touch the numbers of neighbouring tiles, and here the range has to be one
        // tile. Samples for this helper must therefore lie more than about 66 of the 65535 steps
        // from an edge.
        const double m = (m_latN - m_latS) / 100;
        return loadBox(m_latS + m / 10, m_latN - m / 10, m_lonW + m / 10, m_lonE - m / 10, sl, size, from);
    }
    // Takes the exact edges, for samples stored at or near position 0 or 65535, which loadTile
    // would leave out. Neighbouring tiles may fall into the range; where they have no file they
    // are passed over.
    Loaded loadAll(bool sl, S32 size = 1000, S32 from = 0) const {
        return loadBox(m_latS, m_latN, m_lonW, m_lonE, sl, size, from);
    }
    static constexpr U32 kX = 17440, kY = 9860;
    double m_latN, m_lonW, m_latS, m_lonE;
};

TEST_F(SharedTileFiles, SampleCornersAndDepths) {
    SharedTileSpec s;
    s.scale = 0.5f;
    // A sample is the position north of the south edge, the position east of the west edge, and
    // the raw depth. Positions 0 and 65535 are the edges themselves, and the depth is raw times
    // scale: 4 x 0.5 = 2.0.
    s.samples = {{0, 0, 4}, {65535, 65535, 6}, {32768, 0, 8}};
    write(s);
    // A load box of the tile's edges, which holds both corners.
    const Loaded l = loadBox(m_latS, m_latN, m_lonW, m_lonE, false);
    ASSERT_EQ(l.index, 3);
    EXPECT_NEAR(l.lat[0], m_latS, 1e-12);
    EXPECT_NEAR(l.lon[0], m_lonW, 1e-12);
    EXPECT_NEAR(l.lat[1], m_latN, 1e-12);
    EXPECT_NEAR(l.lon[1], m_lonE, 1e-12);
    EXPECT_FLOAT_EQ(l.dpt[0], 2.0f);
    EXPECT_FLOAT_EQ(l.dpt[2], 4.0f);
    // The fourth array is filled as well, with -1 for each of these samples.
    for (int i = 0; i < 3; i++) EXPECT_EQ(l.bt[i], -1.0f);
    // Boxes narrower than the step between stored positions: between two of them nothing, round one
    // of them that one alone.
    s.samples = {{30000, 30000, 4}, {30001, 30000, 4}, {30002, 30000, 4}};
    write(s);
    // The box is applied to single samples and not just to tiles. From 30000.25 to 30000.75 steps
    // there is no stored position; from 30000.75 to 30001.25 there is only 30001.
    const double step = (m_latN - m_latS) / 65535;
    EXPECT_EQ(loadBox(m_latS + step * 30000.25, m_latS + step * 30000.75, m_lonW, m_lonE, false).index, 0);
    EXPECT_EQ(loadBox(m_latS + step * 30000.75, m_latS + step * 30001.25, m_lonW, m_lonE, false).index, 1);
}

// The tests against 0.1 in double precision and against -1.0 in single precision; the deepest
// depth the store can hold; depths that are not numbers.
TEST_F(SharedTileFiles, SoundingOrShoreline) {
    // A sounding starts at 0.1, and 0.1f widened to double is just above that, so scale 0.1 with
    // raw 1 counts. Shoreline lies below it and above -1: 0, 0.05 and -0.5 qualify, while exactly
    // -1 is neither. At the deep end 409 is taken, but 0.0125 x 32767 = 409.6 is dropped, as are
    // NAN and infinity.
    const struct {
        float scale;
        S16 raw;
        bool sounding, shoreline;
    } cases[] = {
        {0.1f, 1, true, false},         {1.0f, 0, false, true},  {0.05f, 1, false, true},
        {1.0f, -1, false, false},       {0.5f, -1, false, true}, {1.0f, 409, true, false},
        {0.0125f, 32767, false, false}, {NAN, 1, false, false},  {INFINITY, 1, false, false},
        {1.0f, 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.raw);
        SharedTileSpec s;
        s.scale = c.scale;
        s.samples = {{30000, 30000, c.raw}};
        write(s);
        // The count adds up over loads, so it is cleared for each case. It is read after both
        // loads, which also shows that the sounding load adds nothing to it.
        SocialDataMng.nSLcnt = 0;
        EXPECT_EQ(loadTile(false).index, c.sounding ? 1 : 0);
        EXPECT_EQ(loadTile(true).index, c.shoreline ? 1 : 0);
        EXPECT_EQ(SocialDataMng.nSLcnt, c.shoreline ? 1 : 0);
    }
}

// Counts: the first chunk holds 196 samples, later ones 200; a count below the stored samples ends
// early; a negative count reads nothing; a tile longer than the 64,800 bytes read at once is read whole.
TEST_F(SharedTileFiles, CountsAndChunks) {
    // A count of -1 in this table yields every stored sample, unlike -5. The sizes 196 and 197 lie
    // on either side of the first chunk's end. At six bytes a sample, 11000 samples take 66000
    // bytes, more than one read of 64,800. The count 0x7FFFFFFF shows that the stored data also
    // limits the loop.
    const struct {
        size_t stored;
        S32 count;
        S32 taken;
    } cases[] = {{196, -1, 196}, {197, -1, 197}, {700, -1, 700},      {700, 250, 250},
                 {10, -5, 0},    {10, 0, 0},     {10, 0x7FFFFFFF, 10}, {11000, -1, 11000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.count);
        SharedTileSpec s;
        // The remainder keeps positions within 16 bits and inside the box: the largest are 1000 +
        // 50 x 1199 = 60950 and 2000 + 30 x 1199 = 37970.
        for (size_t i = 0; i < c.stored; i++)
            s.samples.push_back({(U16)(1000 + 50 * (i % 1200)), (U16)(2000 + 30 * (i % 1200)), 300});
        s.count = c.count;
        write(s);
        // The arrays must hold more than the largest case, 11000, or the result would show the
        // array limit and not the count.
        const Loaded l = loadTile(false, 12000);
        EXPECT_EQ(l.tiles, 0) << "a range of one tile: FALSE after it";
        ASSERT_EQ(l.index, c.taken);
        for (S32 i = 0; i < l.index; i++) {
            ASSERT_NEAR(l.lat[i], m_latS + (m_latN - m_latS) / 65535 * (1000 + 50 * (i % 1200)), 1e-12) << i;
        }
    }
}

// Tiles that cannot be read are passed over and the range moves on.
TEST_F(SharedTileFiles, UnreadableTilesArePassedOver) {
    SharedTileSpec good;
    good.samples = {{100, 100, 500}};
    // Each entry fails at another check: no header, a header cut short, a version other than 20, a
    // payload of a single 16-byte block, and a payload that is not a multiple of the cipher's
    // block size.
    const struct {
        const char* what;
        std::vector<U8> bytes;
    } cases[] = {
        {"empty", {}},
        {"version only", {20, 0, 0}},
        {"version 21",
         [] {
             SharedTileSpec s;
             s.version = 21;
             s.samples = {{1, 1, 500}};
             return sharedTileBytes(s);
         }()},
        {"payload of 16 bytes",
         [] {
             std::vector<U8> b = sharedTileBytes({});
             b.resize(8 + 16);
             return b;
         }()},
        {"not whole blocks",
         [] {
             SharedTileSpec s;
             s.samples = {{1, 1, 500}};
             s.extraPayload = 5;
             return sharedTileBytes(s);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(base() + sharedTileName(kX, kY), c.bytes));
        // A readable tile to the east, next in the range, shows that the loader goes on after the
        // bad one.
        write(good, kX + 1, kY);
        double n, w, s, e;
        U_SOCIALDATAMNG_XY2LatLong(&n, &w, 15, kX + 1, kY);
        U_SOCIALDATAMNG_XY2LatLong(&s, &e, 15, kX + 2, kY + 1);
        // About 66 steps of the 65535, so the good sample at position 100 is still inside the box.
        const double eps = (m_latN - m_latS) / 1000;
        const Loaded l = loadBox(m_latS + eps, m_latN - eps, m_lonW + eps, e - eps, false);
        // One TRUE for the unreadable tile, with the range moving on, then FALSE from the call
        // that reads the second and last tile.
        EXPECT_EQ(l.tiles, 1);
        ASSERT_EQ(l.index, 1) << "the next tile's sample";
        // Longitude beyond the second tile's west edge proves which of the two tiles the sample
        // came from.
        EXPECT_GT(l.lon[0], w);
    }
    // With the file gone altogether the outcome is the same. The box reaches half a tile further
    // east, which takes in the neighbour's sample near its west edge.
    std::filesystem::remove(base() + sharedTileName(kX, kY));
    EXPECT_EQ(loadBox(m_latS, m_latN, m_lonW, m_lonE + (m_lonE - m_lonW) / 2, false).index, 1) << "missing";
}

// Full arrays: nothing is appended; a tile fills the room left and stops there.
TEST_F(SharedTileFiles, FullArrays) {
    SharedTileSpec s;
    for (int i = 0; i < 450; i++) s.samples.push_back({(U16)(100 * i), 500, 300});
    write(s);
    // The limit is the array size, not a number of samples to add: starting at 10 of 10 adds
    // nothing, 7 of 10 adds three, and 7 of 1000 adds the whole tile, 7 + 450 = 457.
    EXPECT_EQ(loadAll(false, 10, 10).index, 10);
    EXPECT_EQ(loadAll(false, 10, 7).index, 10);
    EXPECT_EQ(loadAll(false, 1000, 7).index, 457);
}

// The payload as openssl enciphers it (AES-256-CBC, zero IV, no padding) is read as ours.
TEST_F(SharedTileFiles, PayloadEncipheredByOpenssl) {
    ASSERT_TRUE(haveProgram("/usr/bin/openssl"));
    SharedTileSpec s;
    for (int i = 0; i < 300; i++)
        s.samples.push_back({(U16)(200 * i), (U16)(65535 - 200 * i), (S16)(100 + i)});
    const std::vector<U8> plain = sharedPayload(s);
    U8 key[32];
    ASSERT_TRUE(U_SOCIALDATAMNG_bTileKey(key));
    char hex[65];
    // Each step writes two digits and a terminator that the next step overwrites, so 64 digits and
    // the final terminator fill the 65 characters exactly.
    for (int i = 0; i < 32; i++) snprintf(hex + 2 * i, 3, "%02x", key[i]);
    std::string out;
    ASSERT_EQ(runProgram({"/usr/bin/openssl", "enc", "-aes-256-cbc", "-nopad", "-K", hex, "-iv",
                          std::string(32, '0')},
                         std::string(plain.begin(), plain.end()), &out),
              0);
    const std::vector<U8> cipher(out.begin(), out.end());
    // The other tile tests rely on sharedEncipher; this comparison ties that helper to openssl, so
    // they do not merely test the loader against its own counterpart.
    EXPECT_EQ(cipher, sharedEncipher(plain));
    // The first eight bytes are a plain header with the version, 20, in byte 0; only the payload
    // behind them is enciphered.
    std::vector<U8> file(8 + cipher.size());
    file[0] = 20;
    file[4] = 7;
    std::copy(cipher.begin(), cipher.end(), file.begin() + 8);
    ASSERT_TRUE(writeBytes(base() + sharedTileName(kX, kY), file));
    // The first sample lies at position 0 north and 65535 east, right in a corner, so the box has
    // to include the edges.
    const Loaded l = loadAll(false);
    ASSERT_EQ(l.index, 300);
    for (int i = 0; i < 300; i += 37) EXPECT_FLOAT_EQ(l.dpt[(size_t)i], 0.01f * (float)(100 + i));
}

// The tile key is provisioned in the data folder: without it, or with a damaged one, no tile is read.
TEST_F(SharedTiles, TileKeyFromTheDataFolder) {
    std::filesystem::create_directories(base());
    const std::string file = m_dir.path() + "/" U_SOCIALDATAMNG_KEY_FILE;
    const std::string digits = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
    struct Case {
        const char* name;
        bool present;
        std::string text;
        // Colons and line ends between the digits are skipped, a different character spoils the
        // key, and there must be exactly 64 digits: one more or one less is refused, not cut or
        // padded.
        bool ok;
    } cases[] = {
        {"absent", false, "", false},
        {"64 digits", true, digits + "\n", true},
        {"grouped by colons and lines", true, digits.substr(0, 32) + ":\r\n" + digits.substr(32), true},
        {"63 digits", true, digits.substr(1), false},
        {"65 digits", true, digits + "0", false},
        {"a stray letter", true, "x" + digits, false},
        {"empty", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already put a key in place, and earlier cases leave theirs, so the file is
        // removed before each case.
        std::filesystem::remove(file);
        if (c.present) {
            ASSERT_TRUE(writeFile(file, c.text));
        }
        U8 key[32] = {};
        EXPECT_EQ(U_SOCIALDATAMNG_bTileKey(key) != FALSE, c.ok);
        EXPECT_EQ(U_SOCIALDATAMNG_bHasQZSocialData() != FALSE, c.ok);
        if (c.ok) {
            // The first and last byte show that the digits are taken in order, the high digit of
            // each pair first, and that separators shift nothing.
            EXPECT_EQ(key[0], 0x60);
            EXPECT_EQ(key[31], 0xf4);
        }
    }
    unsetenv("TESSIX_CWD");
    U8 key[32];
    EXPECT_FALSE(U_SOCIALDATAMNG_bTileKey(key));
    EXPECT_FALSE(U_SOCIALDATAMNG_bHasQZSocialData());
}

// The chaining of the loader against SP 800-38A F.2.6 (CBC-AES256 decryption), in chunks.
TEST(SharedTileCipher, Sp800_38aCbcAes256) {
    const U8 key[32] = {0x60, 0x3d, 0xeb, 0x10, 0x15, 0xca, 0x71, 0xbe, 0x2b, 0x73, 0xae,
                        0xf0, 0x85, 0x7d, 0x77, 0x81, 0x1f, 0x35, 0x2c, 0x07, 0x3b, 0x61,
                        0x08, 0xd7, 0x2d, 0x98, 0x10, 0xa3, 0x09, 0x14, 0xdf, 0xf4};
    const char* cipherHex =
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461"
        "b2eb05e2c39be9fcda6c19078c6a9d1b";
    const char* plainHex =
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710";
    // Turns pairs of hex digits into bytes; a single digit left at the end would be dropped.
    const auto bytes = [](const char* h) {
        std::vector<U8> b;
        for (; h[0] && h[1]; h += 2) b.push_back((U8)std::stoi(std::string(h, 2), nullptr, 16));
        return b;
    };
    std::vector<U8> buf = bytes(cipherHex);
    // The IV of the vector is 000102...0f.
    U8 chain[16], saved[16];
    // chain holds the block that is combined with the next deciphered one: the IV at first, later
    // the last cipher block of the chunk before. The caller keeps it between calls.
    for (int i = 0; i < 16; i++) chain[i] = (U8)i;
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int rounds = U_AES_nSetupDecrypt(rk, key, 256);
    ASSERT_EQ(rounds, 14);
    U_SOCIALDATAMNG_vDecipherCBC(rk, rounds, buf.data(), 32, chain, saved);
    // The four blocks are deciphered in place in two calls. The third block comes out right only
    // if the first call left the second cipher block in chain.
    U_SOCIALDATAMNG_vDecipherCBC(rk, rounds, buf.data() + 32, 32, chain, saved);
    EXPECT_EQ(buf, bytes(plainHex));
}

// Chunks of every size the reader meets, eight blocks at a time and single ones, against the block
// function applied block by block; bytes beyond the last whole block stay as they were.
TEST(SharedTileCipher, ChunksAsBlockByBlock) {
    U8 key[32];
    for (int i = 0; i < 32; i++) key[i] = (U8)(i * 37 + 11);
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int rounds = U_AES_nSetupDecrypt(rk, key, 256);
    // Lengths in bytes. 112, 128 and 144 are seven, eight and nine blocks, around the group of
    // eight; 1200 is 75 blocks, nine groups and three single ones. 40 ends in half a block and 8
    // holds no whole block at all. Such odd lengths stand last in their run, since a later chunk
    // would no longer start on a block boundary.
    const std::vector<std::vector<size_t>> runs = {{1200, 1200, 32}, {16}, {112, 128, 144},
                                                   {1200, 40},       {8},  {272, 1200, 1184}};
    for (const std::vector<size_t>& chunks : runs) {
        std::vector<U8> data;
        for (size_t n : chunks)
            for (size_t k = 0; k < n; k++) data.push_back((U8)(data.size() * 131 + 7));
        std::vector<U8> ours = data, plain = data;
        // The chaining state runs through all chunks of one run and starts afresh with the next
        // run.
        U8 chain[16] = {}, saved[16] = {}, refChain[16] = {}, refSaved[16] = {};
        size_t at = 0;
        for (size_t n : chunks) {
            U_SOCIALDATAMNG_vDecipherCBC(rk, rounds, ours.data() + at, n, chain, saved);
            for (size_t b = at; b + 16 <= at + n; b += 16) {
                // Deciphering in place overwrites the cipher block, yet the block after it needs
                // it, so it is copied first and becomes refChain once the current block is done.
                memcpy(refSaved, plain.data() + b, 16);
                U_AES_vDecrypt(rk, rounds, plain.data() + b, plain.data() + b);
                for (int k = 0; k < 16; k++) plain[b + (size_t)k] ^= refChain[k];
                memcpy(refChain, refSaved, 16);
            }
            at += n;
            SCOPED_TRACE(::testing::Message() << chunks.size() << " chunks, at " << at);
            // Whole buffers are compared after every chunk. Beyond the chunk, and in an incomplete
            // last block, both still hold the input, so a write too far shows at once.
            EXPECT_EQ(ours, plain);
            EXPECT_EQ(0, memcmp(chain, refChain, 16));
            // saved is compared as well: after a chunk it holds the last cipher block, and a chunk
            // without a whole block must leave it and chain unchanged.
            EXPECT_EQ(0, memcmp(saved, refSaved, 16));
        }
    }
}

}  // namespace
