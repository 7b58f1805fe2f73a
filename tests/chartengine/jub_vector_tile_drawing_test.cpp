// Vector tile drawing: the order of objects and passes as stand-in geometries see it, sub-tile
// transforms, z-order runs and the checks on target tiles.

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_themes.h"
#include "fixtures/chart_writer.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

DefinitionRecord definition(int32_t type, int32_t line, int8_t minLevel = -1, float zOrder = 0) {
    DefinitionRecord d;
    d.featureType = type;
    d.line = line;
    d.minLevel = minLevel;
    d.zOrder = zOrder;
    return d;
}

// An ENC line of a class its S-52 instructions draw, in the run of line definition 7.
DefinitionRecord encLine() {
    DefinitionRecord d = definition(11, 7);
    d.sourceId = 1;
    d.s52 = {{JubS52SymbologyCommand_Symbol, 1}};
    return d;
}

// Object i of a tile has the vertex (i, i), so that a geometry tells which object it is.
int objectOf(const JubGeometryInterface& g) {
    QPointF p;
    if (const auto* line = dynamic_cast<const JubLineGeometry*>(&g))
        p = line->chains().at(0).m_points.at(0);
    else if (const auto* area = dynamic_cast<const JubAreaGeometry*>(&g))
        p = area->rings().at(0).chains().at(0).m_points.at(0);
    else if (const auto* point = dynamic_cast<const JubPointGeometry*>(&g))
        p = point->points().at(0);
    return (int)std::lround(p.x() * 255 / 256);
}

struct Call {
    int object, pass;
    bool operator==(const Call& o) const { return object == o.object && pass == o.pass; }
};
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << "(" << c.object << ", " << c.pass << ")";
}

// Records every geometry drawing; pass 0 of the listed objects leaves work for pass 1.
struct Recorder {
    std::vector<Call> calls;
    std::vector<QTransform> transforms;
    std::vector<double> scales;
    std::vector<QRectF> clips;  // in device pixels
    explicit Recorder(std::set<int> needPass1 = {}) {
        JubSetGeometryRenderHook([this, needPass1](const JubGeometryInterface& g, QPainter& painter,
                                                   double scale, int pass) {
            const int o = objectOf(g);
            calls.push_back({o, pass});
            transforms.push_back(painter.transform());
            scales.push_back(scale);
            clips.push_back(painter.hasClipping() ? painter.transform().map(painter.clipPath()).boundingRect()
                                                  : QRectF());
            return !(pass == 0 && needPass1.count(o));
        });
    }
    ~Recorder() { JubSetGeometryRenderHook(nullptr); }
};

struct DrawTile {
    chart_test::OpenChart chart;
    JubRenderAssetsPtr assets{new JubRenderAssets};

    DrawTile(const std::vector<DefinitionRecord>& features, const std::string& ini = "") {
        ChartWriter w = tileFeatureChart(features);
        chart.open(w);
        if (!ini.empty()) {
            std::ofstream(chart.dir.file("jub.ini")) << "[JubLib]\n" << ini;
            chart.source->GetJubSettings()->load(chart_test::qpath(chart.dir.path()));
        }
        assets->m_viewOptions.reset(new JubViewOptions);
        assets->m_settings = chart.source->GetJubSettings();
    }
    QSharedPointer<JubVectorTile> load(const std::vector<std::tuple<int, uint8_t, uint8_t>>& objects) {
        return chart_test::indexedTile(chart, objects, assets);
    }
};

const uint8_t L = JubGeometryType_Line, A = JubGeometryType_Area, P = JubGeometryType_Point;

const std::vector<DefinitionRecord> kFeatures = {definition(0, -1), definition(0, 5), definition(0, 5),
                                                 definition(0, 7),  definition(3, 7), definition(0, 7, 12),
                                                 definition(7, 7),  encLine()};
const std::vector<std::tuple<int, uint8_t, uint8_t>> kObjects = {
    {0, L, 0}, {1, L, 0},  {2, A, 0}, {1, JubGeometryType_VirtualLine, 0},
    {3, L, 0}, {4, L, 0},  {5, L, 0}, {6, L, 0},
    {3, P, 0}, {3, L, 11}, {7, L, 0}};

TEST(VectorTileDrawing, ObjectsInStoredOrderWithRunsFinishedInTwoPasses) {
    const struct {
        const char* what;
        std::string ini;
        std::set<int> needPass1;
        int level;
        std::vector<Call> want;
    } cases[] = {
        // 0 belongs to no run; the run of 1 and 2 is finished when 4 starts another; 5 is a contour
        // its feature draws; 6 is below its level, 7 a hidden station, 8 a point, 9 below its hint,
        // 10 drawn by its S-52 instructions.
        {"casings", "", {1}, 10, {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {4, 0}, {5, 1}}},
        {"the last run finished",
         "",
         {1, 4},
         10,
         {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {4, 0}, {5, 1}, {4, 0}, {4, 1}}},
        {"deeper levels",
         "",
         {4},
         12,
         {{0, 0},
          {1, 0},
          {2, 0},
          {4, 0},
          {5, 1},
          {6, 0},
          {9, 0},
          {4, 0},
          {6, 0},
          {9, 0},
          {4, 1},
          {6, 1},
          {9, 1}}},
        {"lake vectors off", "render_xqvector=false\n", {1, 4}, 10, {}},
        // 10, an ENC line switched off, and 5, drawn by its feature, stay out of the last run's passes.
        {"ENC features off",
         "render_enc=false\n",
         {4},
         10,
         {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 1}, {4, 0}, {4, 1}}},
        {"no run ever started", "", {0}, 10, {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 1}}},
    };
    for (const auto& c : cases) {
        DrawTile d(kFeatures, c.ini);
        d.assets->m_viewOptions->disableTideStations();
        const auto tile = d.load(kObjects);
        Recorder r(c.needPass1);
        QImage image(16, 16, QImage::Format_RGB16);
        QPainter painter(&image);
        tile->Render(painter, c.level, 1.0 / 16, false, true, false, QTransform());
        EXPECT_EQ(r.calls, c.want) << c.what;
    }
}

TEST(VectorTileDrawing, DeeperTargetsAndZOrderRuns) {
    DrawTile d({definition(0, 5, -1, 0.1f), definition(0, 6, -1, 2.5f)});
    const auto tile = d.load({{0, L, 0}, {0, A, 0}, {1, L, 0}});
    QImage image(16, 16, QImage::Format_RGB16);
    QPainter painter(&image);

    const JubTileId target(13, 21, 6);  // two levels below (3, 5, 4)
    const QTransform sub = tile->getSubTileTransform(QTransform(), target);
    // Unit squares: the target's lies at (1, 1) to (2, 2) of the source's four times enlarged.
    EXPECT_EQ(sub.map(QPointF(0.25, 0.5)), QPointF(0, 1));
    EXPECT_EQ(sub.map(QPointF(0.5, 0.5)), QPointF(1, 1));
    {
        Recorder r;
        tile->Render(painter, 1.0, target, false, true, false, QTransform());
        ASSERT_EQ(r.calls.size(), 3u);
        // Geometries draw in tile units, 256 across the source's unit square.
        EXPECT_EQ(r.transforms[0], QTransform::fromScale(1.0 / 256, 1.0 / 256) * sub)
            << r.transforms[0].dx() << " " << r.transforms[0].m11();
        EXPECT_EQ(r.scales[0], 0.25);
        EXPECT_EQ(painter.transform(), QTransform());
    }
    for (const JubTileId& outside : {JubTileId(1, 2, 3), JubTileId(16, 20, 6), JubTileId(4, 5, 4)}) {
        try {
            tile->Render(painter, 1.0, outside, false, true, false, QTransform());
            ADD_FAILURE() << "drawn into " << outside.ToString().toStdString();
        } catch (const JubException& e) {
            EXPECT_STREQ(e.what(), "Target tile is not a child of this tile!");
        }
    }

    const struct {
        double zOrder;
        bool direct;
        QTransform tileTransform;
        std::vector<Call> want;
        QTransform painterTransform;
        QRectF clip;
    } runs[] = {
        {0.1, false, QTransform(), {{0, 0}, {1, 0}}, QTransform(), QRectF()},
        {2.5, false, QTransform(), {{2, 0}}, QTransform(), QRectF()},
        {0.2, false, QTransform(), {}, QTransform(), QRectF()},
        {2.5, false, QTransform(2, 0, 0, 2, 10, 20), {{2, 0}}, QTransform(2, 0, 0, 2, 2570, 5140), QRectF()},
        {2.5,
         true,
         QTransform(2, 0, 0, 2, 10, 20),
         {{2, 0}},
         QTransform::fromScale(1.0 / 256, 1.0 / 256) * QTransform(2, 0, 0, 2, 10, 20),
         QRectF(0, 0, 1, 1)},
    };
    for (const auto& run : runs) {
        Recorder r;
        tile->RenderZOrder(painter, 1.0, run.zOrder, JubTileId(3, 5, 4), run.direct, run.tileTransform);
        EXPECT_EQ(r.calls, run.want) << run.zOrder;
        if (!r.calls.empty()) {
            EXPECT_EQ(r.transforms[0], run.painterTransform) << run.zOrder;
            EXPECT_EQ(r.clips[0], run.clip) << run.zOrder;
        }
        EXPECT_EQ(painter.transform(), QTransform());
        EXPECT_FALSE(painter.hasClipping());
    }
}

TEST(VectorTileDrawing, PreRenderPreparesTheFeaturesReachedAndZOrderQueries) {
    DefinitionRecord enc = definition(12, -1, -1, 3.5f);
    enc.sourceId = 42;
    enc.s52 = {{JubS52SymbologyCommand_AreaColor, 1}};
    DefinitionRecord deeper = enc;
    deeper.zOrder = 1.25f;
    DrawTile d({enc, deeper});
    const auto tile = d.load({{0, A, 0}, {1, A, 6}});
    tile->PreRender(JubTileId(3, 5, 4), 1.0);
    EXPECT_TRUE(tile->objects()[0].feature()->s52Symbology());
    EXPECT_FALSE(tile->objects()[1].feature()->s52Symbology());  // below its level at the target
    tile->PreRender(JubTileId(13, 21, 6), 1.0);
    EXPECT_TRUE(tile->objects()[1].feature()->s52Symbology());

    tile->AddEncRenderItem(JubRenderItem(), {});
    tile->AddEncRenderItem(JubRenderItem(), {});
    EXPECT_EQ(tile->GetEncRenderItems()->size(), 2);

    // Runs answer the lowest z-order above; the objects' own walk answers the first one above.
    EXPECT_EQ(tile->GetNextObjectZOrder(-100), 3.5);
    EXPECT_EQ(tile->GetNextObjectZOrder(3.5), 3.5);
    EXPECT_EQ(tile->JubBaseVectorTile::GetNextObjectZOrder(-100), 3.5);
    EXPECT_EQ(tile->JubBaseVectorTile::GetNextObjectZOrder(3.5), 3.5);
    EXPECT_EQ(tile->JubBaseVectorTile::GetNextObjectZOrder(1), 3.5);
    tile->SetZOrder(0.1);
    EXPECT_EQ(tile->GetZOrder(), (qreal)0.1f);
}

TEST(VectorTileDrawing, S52PointsOutsideADeeperTargetPrepareNothingForIt) {
    DefinitionRecord light = definition(10, -1);
    light.sourceId = 75;  // LIGHTS
    light.s52 = {{JubS52SymbologyCommand_ConditionalSymbology, 1}};
    const struct {
        JubTileId target;
        bool prepared;
    } cases[] = {{JubTileId(7, 11, 5), false}, {JubTileId(6, 10, 5), true}, {JubTileId(3, 5, 4), true}};
    for (const auto& c : cases) {
        DrawTile d({light});
        // At the tile's top-left corner: on the closed edge of the first child.
        const auto tile = d.load({{0, P, 0}});
        tile->PreRender(c.target, 1.0);
        EXPECT_EQ(!tile->objects()[0].feature()->s52Symbology().isNull(), c.prepared) << c.target.GetX();
    }
}

// An object of a painted tile: its feature, geometry type and vertices (0 to 255 across the tile).
struct Shape {
    int feature;
    uint8_t type;
    std::vector<std::pair<uint8_t, uint8_t>> points;
};

// The squares of entries {feature, geometry type}: object i from (24i, 24i) on, 100 units across,
// so that each lies partly over the ones before it.
std::vector<Shape> squares(const std::vector<std::pair<int, uint8_t>>& objects) {
    std::vector<Shape> shapes;
    for (size_t i = 0; i < objects.size(); i++) {
        const uint8_t a = (uint8_t)(24 * i), b = (uint8_t)(24 * i + 100);
        shapes.push_back({objects[i].first, objects[i].second, {{a, a}, {b, a}, {b, b}, {a, b}, {a, a}}});
    }
    return shapes;
}

// A tile (3, 5, 4) of a chart whose areas 0 to 2 fill red, green and blue and whose line 0 is
// three pixels of yellow, with one object per shape, each with a chain and a ring of its own.
struct PaintedTile {
    chart_test::OpenChart chart;
    JubRenderAssetsPtr assets;
    QSharedPointer<JubVectorTile> tile;

    PaintedTile(const std::vector<DefinitionRecord>& definitions,
                const std::vector<std::pair<int, uint8_t>>& objects)
        : PaintedTile(definitions, squares(objects)) {}
    PaintedTile(const std::vector<DefinitionRecord>& definitions, const std::vector<Shape>& shapes) {
        ChartWriter w = tileFeatureChart(definitions);
        const std::vector<uint8_t> yellowLine =
            lineDefinition(-1, 4, 3, -1, 0, 0xFFFF, 0, 0xFFFF, 0, -1, 0xFFFFFFFF, 0xFFFFFFFF);
        w.setChain(ChainField::Presentation,
                   w.chain({dataBlock(768, colorTablePayload(0, {0xFF000000, 0xFFD02020, 0xFF20A020,
                                                                 0xFF2020D0, 0xFFE0E000})),
                            dataBlock(772, definitionBlock({yellowLine}, 40)),
                            dataBlock(773, definitionBlock({areaDefinition(-1, 1, -1), areaDefinition(-1, 2, -1),
                                                            areaDefinition(-1, 3, -1)},
                                                           12))}));
        chart.open(w);
        assets.reset(new JubRenderAssets(chart.file->GetPresentation(), chart.source->GetJubSettings()));
        assets->m_viewOptions.reset(new JubViewOptions);
        VectorTile t;
        t.vertexEncoding = JubVertexEncoding_U8;
        int32_t vertex = 0;
        for (size_t i = 0; i < shapes.size(); i++) {
            for (const auto& [x, y] : shapes[i].points) {
                t.vertices.push_back(x);
                t.vertices.push_back(y);
            }
            t.chains.push_back(chainPointer((uint16_t)shapes[i].points.size(), vertex));
            t.rings.push_back(ringRecord(1, (int32_t)i));
            t.objects.push_back(vectorObject(shapes[i].feature, (int32_t)i, 1, 0, shapes[i].type));
            vertex += (int32_t)shapes[i].points.size();
        }
        const JubBlockPtr block(
            new JubBlock(chart_test::qbytes(vectorTilePayload(t)), JubBlockId_VectorTile, JubBlockFlags_None, 0));
        tile = JubVectorTile::Create(JubTileId(3, 5, 4), 0, block, chart.file.toWeakRef(), assets, 0, true,
                                     JubTileOptions_None);
    }
    QImage draw(bool antialiased = false) const {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.scale(64, 64);
        tile->Render(painter, 10, 0.25, false, true, false, QTransform());
        return image;
    }
};

DefinitionRecord drawing(int32_t area, int32_t line, int8_t minLevel = -1) {
    DefinitionRecord d = definition(0, line, minLevel);
    d.area = area;
    return d;
}

// Areas of one feature drawn one after another are filled with the brush and pen the first one's
// drawing set, without asking the feature again: the picture is the one of the same objects each
// with a feature of its own (the same definition copied), which the tile asks one by one.
TEST(VectorTileDrawing, AreasOfOneFeatureInARowLookAsEachDrawnByItself) {
    // 0 and 1 fill red and green, 2 is a yellow line, 3 a blue area outlined in yellow, 4 a blue
    // area below the level drawn.
    const std::vector<DefinitionRecord> kinds = {drawing(0, -1), drawing(1, -1), drawing(-1, 0), drawing(2, 0),
                                                 drawing(2, -1, 12)};
    const struct {
        const char* what;
        std::vector<std::pair<int, uint8_t>> objects;
    } cases[] = {
        {"one run", {{0, A}, {0, A}, {0, A}}},
        {"runs of two features", {{0, A}, {0, A}, {1, A}, {1, A}, {0, A}, {0, A}}},
        {"a line between", {{0, A}, {2, L}, {0, A}, {0, A}}},
        {"an outlined area between", {{0, A}, {3, A}, {0, A}, {3, A}, {3, A}, {0, A}}},
        {"a line of the filling feature between", {{0, A}, {0, L}, {0, A}}},
        {"objects below the level between", {{0, A}, {4, A}, {0, A}, {1, A}, {4, A}, {1, A}}},
        {"a point between", {{1, A}, {1, P}, {1, A}}},
    };
    for (const auto& c : cases) {
        const PaintedTile shared(kinds, c.objects);
        std::vector<DefinitionRecord> own;
        std::vector<std::pair<int, uint8_t>> alone;
        for (const auto& [kind, type] : c.objects) {
            alone.push_back({(int)own.size(), type});
            own.push_back(kinds[(size_t)kind]);
        }
        const PaintedTile each(own, alone);
        ASSERT_EQ(shared.tile->objects().size(), c.objects.size()) << c.what;
        ASSERT_EQ(each.tile->objects().size(), c.objects.size()) << c.what;
        // Shared, the objects of a kind really share their feature.
        for (size_t i = 0; i < c.objects.size(); i++)
            for (size_t j = 0; j < i; j++)
                EXPECT_EQ(shared.tile->objects()[i].feature() == shared.tile->objects()[j].feature(),
                          c.objects[i].first == c.objects[j].first)
                    << c.what;
        const QImage picture = shared.draw();
        EXPECT_EQ(picture, each.draw()) << c.what;
        // Drawn at all: the first square's colour shows.
        const QRgb first = c.objects[0].first == 0 ? qRgb(0xD0, 0x20, 0x20) : qRgb(0x20, 0xA0, 0x20);
        bool shows = false;
        for (int y = 0; y < picture.height() && !shows; y++)
            for (int x = 0; x < picture.width() && !shows; x++) shows = picture.pixel(x, y) == first;
        EXPECT_TRUE(shows)
            << c.what;
    }
}

// Rectangles filled one after another reach the raster engine together: the picture is the one
// of each area filled by itself in the tile's order, whatever brushes, shapes and objects left
// undrawn lie between, and however many rectangles there are.
TEST(VectorTileDrawing, RectangleRunsLookAsEachAreaFilledByItself) {
    // 0 fills red, 1 green, 2 red as a feature of its own, 3 blue below the level drawn.
    const std::vector<DefinitionRecord> kinds = {drawing(0, -1), drawing(1, -1), drawing(0, -1),
                                                 drawing(2, -1, 12)};
    const QRgb colours[] = {0xFFD02020, 0xFF20A020, 0xFFD02020};
    using Points = std::vector<std::pair<uint8_t, uint8_t>>;
    // Clockwise on the screen from the top left, closed: what the engine takes for a rectangle.
    const auto box = [](int x, int y, int w, int h) {
        const uint8_t l = (uint8_t)x, t = (uint8_t)y, r = (uint8_t)(x + w), b = (uint8_t)(y + h);
        return Points{{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    };
    const auto open = [&](int x, int y, int w, int h) {
        Points p = box(x, y, w, h);
        p.pop_back();
        return p;
    };
    const auto backwards = [&](int x, int y, int w, int h) {
        Points p = box(x, y, w, h);
        std::reverse(p.begin(), p.end());
        return p;
    };
    std::vector<Shape> many;
    for (int i = 0; i < 300; i++) {
        const int feature = i % 7 == 0 ? 1 : (i % 11 == 0 ? 2 : 0);
        many.push_back({feature, A, box(i * 13 % 240, i * 29 % 240, 3 + i % 9, 2 + i % 7)});
    }
    const struct {
        const char* what;
        std::vector<Shape> shapes;
    } cases[] = {
        {"one brush",
         {{0, A, box(10, 10, 100, 100)}, {0, A, box(40, 30, 100, 120)}, {0, A, box(60, 90, 150, 100)}}},
        {"brushes changing",
         {{0, A, box(10, 10, 100, 100)},
          {1, A, box(40, 30, 100, 120)},
          {0, A, box(60, 90, 150, 100)},
          {2, A, box(20, 120, 100, 100)},
          {1, A, box(100, 20, 120, 200)}}},
        {"other shapes between",
         {{0, A, box(10, 10, 100, 100)},
          {0, A, {{30, 30}, {200, 60}, {60, 220}, {30, 30}}},
          {1, A, box(40, 30, 100, 120)},
          {1, A, backwards(60, 90, 150, 100)},
          {0, A, open(20, 120, 100, 100)},
          {1, A, box(100, 20, 120, 200)}}},
        {"objects undrawn between",
         {{0, A, box(10, 10, 100, 100)},
          {3, A, box(40, 30, 100, 120)},
          {1, A, box(60, 90, 150, 100)},
          {0, P, {{50, 50}}},
          {0, A, box(20, 120, 100, 100)}}},
        {"more than one call takes", many},
    };
    for (const bool antialiased : {false, true})
        for (const auto& c : cases) {
            const PaintedTile painted(kinds, c.shapes);
            ASSERT_EQ(painted.tile->objects().size(), c.shapes.size()) << c.what;
            const QImage background = PaintedTile(kinds, std::vector<Shape>{}).draw(antialiased);
            QImage expected = background;
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing, antialiased);
                painter.scale(64, 64);
                painter.scale(1 / 256.0, 1 / 256.0);
                painter.setPen(Qt::NoPen);
                for (const Shape& shape : c.shapes) {
                    if (shape.type != A || shape.feature > 2) continue;
                    painter.setBrush(QColor::fromRgba(colours[shape.feature]));
                    // As the tile decodes its vertices.
                    QPolygonF area;
                    for (const auto& [x, y] : shape.points)
                        area << QPointF((float)x * (256.0f / 255.0f), (float)y * (256.0f / 255.0f));
                    painter.drawPolygon(area, Qt::OddEvenFill);
                }
            }
            EXPECT_NE(expected, background) << c.what;
            EXPECT_EQ(painted.draw(antialiased), expected) << c.what << (antialiased ? ", antialiased" : "");
        }
}

// A feature that says it leaves its objects to the tile draws nothing when asked to and says so;
// the kinds that draw their own objects do: the tile asks only those.
TEST(VectorTileDrawing, FeaturesThatLeaveTheirObjectsToTheTileDrawNothing) {
    std::vector<DefinitionRecord> kinds;
    std::vector<std::pair<int, uint8_t>> objects;
    for (int32_t type = -1; type <= JubFeatureTypes_TarnmarkLand; type++) {
        DefinitionRecord d = drawing(0, 0);
        d.featureType = type;
        objects.push_back({(int)kinds.size(), A});
        kinds.push_back(d);
    }
    DefinitionRecord enc = encLine();
    enc.area = 0;
    objects.push_back({(int)kinds.size(), A});
    kinds.push_back(enc);
    const PaintedTile d(kinds, objects);
    ASSERT_FALSE(d.tile->objects().empty());
    for (const JubVectorObject& o : d.tile->objects()) {
        const JubFeature& f = *o.feature();
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage blank = image;
        QPainter painter(&image);
        painter.scale(0.25, 0.25);
        const bool drew = f.Render(painter, 0.25, d.assets, o, {}, {});
        painter.end();
        if (f.hasEnc()) {
            EXPECT_TRUE(f.drawsOwnObjects()) << f.featureType();
            continue;
        }
        EXPECT_EQ(drew, f.drawsOwnObjects()) << f.featureType();
        if (!f.drawsOwnObjects()) EXPECT_EQ(image, blank) << f.featureType();
    }
}

}  // namespace
