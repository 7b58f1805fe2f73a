// Vector objects: chain walks with their padding and offset records, damaged indexes, and the
// visibility of objects and features; which S-52 object a feature prepares and what draws it.

#include "chartengine/tiles/jub_vector_object.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <fstream>
#include <map>
#include <memory>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "feature_test_util.h"
#include "fixtures/chart_features.h"
#include "fixtures/test_runtime.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

using Rec = std::vector<uint8_t>;

// The record is copied as raw bytes, so it must hold at least sizeof(ChainStruct) of them; a
// shorter one would be read past its end. This lets padding, offset and pointer records, and even
// one of an unknown type, sit in the same array, since the type is part of the copied bytes. The
// cast to void* tells the compiler that overwriting the struct bytewise is intended.
ChainStruct chainOf(const Rec& bytes) {
    ChainStruct c;
    memcpy(static_cast<void*>(&c), bytes.data(), sizeof c);
    return c;
}

// Objects built straight from their tables, as a tile of that encoding builds them.
struct Tables {
    // Read by header() at each make, so set it before building an object. It decides the full
    // scale that offset records are measured against: 255 for the 8-bit encodings, 65535 for the
    // 16-bit ones.
    byte encoding = JubVertexEncoding_U8;
    std::vector<ChainStruct> chains;
    std::vector<RingStruct> rings;
    std::vector<QPointF> vertices;

    // Wraps the vertices in a new table per call, so two objects made this way share no vertex
    // block; the tests of sharing use the overloads below. The optional file is the one whose
    // settings can replace offset records.
    JubVectorObject make(uint8_t type, int32_t first, uint16_t count,
                         QSharedPointer<JubFile> file = {}) const {
        return make(type, first, count, JubVertexTable(vertices), file);
    }
    // Over a vertex table of the caller's, as every object of a tile is built over the tile's.
    JubVectorObject make(uint8_t type, int32_t first, uint16_t count, const JubVertexTable& table,
                         QSharedPointer<JubFile> file = {}) const {
        // The header is computed from the present sizes of rings and chains, so both vectors may
        // be changed between two makes. The ring and chain pointers carry no length, which leaves
        // the header as the only source for the bounds of those tables.
        return JubVectorObject({}, record(type, first, count), header(), rings.data(), chains.data(), table, {},
                               file, false);
    }
    // Into a tile's geometries, as a tile loads its objects.
    JubVectorObject make(uint8_t type, int32_t first, uint16_t count, const JubTileGeometriesPtr& into) const {
        return JubVectorObject({}, record(type, first, count), header(), rings.data(), chains.data(), *into,
                               {}, JubVectorObject::ChainDefaults());
    }
    // Lays the tables end to end, so that the distance between neighbouring offsets gives a
    // table's size. With 2 rings of 8 bytes and 3 chains of 12 bytes, the chains start at 40 + 16
    // = 56 and the vertices at 56 + 36 = 92. The object table gets no bytes because the object
    // record is passed separately.
    VectorTileHeaderStruct header() const {
        VectorTileHeaderStruct h;
        h.m_vertexEncoding = encoding;
        h.m_objectTableOffset = 40;
        h.m_ringTableOffset = 40;
        h.m_chainTableOffset = h.m_ringTableOffset + (Int32)(rings.size() * sizeof(RingStruct));
        h.m_vertexTableOffset = h.m_chainTableOffset + (Int32)(chains.size() * sizeof(ChainStruct));
        // The vertices take no room in the header either: they reach the object through the
        // JubVertexTable argument, so a run is bounded by that table and not by these offsets.
        h.m_textHintTableOffset = h.m_soundingTablesOffset = h.m_featureTableOffset = h.m_vertexTableOffset;
        return h;
    }
    // What first and count mean depends on the type. A line starts at a chain record and counts
    // pointer records, an area starts at a ring and counts rings, and a point object starts at a
    // vertex and counts vertices.
    static VectorObjectStruct record(uint8_t type, int32_t first, uint16_t count) {
        VectorObjectStruct o;
        o.FeatureId = 0;
        o.GeometryIndex = first;
        o.Count = count;
        o.GeometryType = type;
        return o;
    }
};

// Vertex i is (i, 2i), so a point found in a result names the index it came from: (2, 4) can only
// be vertex 2.
std::vector<QPointF> someVertices(int n) {
    std::vector<QPointF> v;
    for (int i = 0; i < n; i++) v.push_back(QPointF(i, 2 * i));
    return v;
}

// The cast is unchecked, so the object must hold a line geometry. The result is a reference into
// that geometry and is valid only while something keeps the geometry alive.
const std::vector<JubChain>& lineChains(const JubVectorObject& o) {
    return static_cast<const JubLineGeometry&>(*o.geometry()).chains();
}

// Extensions and offset are expected in units of 1/256 of what the record helpers take: a padding
// of 1.5 at the start reads back as 384. A flags value left out means the chain must carry no
// flags.
struct ChainExpect {
    int points;
    qreal start, end, offset;
    byte flags = 0;
};

// A template, so that the chains of a line and those of a ring can be checked alike whatever
// container holds them; it needs only size() and indexing.
template <typename Chains>
void expectChains(const Chains& chains, const std::vector<ChainExpect>& want,
                  const char* what) {
    // A wrong count returns from this helper before any chain is indexed, but the calling test
    // carries on. Callers that go on to index the chains themselves get no protection from it.
    ASSERT_EQ(chains.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); i++) {
        const JubChain& c = chains[i];
        EXPECT_EQ(c.m_points.size(), want[i].points) << what << " chain " << i;
        EXPECT_FLOAT_EQ(c.m_startExtension, want[i].start) << what << " chain " << i;
        EXPECT_FLOAT_EQ(c.m_endExtension, want[i].end) << what << " chain " << i;
        EXPECT_FLOAT_EQ(c.m_startOffset, want[i].offset) << what << " chain " << i;
        EXPECT_EQ(c.m_flags, want[i].flags) << what << " chain " << i;
    }
}

// Each case is a record array, the number of pointers to walk and the chains that must result.
// Padding and offset records are held back until the next pointer takes them, and after that they
// are spent. The same records are then walked as a ring, which must give the same chains.
TEST(VectorObject, ChainWalksApplyModifiersToTheNextPointerOnly) {
    struct Case {
        const char* what;
        byte encoding;
        std::vector<Rec> chains;
        // Counts pointer records, not table entries: the first case walks four records to collect
        // its count of 2.
        uint16_t count;
        std::vector<ChainExpect> want;
    };
    // An offset is its share of the encoding's full range times 256. In 8 bits, 255 gives 255 /
    // 255 * 256 = 256 and 51 gives 51.2; a quarter of 65535 in 16 bits gives 64, and so does 2^30
    // in 32 bits. In the one-point case the modifiers are used up by the short chain and do not
    // pass on to the two-point chain after it. The last case holds a pointer to vertex 99 that
    // would be refused if the walk reached it.
    const Case cases[] = {
        {"padding, offset, pointer, pointer",
         JubVertexEncoding_U8,
         {chainPadding(1.5f, 2.5f), chainOffset(255.0f), chainPointer(2, 0), chainPointer(3, 2, 1)},
         2,
         {{2, 384, 640, 256}, {3, 0, 0, 0, 1}}},
        {"offset before padding",
         JubVertexEncoding_Delta8,
         {chainOffset(51.0f), chainPadding(0.5f, 0.25f), chainPointer(2, 0, 2)},
         1,
         {{2, 128, 64, 51.2, 2}}},
        {"a one-point chain drops its modifiers",
         JubVertexEncoding_U8,
         {chainPadding(1, 1), chainOffset(255.0f), chainPointer(1, 4), chainPointer(2, 0)},
         2,
         {{1, 0, 0, 0}, {2, 0, 0, 0}}},
        {"U16 and Delta16 offsets",
         JubVertexEncoding_Delta16,
         {chainOffset(65535.0f / 4), chainPointer(2, 0)},
         1,
         {{2, 0, 0, 64}}},
        {"U32 offsets",
         JubVertexEncoding_U32,
         {chainOffset(1073741824.0f), chainPointer(2, 0)},
         1,
         {{2, 0, 0, 64}}},
        {"other record types are passed over",
         JubVertexEncoding_U8,
         {chainPadding(1, 1), Rec{0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}, chainPointer(2, 0)},
         1,
         {{2, 256, 256, 0}}},
        {"a walk stops at its count",
         JubVertexEncoding_U8,
         {chainPointer(2, 0), chainPointer(9, 99)},
         1,
         {{2, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Tables t;
        t.encoding = c.encoding;
        for (const Rec& r : c.chains) t.chains.push_back(chainOf(r));
        t.vertices = someVertices(8);
        // The line starts at record 0 even where that is a modifier, since the chain index may
        // name a padding or offset record and the walk looks for the pointers from there.
        const JubVectorObject o = t.make(JubGeometryType_Line, 0, c.count);
        ASSERT_EQ(o.geometry()->Type(), JubGeometryType_Line) << c.what;
        expectChains(lineChains(o), c.want, c.what);
        // The ring of an area walks its chains alike, of one chain or more, built alone or into a
        // tile's geometries.
        t.rings = {{(int32_t)c.count, 0}};
        // Room for exactly one area, which is the one built into these geometries below.
        JubTileGeometries::Counts room;
        room.count(JubGeometryType_Area);
        const auto geometries = JubTileGeometries::create(JubVertexTable(t.vertices), room);
        // Finds the first pointer record, whose vertex the first chain must start at; in the
        // one-point case this is vertex 4, at (4, 8). The loop has no bound, so every case needs
        // at least one pointer among its records.
        const ChainStruct* pointer = &t.chains.front();
        while (pointer->VertexPointer.Type != JubChainType_Pointer) pointer++;
        // The two areas differ only in where they are built: one over a table of its own, the
        // other inside the shared geometries.
        for (const JubVectorObject& area :
             {t.make(JubGeometryType_Area, 0, 1), t.make(JubGeometryType_Area, 0, 1, geometries)}) {
            const auto& rings = static_cast<const JubAreaGeometry&>(*area.geometry()).rings();
            ASSERT_EQ(rings.size(), 1u) << c.what;
            expectChains(rings.front().chains(), c.want, c.what);
            EXPECT_EQ(rings.front().chains().front().first(),
                      t.vertices[(size_t)pointer->VertexPointer.VertexIndex])
                << c.what;
        }
    }
}

// A tile's objects keep views of their runs in the tile's one vertex table: a run read is the
// table's points in place, a point written is written into a copy of that run alone, and a run
// outlives the table and grows as any vector does, in the block once nothing else holds it.
TEST(VectorObject, ObjectsShareTheTilesVerticesAndWriteOnlyTheirOwnCopies) {
    // The first two runs overlap on purpose: chain 0 covers vertices 0 to 3 and chain 1 covers 2
    // to 5, so a write that leaked out of one would show in the other.
    Tables t;
    t.chains = {chainOf(chainPointer(4, 0)), chainOf(chainPointer(4, 2)), chainOf(chainPointer(2, 6))};
    t.vertices = someVertices(8);
    // Held by pointer so that the test can destroy the table partway through while the objects
    // live on.
    std::unique_ptr<JubVertexTable> table(new JubVertexTable(t.vertices));
    const JubVectorObject first = t.make(JubGeometryType_Line, 0, 1, *table);
    const JubVectorObject second = t.make(JubGeometryType_Line, 1, 1, *table);
    const JubVectorObject point = t.make(JubGeometryType_Point, 5, 2, *table);
    const QVector<QPointF>& a = lineChains(first).front().m_points;
    const QVector<QPointF>& b = lineChains(second).front().m_points;
    // Comparing addresses shows that nothing was copied. constData() is used because it never
    // detaches, whereas the non-const access of a QVector may make a copy and change the address
    // being tested.
    EXPECT_EQ(a.constData(), table->data());
    EXPECT_EQ(b.constData(), table->data() + 2);
    EXPECT_EQ(a, QVector<QPointF>(t.vertices.begin(), t.vertices.begin() + 4));
    EXPECT_EQ(b, QVector<QPointF>(t.vertices.begin() + 2, t.vertices.begin() + 6));
    EXPECT_EQ(point.points(), QVector<QPointF>({QPointF(5, 10), QPointF(6, 12)}));

    QVector<QPointF> written = a;
    // Element 2 of the first run is vertex 2, which is also element 0 of the second run. The
    // checks below look for the old value (2, 4) in both runs and in the table itself.
    written[2] = QPointF(-1, -1);
    written.append(QPointF(-2, -2));
    EXPECT_EQ(written.size(), 5);
    EXPECT_NE(written.constData(), table->data());
    EXPECT_EQ(a[2], QPointF(2, 4));
    EXPECT_EQ(b[0], QPointF(2, 4));
    EXPECT_EQ(table->data()[2], QPointF(2, 4));

    // Takes vertices 6 and 7, the last two of the block, while the objects above still hold it.
    // Growing this run in place would put the appended point past the block's end and the
    // prepended one over vertex 5, which is the last point of b; hence the repeated checks of a
    // and b.
    QVector<QPointF> alone = table->run(6, 2);
    table.reset();
    EXPECT_EQ(b, QVector<QPointF>(t.vertices.begin() + 2, t.vertices.begin() + 6));
    alone.append(QPointF(9, 9));
    alone.prepend(QPointF(8, 8));
    EXPECT_EQ(alone, QVector<QPointF>({QPointF(8, 8), QPointF(6, 12), QPointF(7, 14), QPointF(9, 9)}));
    EXPECT_EQ(b, QVector<QPointF>(t.vertices.begin() + 2, t.vertices.begin() + 6));
    EXPECT_EQ(a, QVector<QPointF>(t.vertices.begin(), t.vertices.begin() + 4));
    // A run of no points from a table of no vertices is valid and must not be refused.
    EXPECT_TRUE(JubVertexTable(0).run(0, 0).isEmpty());

    // Declared outside the scope of its table, so that after the closing brace this run is the
    // sole holder of the block. It starts as (3, 6), (4, 8); the two insertions and the write to
    // element 1 then give the four points expected. Only the values are checked here, not where
    // they are stored.
    QVector<QPointF> last;
    {
        const JubVertexTable own(t.vertices);
        last = own.run(3, 2);
    }
    last.append(QPointF(9, 9));
    last.prepend(QPointF(8, 8));
    last[1] = QPointF(7, 7);
    EXPECT_EQ(last, QVector<QPointF>({QPointF(8, 8), QPointF(7, 7), QPointF(4, 8), QPointF(9, 9)}));
}

// A tile's objects build their geometries into the tile's geometries: chains and points are
// uncounted views of the one block, which lives while any geometry of the tile is held, whether
// the tile, its other objects and its geometries are gone; a kind without room left builds a
// geometry of its own that holds the block itself.
TEST(VectorObject, TileGeometriesKeepTheirVerticesWhileAnyGeometryIsHeld) {
    // Chain 1 covers vertices 4 to 6 and chain 2 covers 6 and 7. The rings each walk one chain,
    // starting at chain 1 and chain 2, which gives the point lists named ring and last below.
    Tables t;
    t.chains = {chainOf(chainPointer(4, 0)), chainOf(chainPointer(3, 4)), chainOf(chainPointer(2, 6))};
    t.rings = {{1, 1}, {1, 2}};
    t.vertices = someVertices(8);
    const QVector<QPointF> line(t.vertices.begin(), t.vertices.begin() + 4);
    const QVector<QPointF> ring(t.vertices.begin() + 4, t.vertices.begin() + 7);
    const QVector<QPointF> last(t.vertices.begin() + 6, t.vertices.end());
    // Each pass of the loop builds the whole set again and keeps a different geometry, because the
    // block must survive through whichever one is left.
    const struct {
        const char* what;
        int held;  // the object whose geometry outlives the tile
    } cases[] = {{"a line", 0}, {"an area", 1}, {"points", 2}, {"an area beyond the room", 3}};
    for (const auto& c : cases) {
        JubGeometryPtr held;
        {
            JubTileGeometries::Counts room;
            // Counts one line, one area and one point object. The second area built below finds no
            // room left, which is the overflow case.
            for (const byte type : {JubGeometryType_Line, JubGeometryType_Area, JubGeometryType_Point})
                room.count(type);
            const auto geometries = JubTileGeometries::create(JubVertexTable(t.vertices), room);
            // The order of the pushes matters: the held values in the cases above are indexes into
            // this vector.
            std::vector<JubVectorObject> objects;
            objects.push_back(t.make(JubGeometryType_Line, 0, 1, geometries));
            objects.push_back(t.make(JubGeometryType_Area, 0, 1, geometries));
            objects.push_back(t.make(JubGeometryType_Point, 6, 2, geometries));
            objects.push_back(t.make(JubGeometryType_Area, 1, 1, geometries));
            // The start of the shared block. The first three objects must point into it at the
            // vertex their record names: 0 for the line, 4 for the area and 6 for the points. The
            // area beyond the room is checked by its points alone, after the scope ends.
            const QPointF* block = geometries->vertices().data();
            EXPECT_EQ(lineChains(objects[0]).front().m_points.constData(), block) << c.what;
            const auto& area = static_cast<const JubAreaGeometry&>(*objects[1].geometry());
            EXPECT_EQ(area.rings().front().chains().front().m_points.constData(), block + 4) << c.what;
            EXPECT_EQ(objects[2].points().constData(), block + 6) << c.what;
            // Copies the shared pointer out. At the end of this scope the objects and the tile
            // geometries are released, and this pointer alone must keep the vertices readable.
            held = objects[(size_t)c.held].geometryPtr();
        }
        ASSERT_TRUE(held) << c.what;
        if (c.held == 0) {
            const JubChain& chain = static_cast<const JubLineGeometry&>(*held).chains().front();
            EXPECT_EQ(chain.m_points, line) << c.what;
            // The stored points are a view that does not count its holders, so a copy of it has to
            // move to memory of its own at the first write. Otherwise the write would change the
            // geometry's own points.
            QVector<QPointF> written = chain.m_points;
            written[0] = QPointF(-1, -1);
            EXPECT_NE(written.constData(), chain.m_points.constData()) << c.what;
            EXPECT_EQ(chain.m_points, line) << c.what;
        } else if (c.held == 2) {
            EXPECT_EQ(static_cast<const JubPointGeometry&>(*held).points(), last) << c.what;
        } else {
            const auto& area = static_cast<const JubAreaGeometry&>(*held);
            // Only the two areas reach this branch. Object 1 walks chain 1 and has the three
            // points of ring; object 3 walks chain 2 and has the two points of last.
            EXPECT_EQ(area.rings().front().chains().front().m_points, c.held == 1 ? ring : last) << c.what;
            // A ring of a single chain turns into a polygon with just the chain's points; no
            // closing point is added.
            EXPECT_EQ(area.rings().front().toQPolygonF(), QPolygonF(c.held == 1 ? ring : last)) << c.what;
        }
    }
}

// A ring's chain index counts table records, with modifiers included. The first ring needs 3
// pointers from record 0 and so passes over records 0 to 4; the second starts at record 5, the
// pointer with 4 points from vertex 1. No padding or offset may cross from one ring to the other.
TEST(VectorObject, AreasWalkEachRingFromItsChainIndex) {
    Tables t;
    for (const Rec& r : {chainPointer(2, 0), chainPadding(1, 2), chainPointer(3, 2), chainOffset(255.0f),
                         chainPointer(2, 5), chainPointer(4, 1)})
        t.chains.push_back(chainOf(r));
    t.rings = {{3, 0}, {1, 5}};
    t.vertices = someVertices(8);
    const JubVectorObject o = t.make(JubGeometryType_VirtualArea, 0, 2);
    // The geometry keeps the full type it was made with, so a virtual area does not turn into a
    // plain one, although it is built as a JubAreaGeometry.
    ASSERT_EQ(o.geometry()->geometryByte(), JubGeometryType_VirtualArea);
    const auto& rings = static_cast<const JubAreaGeometry&>(*o.geometry()).rings();
    ASSERT_EQ(rings.size(), 2u);
    expectChains(rings[0].chains(), {{2, 0, 0, 0}, {3, 256, 512, 0}, {2, 0, 0, 256}}, "first ring");
    expectChains(rings[1].chains(), {{4, 0, 0, 0}}, "second ring");
    EXPECT_EQ(rings[0].chains()[1].m_points.front(), QPointF(2, 4));

    // For points the index 6 names a vertex directly, and the chain and ring tables play no part.
    const JubVectorObject points = t.make(JubGeometryType_Point, 6, 2);
    EXPECT_EQ(points.points(), QVector<QPointF>({QPointF(6, 12), QPointF(7, 14)}));
    // A sounding object of a tile loaded without soundings is still built, empty.
    VectorTileHeaderStruct h;
    VectorObjectStruct record;
    record.GeometryType = JubGeometryType_Sounding;
    record.Count = 0;
    // No ring or chain table and an empty vertex table are acceptable here because the record
    // counts nothing and a sounding walks neither rings nor chains.
    const JubVectorObject sounding({}, record, h, nullptr, nullptr, {}, {}, {}, false);
    ASSERT_TRUE(sounding.geometry());
    EXPECT_TRUE(sounding.soundings().isEmpty());
    // An object of type None has no geometry at all, and its index of -1 is not refused as it
    // would be for a line.
    EXPECT_FALSE(t.make(JubGeometryType_None, -1, 0).geometry());
}

TEST(VectorObject, RingsCountingNoChainsAreBuiltEmpty) {
    // A damaged ring count, none or below none, names no chain: the ring is empty, alone or among
    // others, and the tile loads.
    for (const int32_t count : {0, -1, -2147483647 - 1})
        for (const bool alone : {true, false}) {
            Tables t;
            t.chains.push_back(chainOf(chainPointer(2, 0)));
            t.rings = {{count, 0}};
            // A second, sound ring shows that the damaged one neither uses up chains nor stops the
            // rings after it from being built.
            if (!alone) t.rings.push_back({1, 0});
            t.vertices = someVertices(4);
            const JubVectorObject o = t.make(JubGeometryType_Area, 0, alone ? 1 : 2);
            const auto& rings = static_cast<const JubAreaGeometry&>(*o.geometry()).rings();
            ASSERT_EQ(rings.size(), alone ? 1u : 2u) << count;
            EXPECT_TRUE(rings[0].chains().empty()) << count;
            if (!alone) {
                EXPECT_EQ(rings[1].chains().size(), 1u) << count;
            }
        }
}

TEST(VectorObject, IndexesOutsideTheirTablesAreRefused) {
    struct Case {
        const char* what;
        uint8_t type;
        int32_t first;
        uint16_t count;
        std::vector<Rec> chains;
        std::vector<RingStruct> rings;
    };
    // All cases have 8 vertices, so 0 to 7 are valid. A run of 3 from vertex 6 needs vertex 8, and
    // 2 points from 7 need the same one. The huge count reaches 2^31 when the index 1 is added,
    // which overflows a signed 32-bit sum, so a bounds check has to avoid that addition. The first
    // case has one pointer for a count of 2, and the search for the second runs off the table at
    // the padding record.
    const Case cases[] = {
        {"walk runs off the chain table",
         JubGeometryType_Line,
         0,
         2,
         {chainPointer(2, 0), chainPadding(1, 1)},
         {}},
        {"negative first chain", JubGeometryType_Line, -1, 1, {chainPointer(2, 0)}, {}},
        {"pointer beyond the vertices", JubGeometryType_Line, 0, 1, {chainPointer(3, 6)}, {}},
        {"pointer before the vertices", JubGeometryType_Line, 0, 1, {chainPointer(2, -1)}, {}},
        {"negative pointer count", JubGeometryType_Line, 0, 1, {chainPointer(-2, 0)}, {}},
        {"huge pointer count", JubGeometryType_Line, 0, 1, {chainPointer(0x7FFFFFFF, 1)}, {}},
        {"ring beyond the ring table", JubGeometryType_Area, 1, 1, {chainPointer(2, 0)}, {{1, 0}}},
        {"ring chain index beyond", JubGeometryType_Area, 0, 1, {chainPointer(2, 0)}, {{1, 1}}},
        {"ring chain index negative", JubGeometryType_Area, 0, 1, {chainPointer(2, 0)}, {{1, -5}}},
        {"points beyond", JubGeometryType_Point, 7, 2, {}, {}},
    };
    for (const Case& c : cases) {
        Tables t;
        for (const Rec& r : c.chains) t.chains.push_back(chainOf(r));
        t.rings = c.rings;
        t.vertices = someVertices(8);
        // Refusal must come from the constructor as a JubException, with one and the same message
        // for every kind of bad index; changing that text breaks this test.
        try {
            t.make(c.type, c.first, c.count);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const JubException& e) {
            EXPECT_STREQ(e.what(), "Vector object outside its tables") << c.what;
        }
    }
}

// An offset record of 255 in 8 bits gives 256. With the setting at 2 the result is 2 * 256 = 512
// instead, and a setting of 0 gives 0, so a written zero is not the same as no setting at all.
TEST(VectorObject, TheSettingsDefaultLineOffsetReplacesOffsetRecords) {
    for (const auto& [setting, want] :
         std::vector<std::pair<std::string, qreal>>{{"", 256}, {"0", 0}, {"2", 512}}) {
        chart_test::OpenChart chart;
        ChartWriter w = sampleTileFeatures({1});
        chart.open(w);
        if (!setting.empty()) {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete on disk before load() reads it.
            std::ofstream(chart.dir.file("jub.ini")) << "[JubLib]\ndefault_line_offset=" << setting << "\n";
            chart.source->GetJubSettings()->load(chart_test::qpath(chart.dir.path()));
        }
        Tables t;
        for (const Rec& r : {chainOffset(255.0f), chainPointer(2, 0), chainPointer(2, 0)})
            t.chains.push_back(chainOf(r));
        t.vertices = someVertices(2);
        // The chart's file is passed so that the object can reach the settings loaded above.
        const JubVectorObject o = t.make(JubGeometryType_Line, 0, 2, chart.file);
        // The second chain has no offset record. It stays at 0 when nothing is set, but takes the
        // setting's value otherwise: the default applies to chains without a record too.
        const qreal other = setting.empty() ? 0 : want;
        expectChains(lineChains(o), {{2, 0, 0, want}, {2, 0, 0, other}}, setting.c_str());
    }
}

using chart_test::feature;
using chart_test::kNone;
using chart_test::withDepths;

// Builds settings from lines placed under the [JubLib] heading, so ini must be whole key=value
// lines. The settings are constructed while the temporary directory is still in scope, which it is
// not once this returns.
JubSettingsPtr settingsFrom(const std::string& ini) {
    TempDir dir;
    std::ofstream(dir.file("jub.ini")) << "[JubLib]\n" << ini;
    return JubSettingsPtr(new JubSettings(chart_test::qpath(dir.path())));
}

// Gathers what a feature is judged against. Tests change options and settings first and then call
// assets() and context(), each of which makes a new object holding the pointers as they are at
// that moment; a settings pointer replaced later would not reach an object already made.
struct View {
    QSharedPointer<JubViewOptions> options{new JubViewOptions};
    JubSettingsPtr settings{new JubSettings};
    QSharedPointer<JubPresentation> presentation;
    // The level that minimum levels are compared with: a feature with minLevel 10 is shown and one
    // with 11 is not.
    int level = 10;

    JubRenderAssetsPtr assets() const {
        JubRenderAssetsPtr a(new JubRenderAssets);
        a->m_viewOptions = options;
        a->m_settings = settings;
        a->m_presentation = presentation;
        return a;
    }
    JubContextPtr context() const {
        // The context refuses a missing presentation; an empty one stands in.
        return JubContextPtr(new JubContext(
            presentation ? presentation : QSharedPointer<JubPresentation>(new JubPresentation({})), options,
            settings, level));
    }
};

// Makes the smallest object of any type around a feature: one ring of one chain of two vertices.
// The local tables are gone when it returns, so the object must have taken what it needs from the
// ring and chain pointers while it was being built.
JubVectorObject objectOf(const JubFeaturePtr& f, uint8_t type) {
    Tables t;
    t.chains = {chainOf(chainPointer(2, 0))};
    t.rings = {{1, 0}};
    t.vertices = someVertices(2);
    VectorTileHeaderStruct h;
    h.m_vertexEncoding = JubVertexEncoding_U8;
    // One ring of 8 bytes puts the chains at 48, and one chain of 12 bytes puts the vertices at
    // 60.
    h.m_ringTableOffset = 40;
    h.m_chainTableOffset = 48;
    h.m_vertexTableOffset = h.m_textHintTableOffset = h.m_soundingTablesOffset = h.m_featureTableOffset = 60;
    VectorObjectStruct o;
    o.FeatureId = 0;
    o.GeometryIndex = 0;
    // The mask reduces virtual types to their plain type, so virtual soundings count 0 as well.
    // The sounding tables are empty here, and any other count would index into nothing.
    o.Count = (type & JubGeometryType_Type) == JubGeometryType_Sounding ? 0 : 1;
    o.GeometryType = type;
    return JubVectorObject(f, o, h, t.rings.data(), t.chains.data(), t.vertices, {}, {}, false);
}

// Depths are stored in ten-thousandths of a metre: m(1.5) is 15000. The cast cuts off any
// remainder toward zero, and metres beyond about 214748 would not fit the result.
constexpr int32_t m(double metres) {
    return (int32_t)(metres * 10000);
}

TEST(VectorObject, VisibilityCombinesHazardsFiltersSoundingsAndCategories) {
    struct Case {
        const char* what;
        int32_t type;
        uint8_t geometry;
        int32_t depth, shallow, deep;
        std::function<void(JubViewOptions&)> set;
        bool visible;
        uint32_t categories = 0;
        // Categories are tested only when a chart file is passed, so a case that relies on a
        // category being off must set this.
        bool withFile = false;
    };
    const auto safety2 = [](JubViewOptions& v) { v.setSafetyDepth(2); };
    const auto filter0to5 = [](JubViewOptions& v) {
        v.addDepthFilter(JubFeatureTypes_General, JubDepthRange(JubDepth(0), JubDepth(m(5))));
    };
    // A hazard does not override every switch. Spot soundings that are turned off stay hidden even
    // when they count as hazards or hazards are forced, whereas a sounding object is brought back
    // by forced hazards.
    const Case cases[] = {
        {"spot sounding hidden even above the safety depth", 1, JubGeometryType_Point, m(1), kNone, kNone,
         [&](JubViewOptions& v) {
             safety2(v);
             v.addHazardType(JubFeatureTypes_DepthSounding);
             v.disableSpotSoundings();
         },
         false},
        {"spot sounding shown", 1, JubGeometryType_Point, m(1), kNone, kNone, [](JubViewOptions&) {}, true},
        {"hazard area with its category off", 2, JubGeometryType_Area, m(1.5), kNone, kNone,
         [&](JubViewOptions& v) {
             safety2(v);
             v.setOffsetMeters(0.5);
             v.addHazardType(JubFeatureTypes_DepthArea);
         },
         true, 1, true},
        {"deeper than the safety depth with its category off", 2, JubGeometryType_Area, m(1.6), kNone, kNone,
         [&](JubViewOptions& v) {
             safety2(v);
             v.setOffsetMeters(0.5);
             v.addHazardType(JubFeatureTypes_DepthArea);
         },
         false, 1, true},
        {"shallow depth makes the hazard", 2, JubGeometryType_Area, m(9), m(1), kNone,
         [&](JubViewOptions& v) {
             safety2(v);
             v.addHazardCategory(1);
         },
         true, 1, true},
        {"hazard category without a safety depth", 2, JubGeometryType_Area, m(1), kNone, kNone,
         [&](JubViewOptions& v) { v.addHazardCategory(1); }, false, 1, true},
        {"no file: categories are not tested", 2, JubGeometryType_Area, kNone, kNone, kNone,
         [](JubViewOptions&) {}, true, 1},
        {"filter out of range", 0, JubGeometryType_Line, m(10), kNone, kNone, filter0to5, false},
        {"filter in range", 0, JubGeometryType_Line, m(3), kNone, kNone, filter0to5, true},
        {"filter without depths", 0, JubGeometryType_Line, kNone, kNone, kNone, filter0to5, true},
        {"deep depth in a filter", 0, JubGeometryType_Line, kNone, kNone, m(20),
         [](JubViewOptions& v) {
             v.addDepthFilter(JubFeatureTypes_General, JubDepthRange(JubDepth(m(15)), JubDepth(m(25))));
         },
         true},
        {"filter with the offset added", 0, JubGeometryType_Line, m(4.5), kNone, kNone,
         [&](JubViewOptions& v) {
             filter0to5(v);
             v.setOffsetMeters(1);
         },
         false},
        {"soundings hidden", 0, JubGeometryType_Sounding, kNone, kNone, kNone,
         [](JubViewOptions& v) { v.disableSpotSoundings(); }, false},
        {"soundings with forced hazards", 0, JubGeometryType_VirtualSounding, kNone, kNone, kNone,
         [](JubViewOptions& v) {
             v.disableSpotSoundings();
             v.enableForcedHazards();
         },
         true},
        {"forced hazard spot sounding stays hidden", 1, JubGeometryType_Point, m(1), kNone, kNone,
         [&](JubViewOptions& v) {
             safety2(v);
             v.disableSpotSoundings();
             v.enableForcedHazards();
         },
         false},
        {"the feature's own test", 7, JubGeometryType_Point, kNone, kNone, kNone,
         [](JubViewOptions& v) { v.disableTideStations(); }, false},
    };
    chart_test::OpenChart chart;
    ChartWriter w = sampleTileFeatures({1});
    chart.open(w);
    for (const Case& c : cases) {
        DefinitionRecord r;
        r.featureType = c.type;
        r.categories = c.categories;
        Bytes values;
        const JubFeaturePtr f = feature(withDepths(r, values, c.depth, c.shallow, c.deep), values);
        View view;
        // The options are changed before context() and assets() are called, both of which share
        // this one options object.
        c.set(*view.options);
        const JubVectorObject o = objectOf(f, c.geometry);
        EXPECT_EQ(o.isVisible(c.withFile ? chart.file : JubFilePtr(), view.context(), view.assets()),
                  c.visible)
            << c.what;
    }
}

// A feature without query flags answers only to FindNearest: asking for all the other flags
// together still fails. The comparison operators order objects by zOrder, here 3 against 2. The
// record is reused for the second feature, so the first must not depend on it any more.
TEST(VectorObject, QueryFlagsAndZOrders) {
    DefinitionRecord r;
    r.queryFlags = JubQueryFlags_ChartInfo;
    r.zOrder = 3;
    const JubVectorObject chartInfo = objectOf(feature(r), JubGeometryType_Point);
    r.queryFlags = 0;
    r.zOrder = 2;
    const JubVectorObject none = objectOf(feature(r), JubGeometryType_Point);
    EXPECT_TRUE(chartInfo.checkQueryFlags(JubQueryFlags_ChartInfo, nullptr));
    EXPECT_FALSE(chartInfo.checkQueryFlags(JubQueryFlags_CursorSnap, nullptr));
    EXPECT_TRUE(none.checkQueryFlags(JubQueryFlags_FindNearest, nullptr));
    EXPECT_FALSE(none.checkQueryFlags(JubQueryFlags_All & ~JubQueryFlags_FindNearest, nullptr));
    EXPECT_TRUE(chartInfo > none);
    EXPECT_FALSE(none > chartInfo);
    EXPECT_FALSE(chartInfo == none);
}

// A geometry that records the passes it is drawn in.
class RecordingGeometry : public JubGeometryInterface {
public:
    explicit RecordingGeometry(JubGeometryType type) : m_type(type) {}
    bool Render(QPainter&, double, const QSharedPointer<JubRenderAssets>&,
                const QSharedPointer<JubFeature>& feature, const QSharedPointer<JubTileRenderAssets>&,
                const QSharedPointer<JubContext>&, int pass) const override {
        passes.push_back(pass);
        handedFeature = feature;
        return true;
    }
    // The overload taking JubEncRenderAssets records nothing, so a call that came this way would
    // leave passes empty.
    bool Render(QPainter&, double, QSharedPointer<JubEncRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubTileRenderAssets>, QSharedPointer<JubContext>) const override {
        return true;
    }
    JubGeometryType Type() const override { return m_type; }
    // The type mask makes a virtual point count as a point, and the same holds for lines and areas
    // below. A feature that treats virtual geometry differently has to look at Type() instead.
    bool isPoint() const override { return (m_type & JubGeometryType_Type) == JubGeometryType_Point; }
    bool isLine() const override { return (m_type & JubGeometryType_Type) == JubGeometryType_Line; }
    bool isArea() const override { return (m_type & JubGeometryType_Type) == JubGeometryType_Area; }
    JubRenderPositionVectorPtr GetRenderPositions() const override { return m_positions; }
    // The position list is always empty, so no index is valid here; callers must be guided by the
    // count of 0.
    JubRenderPosition GetRenderPosition(int index) const override { return m_positions->at(index); }
    int GetRenderPositionCount(bool) const override { return m_positions->size(); }

    mutable std::vector<int> passes;
    mutable JubFeaturePtr handedFeature;

private:
    JubGeometryType m_type;
    JubRenderPositionVectorPtr m_positions{new QList<JubRenderPosition>};
};

enum : int32_t { kHd = JubDepthSource_HD };

// Visibility is asked of the feature directly, without an object around it, so the source, level,
// type and depth filter rules are seen without category tests.
TEST(FeatureDrawing, VisibilityByLevelSourceTypeAndFilters) {
    struct Case {
        const char* what;
        int32_t type;
        uint16_t objl;
        JubGeometryType geometry;
        int32_t depth, sources;
        int8_t minLevel;
        std::function<void(JubViewOptions&)> set;
        std::string ini;
        bool visible;
    };
    const auto none = [](JubViewOptions&) {};
    const auto hdOnly = [](JubViewOptions& v) { v.setDepthSources(JubDepthSource_HD); };
    const auto encOnly = [](JubViewOptions& v) { v.setDepthSources(JubDepthSource_ENC); };
    const auto noContours = [](JubViewOptions& v) { v.disableContourLines(); };
    // Both depth sources are switched on so that the result depends on the 10 to 20 metre ranges
    // alone. With ENC data off, an ENC contour would be hidden before its depth mattered.
    const auto contourFilter = [](JubViewOptions& v) {
        v.setDepthSources(JubDepthSource_ENC | JubDepthSource_HD);
        v.addDepthFilter(JubFeatureTypes_ENC_DEPCNT, JubDepthRange::FromMeters(10, 20));
        v.addDepthFilter(JubFeatureTypes_TarnmarkContour, JubDepthRange::FromMeters(10, 20));
    };
    const JubGeometryType L = JubGeometryType_Line, P = JubGeometryType_Point;
    // The three internal boundary cases show that one needs fishing boundaries switched on as well
    // as HD as its own source. A filter added by class, here for the same 0xFFFF that the features
    // carry as sourceId, binds points and soundings but not lines. Some types pass although
    // contour lines are off, among them the contours of type 3, even at a depth of -3.
    const Case cases[] = {
        {"below its minimum level", 0, 0xFFFF, L, kNone, kNone, 11, none, "", false},
        {"at its minimum level", 0, 0xFFFF, L, kNone, kNone, 10, none, "", true},
        {"HD data shown", 0, 0xFFFF, L, kNone, kHd, -1, hdOnly, "", true},
        {"HD data hidden", 0, 0xFFFF, L, kNone, kHd, -1, encOnly, "", false},
        {"HD data without the fishing mode", 0, 0xFFFF, L, kNone, kHd, -1, hdOnly, "render_fishing=false\n",
         false},
        {"contours always pass", 3, 0xFFFF, L, m(-3), kNone, -1, noContours, "", true},
        {"spot soundings always pass", 1, 0xFFFF, P, kNone, kNone, -1, noContours, "", true},
        {"ENC depth areas always pass", 16, 42, L, kNone, kNone, -1, noContours, "", true},
        {"ENC contours without ENC data", 17, 43, L, kNone, kNone, -1, hdOnly, "", false},
        {"ENC contours", 17, 43, L, kNone, kNone, -1, encOnly, "", true},
        {"ENC contours outside their filter", 17, 43, L, m(5), kNone, -1, contourFilter, "", false},
        {"ENC contours inside their filter", 17, 43, L, m(15), kNone, -1, contourFilter, "", true},
        {"external boundary", 19, 0xFFFF, L, kNone, kNone, -1, hdOnly, "", true},
        {"land without HD data", 21, 0xFFFF, L, kNone, kNone, -1, encOnly, "", false},
        {"internal boundary without HD source", 20, 0xFFFF, L, kNone, kNone, -1,
         [](JubViewOptions& v) {
             v.setDepthSources(JubDepthSource_HD);
             v.enableFishingBoundaries();
         },
         "", false},
        {"internal boundary", 20, 0xFFFF, L, kNone, kHd, -1,
         [](JubViewOptions& v) {
             v.setDepthSources(JubDepthSource_HD);
             v.enableFishingBoundaries();
         },
         "", true},
        {"internal boundary without fishing boundaries", 20, 0xFFFF, L, kNone, kHd, -1, hdOnly, "", false},
        {"tarnmark contour, lines off", 5, 0xFFFF, L, m(4), kNone, -1, noContours, "", false},
        {"tarnmark contour above the datum", 5, 0xFFFF, L, m(-1), kNone, -1, none, "", false},
        {"tarnmark contour outside its filter", 5, 0xFFFF, L, m(4), kNone, -1, contourFilter, "", false},
        {"tarnmark contour", 5, 0xFFFF, L, m(4), kNone, -1, none, "", true},
        {"ENC line of class DEPCNT, lines off", 11, 43, L, m(4), kNone, -1, noContours, "", false},
        {"point outside the class filter", 0, 0xFFFF, P, m(5), kNone, -1,
         [](JubViewOptions& v) {
             v.addEncDepthFilter((JubEncObjl)0xFFFF, JubDepthRange::FromMeters(10, 20));
         },
         "", false},
        {"line ignores the class filter", 0, 0xFFFF, L, m(5), kNone, -1,
         [](JubViewOptions& v) {
             v.addEncDepthFilter((JubEncObjl)0xFFFF, JubDepthRange::FromMeters(10, 20));
         },
         "", true},
        {"point inside the class filter", 0, 0xFFFF, JubGeometryType_VirtualSounding, m(15), kNone, -1,
         [](JubViewOptions& v) {
             v.addEncDepthFilter((JubEncObjl)0xFFFF, JubDepthRange::FromMeters(10, 20));
         },
         "", true},
        {"tide stations off", 7, 0xFFFF, P, kNone, kNone, -1,
         [](JubViewOptions& v) { v.disableTideStations(); }, "", false},
        {"current stations off", 8, 0xFFFF, P, kNone, kNone, -1,
         [](JubViewOptions& v) { v.disableTideStations(); }, "", false},
        {"tide and current stations", 9, 0xFFFF, P, kNone, kNone, -1, none, "", true},
    };
    for (const Case& c : cases) {
        DefinitionRecord r;
        r.featureType = c.type;
        r.sourceId = c.objl;
        r.minLevel = c.minLevel;
        Bytes values;
        const JubFeaturePtr f = feature(withDepths(r, values, c.depth, kNone, kNone, c.sources), values);
        View view;
        // Replaces the settings pointer, which has to happen before context() copies it below.
        if (!c.ini.empty()) view.settings = settingsFrom(c.ini);
        c.set(*view.options);
        const QSharedPointer<RecordingGeometry> g(new RecordingGeometry(c.geometry));
        EXPECT_EQ(f->isVisible(view.context(), g), c.visible) << c.what;
    }
}

// nextIndex is taken by reference and moves on with each record, so no two records of a test share
// an instruction index. RecordingStore keys its objects by that index; a shared one would mix the
// call counts of two cases.
std::vector<S52Record> records(std::initializer_list<uint8_t> commands, uint32_t& nextIndex) {
    std::vector<S52Record> out;
    for (uint8_t c : commands) out.push_back({c, nextIndex++});
    return out;
}

// An instruction object that counts the calls it is given.
class CountingInstruction : public JubS52Symbology {
public:
    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_SY; }
    void Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override {
        renders++;
    }
    void PreRender(int, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                   QSharedPointer<JubGeometryInterface>, QSharedPointer<JubBaseVectorTile>, double) override {
        preRenders++;
    }
    void ClearPrerenderedAssets() override {}

    int preRenders = 0;
    mutable int renders = 0;
};

// While it lives, the store makes counting objects, kept by instruction index.
struct RecordingStore {
    std::map<uint32_t, QSharedPointer<CountingInstruction>> made;
    RecordingStore() {
        // Empties the store first, so that an object kept from earlier use cannot be returned in
        // place of a counting one.
        JubS52SymbologyStore::instance()->Clear();
        JubS52SymbologyStore::instance()->SetMaker(
            [this](const JubS52SymbologyStruct& r, const QSharedPointer<JubRenderAssets>&) {
                // Asking again for the same index returns the same object, so its counts add up
                // instead of starting over. The lambda holds this, so the struct must not be
                // copied or moved while the maker is installed.
                QSharedPointer<CountingInstruction>& o = made[r.InstructionIndex];
                if (!o) o.reset(new CountingInstruction);
                return o.staticCast<JubS52Symbology>();
            });
    }
    ~RecordingStore() {
        // The maker goes before the map it writes into is destroyed, and clearing the store
        // afterwards drops the counting objects so that later tests do not meet them.
        JubS52SymbologyStore::instance()->SetMaker({});
        JubS52SymbologyStore::instance()->Clear();
    }
    // Adds up one counter over the feature's records; pass &CountingInstruction::preRenders or
    // ::renders to choose it. A record whose object was never requested adds 0, so a total equal
    // to the number of records fits each being called once.
    int count(const JubFeaturePtr& f, int CountingInstruction::*calls) const {
        int n = 0;
        for (const JubS52SymbologyStruct& r : f->s52Symbologies()) {
            const auto it = made.find(r.InstructionIndex);
            if (it != made.end()) n += *it->second.*calls;
        }
        return n;
    }
};

constexpr uint8_t CS = JubS52SymbologyCommand_ConditionalSymbology, SY = JubS52SymbologyCommand_Symbol,
                  AC = JubS52SymbologyCommand_AreaColor;

TEST(FeatureDrawing, PreRenderChoosesTheConditionalProcedure) {
    struct Case {
        int32_t type;
        uint16_t objl;
        JubGeometryType geometry;
        // An initializer_list does not own its elements. They live as long as the cases array only
        // because that array is brace-initialised in place; moving the cases into a std::vector
        // would leave these lists dangling.
        std::initializer_list<uint8_t> commands;
        bool result;
        const char* procedure;  // empty: the instruction objects, null: nothing prepared
        int32_t sources = kNone;
        uint32_t categories = 0;
    };
    const JubGeometryType P = JubGeometryType_Point, L = JubGeometryType_Line, A = JubGeometryType_Area;
    // The same class can go either way: 12/112 with a single area colour gets RESARE04, but with a
    // symbol added it uses its instruction objects. Virtual areas and Line63 geometry get no
    // procedure. In the cases with a null procedure and a result of true, the feature is not
    // visible in this view: PreRender succeeds without preparing anything.
    const Case cases[] = {
        {12, 42, A, {AC}, true, "DEPARE02"},
        {12, 46, A, {AC}, true, "DEPARE02"},
        {11, 30, L, {SY}, true, "QUALIN01"},
        {11, 71, L, {SY}, true, "QUALIN01"},
        {11, 122, L, {SY}, true, "SLCONS03"},
        {12, 86, A, {AC}, true, "OBSTRN06"},
        {12, 153, A, {AC}, true, "OBSTRN06"},
        {12, 112, A, {AC}, true, "RESARE04"},
        {12, 112, A, {AC, SY}, true, ""},
        {12, 122, A, {AC}, true, "SLCONS03"},
        {12, 159, A, {AC}, true, "WRECKS04"},
        {10, 75, P, {SY}, true, "LIGHTS05"},
        {10, 86, P, {CS, SY}, true, "OBSTRN06"},
        {10, 153, P, {SY, CS}, true, ""},
        {10, 144, P, {SY}, true, "TOPMAR01"},
        {10, 159, P, {SY}, true, "WRECKS04"},
        {10, 42, P, {SY}, true, ""},
        {12, 42, JubGeometryType_VirtualArea, {AC}, true, ""},
        {11, 30, JubGeometryType_Line63, {SY}, true, ""},
        {12, 75, A, {AC, SY, SY}, true, ""},
        {16, 42, P, {}, true, "DEPARE02"},
        {0, 0xFFFF, L, {}, false, nullptr},
        {20, 0xFFFF, L, {SY}, true, nullptr, kHd},
        {12, 42, A, {AC}, true, nullptr, kHd},
        {12, 42, A, {AC}, true, nullptr, kNone, 1},  // the tile's chart file is gone
    };
    uint32_t index = 5000;
    RecordingStore store;
    View view;
    // Only ENC data is shown, so the cases whose source is kHd are hidden and must end with
    // nothing prepared.
    view.options->setDepthSources(JubDepthSource_ENC);
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.type) + "/" + std::to_string(c.objl) + " geometry " + std::to_string(c.geometry);
        DefinitionRecord r;
        r.featureType = c.type;
        r.sourceId = c.objl;
        r.categories = c.categories;
        r.s52 = records(c.commands, index);
        Bytes values;
        const JubFeaturePtr f = feature(withDepths(r, values, kNone, kNone, kNone, c.sources), values);
        const QSharedPointer<RecordingGeometry> g(new RecordingGeometry(c.geometry));
        EXPECT_EQ(f->PreRender(7, view.assets(), g, {}, QTransform(), 1.0), c.result) << what;
        const JubS52SymbologyCSPtr chosen = f->s52Symbology();
        if (!c.procedure || !*c.procedure) {
            EXPECT_FALSE(chosen) << what;
            // An empty procedure name expects one PreRender call per record, and a null one
            // expects none.
            EXPECT_EQ(store.count(f, &CountingInstruction::preRenders),
                      c.procedure ? (int)c.commands.size() : 0)
                << what;
        } else {
            ASSERT_TRUE(chosen) << what;
            EXPECT_EQ(chosen->procedure().toStdString(), c.procedure) << what;
            EXPECT_TRUE(chosen->processed()) << what;
            // A procedure replaces the instruction objects: once one is chosen, none of them may
            // be prepared.
            EXPECT_EQ(store.count(f, &CountingInstruction::preRenders), 0) << what;
        }
    }
}

// With a tile, PreRender can reach the chart through the tile's weak reference and test
// categories. The feature's category matches nothing, so it returns true with no procedure chosen;
// with forced hazards on, the same feature does get its procedure.
TEST(FeatureDrawing, PreRenderTestsCategoriesWithTheTilesChart) {
    chart_test::OpenChart chart;
    ChartWriter w = sampleTileFeatures({1});
    chart.open(w);
    const auto tile = JubVectorTile::Create(JubTileId(0, 0, 0), 0, chart.file.toWeakRef(), 0, true);
    uint32_t index = 6000;
    for (bool forced : {false, true}) {
        DefinitionRecord r;
        r.featureType = 12;
        r.sourceId = 42;
        r.categories = 1;  // the chart has no category table: no displayed category matches
        r.s52 = records({AC}, index);
        const JubFeaturePtr f = feature(r);
        View view;
        if (forced) view.options->enableForcedHazards();
        const QSharedPointer<RecordingGeometry> g(new RecordingGeometry(JubGeometryType_Area));
        EXPECT_TRUE(f->PreRender(0, view.assets(), g, tile, QTransform(), 1.0));
        EXPECT_EQ((bool)f->s52Symbology(), forced);
    }
}

// Shows which of three ways a feature is drawn: by its geometry, in pass 0 or 1, by a procedure
// object, or by its instruction objects. Render can also return true with none of them having
// drawn, as for the virtual points.
TEST(FeatureDrawing, RenderByFeatureTypeAndClass) {
    struct Case {
        int32_t type;
        uint16_t objl;
        JubGeometryType geometry;
        std::initializer_list<uint8_t> commands;
        // Without PreRender no procedure is chosen, and the unprepared cases must draw by type
        // alone. Type 16 appears both ways: pass 0 is the same, and only the prepared one keeps a
        // procedure.
        bool prepared;  // PreRender first
        bool result;
        std::vector<int> passes;
        bool withProcedure;  // a procedure object is kept (it draws lines and areas without a pen in pass 0)
        bool instructionsDraw;
        std::string ini = "";
    };
    const JubGeometryType P = JubGeometryType_Point, L = JubGeometryType_Line, A = JubGeometryType_Area;
    // With render_enc=false Render returns false, yet the procedure chosen earlier by PreRender
    // stays on the feature. A prepared point of class 75 keeps its procedure and its geometry is
    // asked for no pass at all.
    const Case cases[] = {
        {3, 0xFFFF, L, {}, false, true, {1}, false, false},
        {17, 43, L, {SY}, false, true, {1}, false, false},
        {5, 0xFFFF, L, {}, false, true, {1}, false, false},
        {19, 0xFFFF, L, {}, false, true, {1}, false, false},
        {20, 0xFFFF, L, {}, false, true, {1}, false, false},
        {21, 0xFFFF, A, {}, false, true, {0}, false, false},
        {16, 42, A, {AC}, false, true, {0}, false, false},
        {16, 42, A, {AC}, true, true, {0}, true, false},
        {0, 0xFFFF, A, {}, false, false, {}, false, false},
        {12, 42, A, {AC}, true, false, {}, true, false, "render_enc=false\n"},
        {12, 42, A, {AC}, true, true, {0}, true, false},
        {12, 46, JubGeometryType_VirtualArea, {AC}, true, true, {0}, false, false},
        {12, 43, A, {AC}, true, true, {0}, false, false},
        {10, 75, P, {SY}, true, true, {}, true, false},
        {10, 75, JubGeometryType_VirtualPoint, {SY}, true, true, {}, false, false},
        {11, 122, JubGeometryType_VirtualLine, {SY}, true, true, {0}, false, false},
        {10, 122, JubGeometryType_VirtualPoint, {SY}, true, true, {}, false, false},
        {11, 122, L, {SY}, true, true, {0}, true, false},
        {12, 11, A, {AC, SY}, true, true, {}, false, true},
        {11, 30, L, {SY}, true, true, {0}, true, false},
        {12, 153, A, {AC}, true, true, {}, true, true},  // kept, but the rock area draws its records
        {12, 1, A, {AC}, true, true, {}, false, true},
        {2, 0xFFFF, A, {AC, SY}, true, true, {}, false, true},
    };
    uint32_t index = 7000;
    RecordingStore store;
    // The image only gives the painter something to be open on. The painter is declared after it
    // and so is destroyed first, as Qt requires of a painter and its device.
    QImage image(4, 4, QImage::Format_RGB16);
    QPainter painter(&image);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.objl) + " geometry " +
                                 std::to_string(c.geometry) + (c.prepared ? " prepared" : "");
        DefinitionRecord r;
        r.featureType = c.type;
        r.sourceId = c.objl;
        r.s52 = records(c.commands, index);
        const JubFeaturePtr f = feature(r);
        View view;
        if (!c.ini.empty()) view.settings = settingsFrom(c.ini);
        const QSharedPointer<RecordingGeometry> g(new RecordingGeometry(c.geometry));
        if (c.prepared) f->PreRender(0, view.assets(), g, {}, QTransform(), 1.0);
        EXPECT_EQ(f->Render(painter, 1.0, view.assets(), g, {}, view.context()), c.result) << what;
        EXPECT_EQ(g->passes, c.passes) << what;
        // Whenever the geometry is drawn, it must be handed this very feature and not a copy.
        if (!g->passes.empty()) {
            EXPECT_EQ(g->handedFeature, f) << what;
        }
        EXPECT_EQ((bool)f->s52Symbology(), c.withProcedure) << what;
        EXPECT_EQ(store.count(f, &CountingInstruction::renders),
                  c.instructionsDraw ? (int)c.commands.size() : 0)
            << what;
    }
}

// No RecordingStore is installed here, so the store's usual making of instructions is what gets
// tested.
TEST(FeatureDrawing, InstructionsTheStoreCannotMakeAreSkipped) {
    // No presentation, so no dictionary to read an instruction from; commands 0 and 9 are unknown.
    uint32_t index = 8000;
    View view;
    QImage image(4, 4, QImage::Format_RGB16);
    QPainter painter(&image);
    for (uint8_t command : {uint8_t(0), AC, SY, CS, uint8_t(9)}) {
        DefinitionRecord r;
        r.featureType = 12;
        r.sourceId = 1;
        // The second record is an area colour, which cannot be made either, so every feature has
        // two records to skip.
        r.s52 = records({command, AC}, index);
        const JubFeaturePtr f = feature(r);
        const QSharedPointer<RecordingGeometry> g(new RecordingGeometry(JubGeometryType_Area));
        // The nested macros check two things at once: that the call does not throw and that it
        // returns true although no instruction could be made.
        EXPECT_NO_THROW(EXPECT_TRUE(f->PreRender(0, view.assets(), g, {}, QTransform(), 1.0)))
            << (int)command;
        EXPECT_NO_THROW(EXPECT_TRUE(f->Render(painter, 1.0, view.assets(), g, {}, view.context())))
            << (int)command;
        // Skipped instructions must not make the feature fall back to drawing its plain geometry.
        EXPECT_TRUE(g->passes.empty()) << (int)command;
    }
}

}  // namespace
