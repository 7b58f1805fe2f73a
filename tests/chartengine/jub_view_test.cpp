// The view: frame transforms and corners, the level, date-line bounds, point conversions, tile
// transforms, the tile test and tile enumeration (also against shapely on random rotated views
// across the date line), grouping of frame tiles, and the values it refuses.
#include "chartengine/tiles/jub_view.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

#include "chart_test_util.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/run_program.h"

using namespace JubLib;
using chart_test::thrownText;

namespace {

const double kEC = WebMercator::ec;
const char* const kPython = "/usr/bin/python3";

JubMMPointF mm(double x, double y) {
    JubMMPointF p;
    p.x = x;
    p.y = y;
    return p;
}

std::vector<JubTileId> list(const JubTileIdVectorPtr& tiles) {
    return tiles ? *tiles : std::vector<JubTileId>();
}

std::string text(const std::vector<JubTileId>& tiles) {
    std::string s;
    for (const JubTileId& t : tiles) s += t.ToString().toStdString() + " ";
    return s;
}

TEST(JubView, LevelTwoViewAtTheCentre) {
    JubView view(256, 256, kEC / 1024, 0, mm(0, 0), 192);
    EXPECT_TRUE(view.isInitialized());
    EXPECT_EQ(view.MaxLevel(), 2);
    const JubPolygon& corners = view.RootCoverage();
    ASSERT_EQ(corners.count(), 5);
    const double want[5][2] = {
        {0.375, 0.375}, {0.625, 0.375}, {0.625, 0.625}, {0.375, 0.625}, {0.375, 0.375}};
    for (int i = 0; i < 5; i++) {
        EXPECT_NEAR(corners[i].x(), want[i][0], 1e-15) << i;
        EXPECT_NEAR(corners[i].y(), want[i][1], 1e-15) << i;
    }
    EXPECT_EQ(view.MinRootX(), 0);
    EXPECT_EQ(view.MaxRootX(), 0);
    EXPECT_FALSE(view.DateLineCrossEtoW());
    EXPECT_FALSE(view.DateLineCrossWtoE());
    EXPECT_EQ(view.CenterRoot(), QPointF(0.5, 0.5));
    EXPECT_EQ(text(list(view.GetNativeTiles(JubTileId::Root(), 2))),
              "(1, 1) [2] (2, 1) [2] (1, 2) [2] (2, 2) [2] ");
    // Level 1: the four tiles, each touching the centre.
    EXPECT_EQ(list(view.GetNativeTiles(JubTileId::Root(), 1)).size(), 4u);
    // Deeper than the view's level: nothing.
    EXPECT_TRUE(list(view.GetNativeTiles(JubTileId::Root(), 3)).empty());
    // Below a tile: only its own descendants.
    EXPECT_EQ(text(list(view.GetNativeTiles(JubTileId(1, 0, 1), 2))), "(2, 1) [2] ");
}

TEST(JubView, SetLevelGivesTheLevelBack) {
    JubView view(800, 480, 10, 0.3, mm(1e6, 2e6), 192);
    for (int level = 0; level <= 30; level++) {
        view.SetLevel(level);
        EXPECT_EQ(view.MaxLevel(), level);
        EXPECT_EQ(WebMercator::Level(view.GetMMPerPixel(), view.GetMinTileSize()), level);
        // The level's tiles are √2 × the minimum tile size across.
        EXPECT_NEAR(view.GetFrameTileSize(JubTileId(0, 0, level)).width(), 192 * M_SQRT2, 1e-3);
    }
    view.SetMinTileSize(256);
    EXPECT_EQ(view.MaxLevel(), WebMercator::Level(view.GetMMPerPixel(), 256));
}

TEST(JubView, RootBoundsAcrossTheDateLine) {
    const double half = WebMercator::halfEC;
    const struct {
        double cx;
        int width, minRoot, maxRoot;
        bool west, east;
    } cases[] = {
        {0, 256, 0, 0, false, false},
        {half - 100 * 1000.0, 256, 0, 2, false, true},  // 128 px of 1000 m reach past the east edge
        {-half + 100 * 1000.0, 256, -1, 0, true, false},
        {half - 128 * 1000.0, 256, 0, 0, false, false},  // east edge exactly on root x 1
        {0, 50000, -1, 2, true, true},                   // wider than the world
    };
    for (const auto& c : cases) {
        JubView view(c.width, 100, 1000, 0, mm(c.cx, 0), 192);
        EXPECT_EQ(view.MinRootX(), c.minRoot) << c.cx;
        EXPECT_EQ(view.MaxRootX(), c.maxRoot) << c.cx;
        EXPECT_EQ(view.DateLineCrossEtoW(), c.west) << c.cx;
        EXPECT_EQ(view.DateLineCrossWtoE(), c.east) << c.cx;
    }
}

TEST(JubView, TilesAcrossTheDateLine) {
    const int level = 6, n = 1 << level;
    const double mmpp = WebMercator::MercatorMetersPerPixel(level, 192);
    // Reaching east: main-world tiles first, then columns 2^level and above.
    JubView east(800, 480, mmpp, 0.4, mm(WebMercator::halfEC - 200 * mmpp, 1e6), 192);
    EXPECT_EQ(east.MaxRootX(), 2);
    std::vector<JubTileId> tiles = list(east.GetNativeTiles(JubTileId::Root(), level));
    ASSERT_FALSE(tiles.empty());
    size_t i = 0;
    while (i < tiles.size() && tiles[i].GetX() < n) EXPECT_GE(tiles[i++].GetX(), 0);
    EXPECT_GT(i, 0u);
    ASSERT_LT(i, tiles.size());
    for (; i < tiles.size(); i++) {
        EXPECT_GE(tiles[i].GetX(), n);
        EXPECT_LT(tiles[i].GetX(), 2 * n);
    }
    // Reaching west: the western copy's tiles, with negative columns, come last.
    JubView west(800, 480, mmpp, -0.4, mm(-WebMercator::halfEC + 200 * mmpp, -1e6), 192);
    EXPECT_EQ(west.MinRootX(), -1);
    tiles = list(west.GetNativeTiles(JubTileId::Root(), level));
    ASSERT_FALSE(tiles.empty());
    EXPECT_GE(tiles.front().GetX(), 0);
    EXPECT_LT(tiles.back().GetX(), 0);
    EXPECT_GE(tiles.back().GetX(), -n);
}

TEST(JubView, WorldScaleTilesAndTheirPlacesInTheCopies) {
    // At the root's level the roots themselves are the view's tiles: the frame would otherwise find
    // none to draw.
    JubView world(1024, 768, WebMercator::MercatorMetersPerPixel(0, 192), 0, mm(0, 0), 192);
    ASSERT_EQ(world.MaxLevel(), 0);
    EXPECT_EQ(text(list(world.GetNativeTiles(JubTileId::Root(), 0))), "(0, 0) [0] (-1, 0) [0] (1, 0) [0] ");
    // Wherever its id puts it, a tile is drawn in every copy of the world the frame shows it in: a
    // 1024 pixel frame shows the 272 pixel world five times over, and tiles of a 543 pixel world
    // in two or three.
    JubView one(1024, 768, WebMercator::MercatorMetersPerPixel(1, 192), 0, mm(0, 0), 192);
    JubView east(800, 480, WebMercator::MercatorMetersPerPixel(6, 192), 0, mm(WebMercator::halfEC - 1e5, 0),
                 192);
    const struct {
        JubView* view;
        JubTileId tile;
        const char* places;
    } cases[] = {
        {&world, JubTileId(0, 0, 0), "(-2, 0) [0] (-1, 0) [0] (0, 0) [0] (1, 0) [0] (2, 0) [0] "},
        {&world, JubTileId(3, 0, 0), "(-2, 0) [0] (-1, 0) [0] (0, 0) [0] (1, 0) [0] (2, 0) [0] "},
        {&one, JubTileId(-1, 1, 1), "(-1, 1) [1] (1, 1) [1] "},
        {&one, JubTileId(0, 0, 1), "(0, 0) [1] (2, 0) [1] "},
        // Near the date line only the copy the frame reaches; far from the frame the tile itself.
        {&east, JubTileId(0, 31, 6), "(64, 31) [6] "},
        {&east, JubTileId(63, 31, 6), "(63, 31) [6] "},
        {&east, JubTileId(20, 31, 6), "(20, 31) [6] "},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.view->Places(c.tile)), c.places) << text({c.tile});
}

TEST(JubView, LocationsLandOnTheSideOfTheDateLineTheFrameShows) {
    const double mmpp = 2000;
    const JubLocation centre(10, -179.0);
    // The narrow view does not reach across; the wide one reaches west.
    JubView narrow(100, 100, mmpp, 0, centre, 192);
    JubView wide(1000, 100, mmpp, 0, centre, 192);
    ASSERT_FALSE(narrow.DateLineCrossEtoW());
    ASSERT_TRUE(wide.DateLineCrossEtoW());
    const JubLocation east(10.5, 179.95);
    const JubPixelPointF n = narrow.LocationToPixel(east), w = wide.LocationToPixel(east);
    // Same offset from the centre pixel, less one world width.
    EXPECT_NEAR((w.x - 500) - (n.x - 50), -kEC / mmpp, 1e-6);
    EXPECT_NEAR(w.y, n.y, 1e-9);
    // A point just west of the centre in the wide view lies left of it.
    EXPECT_LT(w.x, 500);
    // And reaching east, a negative longitude is placed east.
    JubView wideEast(1000, 100, mmpp, 0, JubLocation(10, 179.0), 192);
    ASSERT_TRUE(wideEast.DateLineCrossWtoE());
    EXPECT_GT(wideEast.LocationToPixel(JubLocation(10, -179.95)).x, 500);
}

TEST(JubView, PixelAndMapConversionsAgree) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> lat(-80, 80), lon(-180, 180), rot(-7, 7), px(-100, 900);
    for (int k = 0; k < 50; k++) {
        const JubLocation centre(lat(rng), lon(rng));
        JubView view(800, 480, 37.5, rot(rng), centre, 192);
        // The frame centre pixel is the view centre in both conventions.
        const JubLocation c = view.PixelToLocation(JubPixelPointF{400, 240});
        EXPECT_NEAR(c.lat, centre.lat, 1e-9);
        EXPECT_NEAR(c.lon, centre.lon, 1e-9);
        const QPointF cr = view.CenterRoot();
        const JubPixelPointF rp = view.RootToPixel(JubRootPointF{cr.x(), cr.y()});
        EXPECT_NEAR(rp.x, 400, 0.2);  // the centre is held in float
        EXPECT_NEAR(rp.y, 240, 0.2);
        const JubPixelPointF mp = view.MMToPixel(view.GetCenterPoint());
        EXPECT_NEAR(mp.x, 400, 1e-6);
        EXPECT_NEAR(mp.y, 240, 1e-6);

        const JubMMPointF p =
            mm(view.GetCenterPoint().x + px(rng) * 30, view.GetCenterPoint().y - px(rng) * 30);
        const JubLocation l = view.PixelToLocation(view.MMToPixel(p));
        EXPECT_NEAR(l.lat, WebMercator::YToLat(p.y), 1e-9);
        EXPECT_NEAR(l.lon, WebMercator::XToLon(p.x), 1e-9);
        // Integer pixels convert as their double form.
        const JubLocation a = view.PixelToLocation(JubPixelPoint{12, 34});
        const JubLocation b = view.PixelToLocation(JubPixelPointF{12, 34});
        EXPECT_EQ(a.lat, b.lat);
        EXPECT_EQ(a.lon, b.lon);
        // The Mercator convention counts y upward, the root one downward: the same place.
        const JubPixelPointF up = view.LocationToPixel(l);
        const QPointF root(WebMercator::EastToRootTile(WebMercator::LonToX(l.lon, true)),
                           WebMercator::NorthToRootTile(WebMercator::LatToY(l.lat)));
        const JubPixelPointF down = view.RootToPixel(JubRootPointF{root.x(), root.y()});
        EXPECT_NEAR(up.x, down.x, 1e-6);
        EXPECT_NEAR(up.y, 480 - down.y, 1e-6);
    }
}

TEST(JubView, TileTransformsPlaceTheTileOnItsCorners) {
    for (double rotation : {0.0, 0.5, -2.0, M_PI}) {
        JubView view(800, 480, 150, rotation, mm(3e6, -2e6), 192);
        const TileIdPtr tile = TileIdPtr::create(JubTileId(4 * 133 + 1, 4 * 129 + 2, view.MaxLevel()));
        const QTransform t = view.QPainterTileToFrame(tile);
        const JubPixelPointF corners[4] = {view.TopLeftPixel(tile), view.TopRightPixel(tile),
                                           view.BottomLeftPixel(tile), view.BottomRightPixel(tile)};
        const QPointF unit[4] = {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)};
        const double s = view.GetFrameTileSize(*tile).width();
        for (int i = 0; i < 4; i++) {
            const QPointF p = t.map(unit[i]);
            // Float coefficients: a few thousandths of a pixel over a frame.
            EXPECT_NEAR(p.x(), corners[i].x, 2e-3 * (1 + std::fabs(corners[i].x) / 1000))
                << rotation << " " << i;
            EXPECT_NEAR(p.y(), corners[i].y, 2e-3 * (1 + std::fabs(corners[i].y) / 1000))
                << rotation << " " << i;
        }
        EXPECT_NEAR(s, std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y), 1e-3);
        // Points mapped in float: a few millionths off.
        EXPECT_NEAR(view.TileToFrameScaleFactor(*tile), 1 / s, 1e-5 / s);
        // TileToFrame turns the other way: equal at rotation 0, mirrored otherwise.
        const QTransform other = view.TileToFrame(*tile);
        EXPECT_EQ(other.map(QPointF(0, 0)), t.map(QPointF(0, 0)));
        if (rotation == 0.0) {
            EXPECT_EQ(other, t);
            EXPECT_EQ(view.TileToFrame(*tile, 512), t);
        } else {
            EXPECT_NEAR(other.m12(), -t.m12(), 1e-4);
            EXPECT_NEAR(other.m11(), t.m11(), 1e-4);
        }
    }
}

TEST(JubView, IncludesRejectsDeepAndFarTiles) {
    JubView view(800, 480, 150, 0.5, mm(3e6, -2e6), 192);
    const int level = view.MaxLevel();
    const QPointF c = view.CenterRoot();
    const JubTileId centre((int)(c.x() * (1 << level)), (int)(c.y() * (1 << level)), level);
    EXPECT_TRUE(view.Includes(centre));
    EXPECT_TRUE(view.Includes(centre.Parent()));
    EXPECT_TRUE(view.Includes(JubTileId::Root()));
    EXPECT_FALSE(view.Includes(centre.Child(0)));
    EXPECT_FALSE(view.Includes(JubTileId(centre.GetX() + 20, centre.GetY(), level)));
    EXPECT_FALSE(view.Includes(JubTileId(centre.GetX(), centre.GetY() - 20, level)));
    // The same tile in a world copy the frame does not reach.
    EXPECT_FALSE(view.Includes(JubTileId(centre.GetX() + (1 << level), centre.GetY(), level)));
    EXPECT_FALSE(view.Includes(JubTileId::Root(1)));
}

TEST(JubView, FrameInsideATileAndTileInsideTheFrame) {
    // The frame lies wholly inside the level-0 root and inside one level-3 tile: no tile corner
    // in the frame and no crossing outline, but the frame's corner in the tile.
    JubView small(10, 10, 1, 0.7, mm(kEC * 0.06, -kEC * 0.06), 192);
    EXPECT_TRUE(small.Includes(JubTileId(4, 4, 3)));
    EXPECT_FALSE(small.Includes(JubTileId(3, 4, 3)));
    // A large rotated frame holds whole tiles with no edge crossing theirs.
    JubView large(800, 800, 5000, 0.3, mm(0, 0), 192);
    const int n = 1 << 5;
    EXPECT_TRUE(large.Includes(JubTileId(n / 2, n / 2, 5)));
}

TEST(JubPolygon, PointInPolygon) {
    JubPolygon triangle;
    for (auto p : {JubVertex(0.0, 0.0), JubVertex(10.0, 0.0), JubVertex(0.0, 10.0)}) triangle.push_back(p);
    // Fewer than 4 points contain nothing, even unclosed.
    EXPECT_FALSE(triangle.containsPoint(JubVertex(1.0, 1.0), OddEvenFill));
    triangle.push_back(JubVertex(0.0, 0.0));
    EXPECT_TRUE(triangle.containsPoint(JubVertex(1.0, 1.0), OddEvenFill));
    EXPECT_EQ(triangle.count(), 4);
    try {
        triangle.containsPoint(JubVertex(1.0, 1.0), WindingFill);
        FAIL();
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Not supported!");
    }
    // A diamond: its vertices lie on rays through other points.
    JubPolygon diamond;
    for (auto p : {JubVertex(0.0, 5.0), JubVertex(5.0, 0.0), JubVertex(10.0, 5.0), JubVertex(5.0, 10.0),
                   JubVertex(0.0, 5.0)}) {
        diamond.push_back(p);
    }
    // A notch whose lowest vertex touches the ray at y 5 from above.
    JubPolygon notch;
    for (auto p : {JubVertex(0.0, 0.0), JubVertex(4.0, 0.0), JubVertex(5.0, 5.0), JubVertex(6.0, 0.0),
                   JubVertex(10.0, 0.0), JubVertex(10.0, 10.0), JubVertex(0.0, 10.0), JubVertex(0.0, 0.0)}) {
        notch.push_back(p);
    }
    const struct {
        const JubPolygon* polygon;
        double x, y;
        bool inside;
    } cases[] = {
        {&diamond, 5, 5, true},  {&diamond, 9, 5, true},   {&diamond, 11, 5, false},
        {&diamond, 0, 5, true},  {&diamond, 10, 5, true},  {&diamond, 5, 0, true},
        {&diamond, 1, 1, false}, {&diamond, -1, 5, false}, {&diamond, 2.5, 2.5, true},
        {&notch, 8, 5, true},    {&notch, 5, 6, true},     {&notch, 5, 4, false},
        {&notch, 5, 5, true},    {&notch, 2, 5, true},     {&notch, 5, 2, false},
        {&notch, 11, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.polygon->containsPoint(JubVertex(c.x, c.y), OddEvenFill), c.inside) << c.x << "," << c.y;
    }
}

TEST(JubLine, Intersections) {
    const struct {
        double a[4], b[4];
        IntersectType type;
        double x, y;
    } cases[] = {
        {{0, 0, 10, 0}, {5, -5, 5, 5}, BoundedIntersection, 5, 0},
        {{0, 0, 10, 0}, {0, 1, 10, 1}, NoIntersection, NAN, NAN},
        {{0, 0, 10, 0}, {10, 0, 20, 0}, NoIntersection, NAN, NAN},
        {{0, 0, 1, 0}, {5, -5, 5, 5}, UnboundedIntersection, NAN, NAN},
        {{0, 0, 10, 0}, {10, -5, 10, 5}, BoundedIntersection, 10, 0},
        {{0, 0, 10, 10}, {0, 10, 10, 0}, BoundedIntersection, 5, 5},
        {{0, 0, 10, 0}, {3, 1, 4, 2}, UnboundedIntersection, NAN, NAN},
        {{1, 1, 1, 1}, {0, 0, 2, 2}, NoIntersection, NAN, NAN},
    };
    for (const auto& c : cases) {
        JubVertex at(0.0, 0.0);
        const JubLine a(c.a[0], c.a[1], c.a[2], c.a[3]);
        EXPECT_EQ(a.intersect(JubLine(c.b[0], c.b[1], c.b[2], c.b[3]), at), c.type);
        if (c.type == BoundedIntersection) {
            EXPECT_DOUBLE_EQ(at.x(), c.x);
            EXPECT_DOUBLE_EQ(at.y(), c.y);
        } else {
            EXPECT_TRUE(std::isnan(at.x()) && std::isnan(at.y()));
        }
    }
}

TEST(JubView, DefaultViewIsNotInitialised) {
    JubView view;
    EXPECT_FALSE(view.isInitialized());
    EXPECT_TRUE(view.GetNativeTiles(JubTileId::Root(), 2).isNull());
    EXPECT_FALSE(view.Includes(JubTileId::Root()));
    view.SetFrameSize(256, 256);
    view.SetCenterPoint(0.0, 0.0);
    view.SetMMPerPixel(kEC / 1024);
    // The level waits for the minimum tile size.
    EXPECT_EQ(view.MaxLevel(), -1);
    EXPECT_TRUE(view.GetNativeTiles(JubTileId::Root(), 2).isNull());
    view.SetMinTileSize(192);
    EXPECT_TRUE(view.isInitialized());
    EXPECT_EQ(view.MaxLevel(), 2);
    EXPECT_EQ(list(view.GetNativeTiles(JubTileId::Root(), 2)).size(), 4u);
}

TEST(JubView, RefusesMeaninglessValues) {
    JubView view(800, 480, 250, 0.25, mm(1e6, 1e6), 192);
    const int level = view.MaxLevel();
    const JubPolygon before = view.RootCoverage();
    const auto unchanged = [&](const char* what) {
        EXPECT_EQ(view.GetMMPerPixel(), 250) << what;
        EXPECT_EQ(view.MaxLevel(), level) << what;
        EXPECT_EQ(view.GetRotation(), 0.25) << what;
        EXPECT_EQ(view.GetCenterPoint().x, 1e6) << what;
        EXPECT_EQ(view.GetMinTileSize(), 192) << what;
        for (int i = 0; i < 5; i++) EXPECT_EQ(view.RootCoverage()[i].x(), before[i].x()) << what;
    };
    // The smallest three would leave the frame's pixels at infinity (the tile sizes NaN).
    for (double mpp : {0.0, -1.0, (double)NAN, (double)INFINITY, -(double)INFINITY, 1e-310, 5e-324, 8e-301}) {
        view.SetMMPerPixel(mpp);
        unchanged("scale");
    }
    for (int l : {-1, 31, 1000, INT32_MIN}) {
        view.SetLevel(l);
        unchanged("level");
    }
    view.SetMinTileSize(0);
    view.SetMinTileSize(-192);
    unchanged("minimum tile size");
    view.SetRotation(NAN);
    view.Rotate(INFINITY);
    unchanged("rotation");
    view.SetCenterPoint(mm(NAN, 0));
    view.SetCenterPoint(JubLocation(NAN, 3));
    view.SetCenterPoint(mm(0, INFINITY));
    unchanged("centre");

    // A constructor given a meaningless scale takes the default one.
    JubView zero(800, 480, 0, 0, mm(0, 0), 192);
    EXPECT_EQ(zero.GetMMPerPixel(), JubView().GetMMPerPixel());
    EXPECT_EQ(zero.MaxLevel(), WebMercator::Level(zero.GetMMPerPixel(), 192));
    EXPECT_FALSE(list(zero.GetNativeTiles(JubTileId::Root(), zero.MaxLevel() + 1)).size() > 0);
    // A level that cannot be held is never reached through the scale either.
    JubView fine(800, 480, 1e-9, 0, mm(0, 0), 192);
    EXPECT_EQ(fine.MaxLevel(), 30);
    EXPECT_FALSE(list(fine.GetNativeTiles(JubTileId::Root(), 30)).empty());
    JubView finest(800, 480, 1e-300, 0, mm(0, 0), 192);
    EXPECT_EQ(finest.GetMMPerPixel(), 1e-300);
    EXPECT_FALSE(std::isnan(finest.GetFrameTileSize(JubTileId(0, 0, 30)).width()));
}

TEST(JubView, OperationsNotProvided) {
    JubView view(100, 100, 10, 0, mm(0, 0), 192);
    const std::vector<std::function<void()>> calls = {
        [&] {
            view.Translate(JubPixelPoint{1, 2});
        },
        [&] {
            view.Translate(JubPixelPointF{1, 2});
        },
        [&] {
            view.PinchStart(JubPixelPoint{1, 2}, JubPixelPoint{3, 4});
        },
        [&] { view.PixelCoverage(JubTileId::Root()); },
        [&] { view.RemapPoints(JubPixelPointF{}, JubPixelPointF{}, JubPixelPointF{}, JubPixelPointF{}); },
        [&] { view.PinchGesture(JubPixelPoint{}, JubLocation(), JubPixelPoint{}, JubLocation()); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE();
        } catch (const JubNotImplementedException& e) {
            EXPECT_STREQ(e.what(), "Not implemented yet!");
        }
    }
}

// A frame tile of some file: only its id and file matter to the grouping.
class FakeFrameTile : public JubFrameTileInterface {
public:
    FakeFrameTile(JubTileId id, JubFileWeakPtr file, int layer) : m_id(id), m_file(file), m_layer(layer) {}
    JubTileId getFrameTileId() override { return m_id; }
    TileIdPtr getFrameTileIdPtr() override { return TileIdPtr::create(m_id); }
    JubTileId getSourceTileId() override { return m_id; }
    TileIdPtr getSourceTileIdPtr() override { return TileIdPtr::create(m_id); }
    Int64 getOffset(int) override { return 0; }
    Int64 getOffset() override { return 0; }
    JubTilePtr getTile() override { return JubTilePtr(); }
    JubFileWeakPtr getFile() override { return m_file; }
    void setTile(JubTilePtr) override {}
    bool sourceTileLoaded() override { return false; }
    bool loadTile() override { return false; }
    bool isSubtile() override { return false; }
    bool isLeaf() override { return true; }
    JubCommonAncestorPtr getAncestor() override { return JubCommonAncestorPtr(); }
    void setAncestor(JubCommonAncestorPtr) override {}
    void removeAncestor() override {}
    int layer() override { return m_layer; }
    void setLayer(int layer) override { m_layer = layer; }
    float getDistanceSqr() override { return 0; }
    QString ToString() override { return m_id.ToString(); }

private:
    JubTileId m_id;
    JubFileWeakPtr m_file;
    int m_layer;
};

// Chart files are only compared by identity here: a shared pointer to a tag that is never used
// as a file.
QSharedPointer<JubFile> fileTag(int* tag) {
    return QSharedPointer<JubFile>(reinterpret_cast<JubFile*>(tag), [](JubFile*) {});
}

TEST(JubView, MapLayeredFrameTiles) {
    int tagA = 0, tagB = 0;
    const QSharedPointer<JubFile> fileA = fileTag(&tagA), fileB = fileTag(&tagB);
    using Layer = QMap<JubLayerTileId, QSharedPointer<JubFrameTileInterface>>;
    auto tile = [](Layer& layer, JubTileId id, const QSharedPointer<JubFile>& file, int index) {
        QSharedPointer<JubFrameTileInterface> t(new FakeFrameTile(id, file, index));
        layer.insert(JubLayerTileId(TileIdPtr::create(id), index), t);
        return t;
    };
    Layer a0, a1, b0;
    const auto a0x = tile(a0, JubTileId(1, 1, 2), fileA, 0);
    const auto a0y = tile(a0, JubTileId(2, 1, 2), fileA, 0);
    const auto a1x = tile(a1, JubTileId(1, 1, 2), fileA, 1);
    const auto a1z = tile(a1, JubTileId(-1, 2, 2), fileA, 1);  // column 3 of the western copy
    const auto b0x = tile(b0, JubTileId(1, 1, 2), fileB, 0);
    const auto b0z = tile(b0, JubTileId(3, 2, 2), fileB, 0);
    const auto b0w = tile(b0, JubTileId(0, 0, 2), fileB, 0);

    const auto grouped = JubView::MapLayeredFrameTiles({a0, a1, b0});
    ASSERT_EQ(grouped.size(), 4u);
    // Ordered by tile id; one file's layers in input order; another file's tile at that id left out.
    auto it = grouped.begin();
    EXPECT_EQ(it->first, JubTileId(0, 0, 2));
    EXPECT_EQ(it->second, std::vector<QSharedPointer<JubFrameTileInterface>>({b0w}));
    ++it;
    EXPECT_EQ(it->first, JubTileId(1, 1, 2));
    EXPECT_EQ(it->second, std::vector<QSharedPointer<JubFrameTileInterface>>({a0x, a1x}));
    EXPECT_GE(it->second.capacity(), 3u);
    ++it;
    EXPECT_EQ(it->first, JubTileId(2, 1, 2));
    EXPECT_EQ(it->second, std::vector<QSharedPointer<JubFrameTileInterface>>({a0y}));
    ++it;
    // The western copy's tile is the same tile for grouping; the first file to supply it wins.
    EXPECT_EQ(it->first, JubTileId(3, 2, 2));
    EXPECT_EQ(it->second, std::vector<QSharedPointer<JubFrameTileInterface>>({a1z}));

    // In the other order of files, file B owns the shared id.
    const auto swapped = JubView::MapLayeredFrameTiles({b0, a0, a1});
    EXPECT_EQ(swapped.at(JubTileId(1, 1, 2)), std::vector<QSharedPointer<JubFrameTileInterface>>({b0x}));
    EXPECT_EQ(swapped.at(JubTileId(3, 2, 2)), std::vector<QSharedPointer<JubFrameTileInterface>>({b0z}));
    EXPECT_TRUE(JubView::MapLayeredFrameTiles({}).empty());
}

// Morton order with the row's bit above the column's at each level: the quadrant order of a
// depth-first walk.
uint64_t morton(const JubTileId& t) {
    uint64_t code = 0;
    const int x = t.GetX(true);
    for (int b = t.GetLevel() - 1; b >= 0; b--) code = code * 4 + ((x >> b) & 1) + 2 * ((t.GetY() >> b) & 1);
    return code;
}

TEST(JubView, TilesMatchShapelyOnRandomViews) {
    ASSERT_TRUE(tessix_test::haveProgram(kPython));
    std::mt19937_64 rng(51);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Case {
        JubView view;
        int level;
        std::vector<JubTileId> native;
        std::set<std::tuple<int, int, int>> coarse;
    };
    std::vector<Case> cases;
    std::ostringstream in;
    in.precision(17);
    for (int k = 0; k < 120; k++) {
        const int level = 1 + (int)(unit(rng) * 11);
        const double mmpp = WebMercator::MercatorMetersPerPixel(level, 192) * (0.75 + 0.5 * unit(rng));
        // Centres near the date line on both sides for most views.
        const double lon = k % 4 == 0 ? unit(rng) * 360 - 180 : (k % 2 ? 1 : -1) * (180 - unit(rng) * 6);
        const double lat = unit(rng) * 160 - 80;
        const double rotation = k % 10 == 0 ? 0 : unit(rng) * 2 * M_PI;
        const int width = 100 + (int)(unit(rng) * 900), height = 100 + (int)(unit(rng) * 500);
        JubView view(width, height, mmpp, rotation, JubLocation(lat, lon), 192);
        cases.push_back({view, view.MaxLevel(), {}, {}});
        Case& c = cases.back();
        c.native = list(c.view.GetNativeTiles(JubTileId::Root(), c.level));
        // Every tile of two levels up around the frame's bounding box (beyond it none can meet it).
        const int coarse = std::max(0, c.level - 2), n = 1 << coarse;
        const JubPolygon& frame = c.view.RootCoverage();
        double x0 = frame[0].x(), x1 = x0, y0 = frame[0].y(), y1 = y0;
        for (int i = 1; i < 4; i++) {
            x0 = std::min(x0, frame[i].x());
            x1 = std::max(x1, frame[i].x());
            y0 = std::min(y0, frame[i].y());
            y1 = std::max(y1, frame[i].y());
        }
        for (int x = std::max(-n, (int)std::floor(x0 * n) - 2); x <= std::min(2 * n - 1, (int)(x1 * n) + 2);
             x++) {
            for (int y = std::max(0, (int)std::floor(y0 * n) - 2); y <= std::min(n - 1, (int)(y1 * n) + 2);
                 y++) {
                if (c.view.Includes(JubTileId(x, y, coarse))) c.coarse.insert({x, y, coarse});
            }
        }
        const JubPolygon& p = c.view.RootCoverage();
        in << c.level << " " << coarse << " " << c.view.DateLineCrossEtoW() << " "
           << c.view.DateLineCrossWtoE();
        for (int i = 0; i < 4; i++) in << " " << p[i].x() << " " << p[i].y();
        in << "\n";
    }
    // For each view: the tiles of its level and of two levels up whose squares meet the frame,
    // in the world copies the view reaches.
    const char* script =
        "import sys, math\n"
        "from shapely.geometry import Polygon, box\n"
        "from shapely.prepared import prep\n"
        "def tiles(frame, level, west, east):\n"
        "    n = 1 << level\n"
        "    x0, y0, x1, y1 = frame.bounds\n"
        "    meets = prep(frame).intersects\n"
        "    lo = max(math.floor(x0 * n) - 1, -n if west else 0)\n"
        "    hi = min(math.floor(x1 * n) + 1, 2 * n - 1 if east else n - 1)\n"
        "    out = []\n"
        "    for x in range(lo, hi + 1):\n"
        "        for y in range(max(0, math.floor(y0 * n) - 1), min(n - 1, math.floor(y1 * n) + 1) + 1):\n"
        "            if meets(box(x / n, y / n, (x + 1) / n, (y + 1) / n)):\n"
        "                out.append('%d,%d,%d' % (x, y, level))\n"
        "    return out\n"
        "for line in sys.stdin:\n"
        "    v = line.split()\n"
        "    level, coarse, west, east = int(v[0]), int(v[1]), v[2] == '1', v[3] == '1'\n"
        "    c = [float(t) for t in v[4:]]\n"
        "    frame = Polygon([(c[0], c[1]), (c[2], c[3]), (c[4], c[5]), (c[6], c[7])])\n"
        "    print(' '.join(tiles(frame, level, west, east)))\n"
        "    print(' '.join(tiles(frame, coarse, west, east)))\n";
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({kPython, "-c", script}, in.str(), &out), 0);
    std::istringstream lines(out);
    auto parse = [](const std::string& line) {
        std::set<std::tuple<int, int, int>> s;
        std::istringstream f(line);
        for (std::string t; f >> t;) {
            int x, y, l;
            sscanf(t.c_str(), "%d,%d,%d", &x, &y, &l);
            s.insert({x, y, l});
        }
        return s;
    };
    int views = 0, crossing = 0, rotated = 0;
    for (const Case& c : cases) {
        std::string nativeLine, coarseLine;
        ASSERT_TRUE(std::getline(lines, nativeLine));
        ASSERT_TRUE(std::getline(lines, coarseLine));
        std::set<std::tuple<int, int, int>> ours;
        for (const JubTileId& t : c.native) ours.insert({t.GetX(), t.GetY(), t.GetLevel()});
        EXPECT_EQ(ours.size(), c.native.size()) << "a tile listed twice";
        EXPECT_EQ(ours, parse(nativeLine)) << "view " << views;
        EXPECT_EQ(c.coarse, parse(coarseLine)) << "view " << views;
        // Main world first, then the western copy, then the eastern; depth first in quadrant
        // order within each.
        auto copy = [](const JubTileId& t) {
            return t.GetRoot().GetX() == 0 ? 0 : t.GetRoot().GetX() < 0 ? 1 : 2;
        };
        for (size_t i = 1; i < c.native.size(); i++) {
            const JubTileId &a = c.native[i - 1], &b = c.native[i];
            EXPECT_TRUE(copy(a) < copy(b) || (copy(a) == copy(b) && morton(a) < morton(b)))
                << "view " << views;
        }
        crossing += c.view.DateLineCrossEtoW() || c.view.DateLineCrossWtoE();
        rotated += std::fmod(c.view.GetRotation(), M_PI / 2) != 0;
        views++;
    }
    // The sample really crossed the date line both ways and was rotated.
    EXPECT_GT(crossing, 20);
    EXPECT_GT(rotated, 90);
}

}  // namespace
