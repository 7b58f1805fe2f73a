// Object selection in vector tiles: by level, geometry and feature type lists, by geometry type and
// S-57 class, and the refinement of a found object's location through a query filter.

#include <algorithm>

#include "chartengine/query/jub_object_filter.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// Builds one small chart of nine feature definitions, places eleven objects of them in a vector
// tile and checks which objects the tile hands back. SelectionTile owns the open chart and makes
// tiles from object lists, and which() reduces an answer to GeometryIndex values, which here equal
// positions in kObjects. The selection tests compare those lists directly, order included. The
// refinement test swaps the real measuring for ScriptedFilter, so that only the tile's own choices
// are tested: whom it measures, and which answer it keeps.
DefinitionRecord definition(int32_t type, uint16_t objl = 0xFFFF, bool s52 = false, int8_t minLevel = -1) {
    DefinitionRecord d;
    d.featureType = type;
    d.sourceId = objl;
    d.minLevel = minLevel;
    // A single instruction is enough to make the feature one with S-52 drawing; without it the
    // class in sourceId is stored but not matched by a selection.
    if (s52) d.s52 = {{JubS52SymbologyCommand_Symbol, 1}};
    return d;
}

struct SelectionTile {
    chart_test::OpenChart chart;
    // The position in this list is the feature index that kObjects refers to, so inserting a
    // definition in the middle shifts the expected results. Entries 5 and 6 differ only in their
    // S-52 instruction, and entry 8 appears from level 12 on.
    ChartWriter w = tileFeatureChart({definition(0), definition(1), definition(3), definition(18),
                                      definition(7), definition(11, 30, true), definition(11, 30),
                                      definition(12, 42, true), definition(0, 0xFFFF, false, 12)});
    SelectionTile() { chart.open(w); }

    // Each tuple is feature index, geometry type and the object's own lowest level, where 0 sets
    // no limit. It can be called repeatedly on the same chart, as the area check does.
    QSharedPointer<JubVectorTile> load(const std::vector<std::tuple<int, uint8_t, uint8_t>>& objects) {
        return chart_test::indexedTile(chart, objects, {});
    }
};

std::vector<int> which(const std::vector<JubVectorObject>& objects) {
    std::vector<int> out;
    for (const JubVectorObject& o : objects) out.push_back(o.record().GeometryIndex);
    return out;
}

const uint8_t P = JubGeometryType_Point, L = JubGeometryType_Line, A = JubGeometryType_Area;

// Objects 2 and 7 share feature 2 as a point and a line. Objects 0, 9 and 10 share feature 0,
// which the refinement test relies on. Object 9 is held back until level 11 by its own entry,
// object 8 until level 12 by its feature.
const std::vector<std::tuple<int, uint8_t, uint8_t>> kObjects = {{0, P, 0},
                                                                 {1, P, 0},
                                                                 {2, P, 0},
                                                                 {3, P, 0},
                                                                 {4, P, 0},
                                                                 {5, L, 0},
                                                                 {6, L, 0},
                                                                 {2, L, 0},
                                                                 {8, P, 0},
                                                                 {0, P, 11},
                                                                 {0, JubGeometryType_VirtualLine, 0}};

TEST(VectorTileSelection, ByLevelGeometryAndFeatureTypeLists) {
    SelectionTile s;
    const auto tile = s.load(kObjects);
    // An empty list places no restriction, and filled lists must both match. Answers keep the
    // tile's order, not the list's: types {7, 18} give 3 before 4, although object 3 has type 18
    // and object 4 type 7.
    const struct {
        int level;
        std::vector<byte> geometries;
        std::vector<Int32> types;
        std::vector<int> want;
    } cases[] = {
        {10, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 10}},
        {12, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {11, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}},
        {10, {L}, {}, {5, 6, 7}},
        {10, {JubGeometryType_VirtualLine}, {}, {10}},
        {10, {P}, {7, 18}, {3, 4}},
        {10, {}, {3}, {2, 7}},
        {10, {A}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(which(tile->SelectObjects(c.level, c.geometries, c.types)), c.want) << "level " << c.level;
}

TEST(VectorTileSelection, ByGeometryTypeAndClass) {
    SelectionTile s;
    const auto tile = s.load(kObjects);
    // The class 0xFFFF matches whatever class a feature has. Of the visible points, 2 and 3 are
    // missing because their feature types are 3 and 18.
    EXPECT_EQ(which(tile->SelectObjects(10, P, (JubEncObjl)0xFFFF)), std::vector<int>({0, 1, 4}));
    EXPECT_EQ(which(tile->SelectObjects(12, P, (JubEncObjl)0xFFFF)), std::vector<int>({0, 1, 4, 8, 9}));
    EXPECT_EQ(which(tile->SelectObjects(10, L, (JubEncObjl)0xFFFF)), std::vector<int>({5, 6, 7}));
    // Only features with S-52 instructions carry a class to match.
    EXPECT_EQ(which(tile->SelectObjects(10, L, (JubEncObjl)30)), std::vector<int>({5}));
    // Feature 7 has class 42 and an S-52 instruction, but no object of this tile uses it.
    EXPECT_EQ(which(tile->SelectObjects(10, L, (JubEncObjl)42)), std::vector<int>());
    // Areas are not selected this way: an empty answer without one, an exception with one.
    EXPECT_TRUE(tile->SelectObjects(10, A, (JubEncObjl)0xFFFF).empty());
    const auto areas = s.load({{7, A, 0}});
    // The area's class is 42, so asking for 30 finds no match and the exception is not reached.
    EXPECT_TRUE(areas->SelectObjects(10, A, (JubEncObjl)30).empty());
    try {
        areas->SelectObjects(10, A, (JubEncObjl)0xFFFF);
        // Without this line the test would pass silently if no exception came.
        ADD_FAILURE() << "areas selected";
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Not implemented yet!");
    }
}

// A filter that answers each measurement as told, moving the closest point and indexes on.
class ScriptedFilter : public JubObjectFilterInterface {
public:
    explicit ScriptedFilter(std::vector<bool> answers) : m_answers(std::move(answers)) {}
    std::vector<JubVectorObject> SelectObjects(QSharedPointer<JubVectorTile>, int) override { return {}; }
    // The call number selects the scripted answer and is also written into the results, so the
    // test can tell which call the tile kept. For call 2 the point is (0.22, 0.33) and the indexes
    // are 2, 12 and 22.
    bool FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF, JubVectorObject& object,
                            QPointF& closestRoot, double& closestSqr, int& vertexIndex, int& chainIndex,
                            int& ringIndex) override {
        measured.push_back(object.record().GeometryIndex);
        tiles.push_back(*tileId);
        const size_t call = measured.size() - 1;
        // Calls beyond the script count as no improvement, and the output arguments stay
        // untouched, so an empty script means that nothing is ever closer.
        if (call >= m_answers.size() || !m_answers[call]) return false;
        // Halving keeps each positive answer closer than the one before it.
        closestSqr /= 2;
        closestRoot = QPointF(0.2 + call / 100.0, 0.33);
        vertexIndex = (int)call;
        chainIndex = 10 + (int)call;
        ringIndex = 20 + (int)call;
        return true;
    }
    void FilterObjects(QSharedPointer<JubFile>, std::vector<JubVectorObject>&, int,
                       QSharedPointer<JubContext>, QSharedPointer<JubRenderAssets>) override {}

    std::vector<int> measured;
    std::vector<JubTileId> tiles;

private:
    std::vector<bool> m_answers;
};

TEST(VectorTileSelection, RefineObjectLocationKeepsTheLastImprovement) {
    SelectionTile s;
    const auto tile = s.load(kObjects);  // tile (3, 5) at level 4: x 0.1875 .. 0.25, y 0.3125 .. 0.375
    const struct {
        const char* what;
        QPointF location;
        // One answer per measured object, in the order 0, 9, 10. With {true, false, true} object 0
        // improves first, 9 does not, and 10 improves again and is kept.
        std::vector<bool> answers;
        bool found;
        // Only objects sharing the feature of the given object are measured, itself included.
        // Outside the tile the list is empty: the filter is not asked, even with a script that
        // would say true. Both corners count as inside.
        std::vector<int> measured;
        int object;  // GeometryIndex of the answer; 0, the object given, when none
        QPointF refined;
        int vertex, chain, ring;
    } cases[] = {
        {"the later improvement wins",
         {0.2, 0.33},
         {true, false, true},
         true,
         {0, 9, 10},
         10,
         {0.22, 0.33},
         2,
         12,
         22},
        {"one improvement", {0.2, 0.33}, {false, true, false}, true, {0, 9, 10}, 9, {0.21, 0.33}, 1, 11, 21},
        {"on the corner", {0.25, 0.375}, {true}, true, {0, 9, 10}, 0, {0.2, 0.33}, 0, 10, 20},
        {"on the other corner", {0.1875, 0.3125}, {true}, true, {0, 9, 10}, 0, {0.2, 0.33}, 0, 10, 20},
        {"no improvement", {0.2, 0.33}, {}, false, {0, 9, 10}, 0, {0.2, 0.33}, -1, -1, -1},
        {"outside the tile", {0.2501, 0.33}, {true}, false, {}, 0, {0.2501, 0.33}, -1, -1, -1},
        {"above the tile", {0.2, 0.3124}, {true}, false, {}, 0, {0.2, 0.3124}, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const QSharedPointer<ScriptedFilter> filter(new ScriptedFilter(c.answers));
        // The call overwrites object, location and indexes, so each case needs fresh copies, and a
        // fresh filter because its record of calls grows.
        JubVectorObject object = tile->objects()[0];
        QPointF location = c.location;
        int vertex = -1, chain = -1, ring = -1;
        EXPECT_EQ(tile->RefineObjectLocation(object, location, filter, vertex, chain, ring), c.found)
            << c.what;
        EXPECT_EQ(filter->measured, c.measured) << c.what;
        for (const JubTileId& id : filter->tiles) EXPECT_EQ(id, JubTileId(3, 5, 4)) << c.what;
        EXPECT_EQ(object.record().GeometryIndex, c.object) << c.what;
        // The tolerance absorbs rounding, as 0.2 + 1 / 100.0 need not equal the literal 0.21 bit
        // for bit.
        EXPECT_NEAR(location.x(), c.refined.x(), 1e-12) << c.what;
        EXPECT_NEAR(location.y(), c.refined.y(), 1e-12) << c.what;
        EXPECT_EQ(std::make_tuple(vertex, chain, ring), std::make_tuple(c.vertex, c.chain, c.ring)) << c.what;
    }
}

}  // namespace
