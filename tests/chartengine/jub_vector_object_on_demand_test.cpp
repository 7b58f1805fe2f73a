// A tile's objects build their geometry when first asked for it: what they build, the box they
// tell before building, and the damaged records they refuse, must be those of an object built at
// once from the same tables.

#include <QtCore/QRectF>
#include <string>
#include <vector>

#include "chartengine/render/jub_geometry.h"
#include "chartengine/tiles/jub_vector_object.h"
#include "fixtures/chart_records.h"
#include "fixtures/test_runtime.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

using Rec = std::vector<uint8_t>;

// The record must hold at least sizeof(ChainStruct) bytes, since the copy takes that many without
// looking at the vector's size. Modifiers and pointers alike pass through here, as they share one
// table.
ChainStruct chainOf(const Rec& bytes) {
    ChainStruct c;
    memcpy(static_cast<void*>(&c), bytes.data(), sizeof c);
    return c;
}

// The meaning of first and count depends on the type: rings for an area, vertices for points, and
// chain records for a line. A line's count covers only its pointers, so two chains preceded by a
// padding and an offset have count 2 but occupy four records. A RingStruct is likewise a number of
// pointers followed by the index of its first chain record.
struct Shape {
    const char* what;
    byte encoding;
    uint8_t type;
    int32_t first;
    uint16_t count;
    std::vector<Rec> chains;
    std::vector<RingStruct> rings;
};

// The tables a tile of the shape's encoding shares between its objects.
QSharedPointer<JubVectorObject::Tables> tablesOf(const Shape& s, int lineOffset = -1) {
    const QSharedPointer<JubVectorObject::Tables> t = QSharedPointer<JubVectorObject::Tables>::create();
    for (const Rec& r : s.chains) t->chains.push_back(chainOf(r));
    t->rings = s.rings;
    // The factors 5 and 3 share no divisor with 8, so the eight points take eight different x and
    // eight different y values. Points 0 to 2 have x 0, 17.5 and 7, which puts the largest in the
    // middle.
    std::vector<QPointF> vertices;
    // Not in order along x or y: a box from the first and last point alone would be wrong.
    for (int i = 0; i < 8; i++) vertices.push_back(QPointF((i * 5) % 8 * 3.5, 200 - (i * 3) % 8 * 9.25));
    t->vertices = JubVertexTable(vertices);
    VectorTileHeaderStruct& h = t->header;
    h.m_vertexEncoding = s.encoding;
    // The build at once gets rings and chains as bare pointers, so the distances between these
    // offsets are its only source for the table lengths. They must be computed after both tables
    // are filled. The object table and the tables behind the vertices are empty here, which is why
    // their offsets coincide with a neighbour's.
    h.m_objectTableOffset = 40;
    h.m_ringTableOffset = 40;
    h.m_chainTableOffset = h.m_ringTableOffset + (Int32)(t->rings.size() * sizeof(RingStruct));
    h.m_vertexTableOffset = h.m_chainTableOffset + (Int32)(t->chains.size() * sizeof(ChainStruct));
    h.m_textHintTableOffset = h.m_soundingTablesOffset = h.m_featureTableOffset = h.m_vertexTableOffset;
    t->defaults.lineOffset = lineOffset;
    return t;
}

VectorObjectStruct recordOf(const Shape& s) {
    VectorObjectStruct o;
    o.FeatureId = 0;
    o.GeometryIndex = s.first;
    o.Count = s.count;
    o.GeometryType = s.type;
    return o;
}

// The reference object: it is built from the same header, tables and defaults as the late one, so
// a difference between the two comes from the way of building and not from the input.
JubVectorObject atOnce(const Shape& s, const JubVectorObject::Tables& t) {
    return JubVectorObject({}, recordOf(s), t.header, t.rings.data(), t.chains.data(), t.vertices,
                           t.soundings, t.defaults);
}

// A line yields one list and an area one list per ring, so both can be compared by the same loops.
// Other geometries yield nothing, and their content is checked through points() instead. The
// pointers refer into g and must not outlive it.
std::vector<const std::vector<JubChain>*> chainsOf(const JubGeometryInterface& g) {
    if (const auto* line = dynamic_cast<const JubLineGeometry*>(&g)) return {&line->chains()};
    std::vector<const std::vector<JubChain>*> out;
    if (const auto* area = dynamic_cast<const JubAreaGeometry*>(&g))
        for (const JubRing& ring : area->rings()) out.push_back(&ring.m_chains);
    return out;
}

void expectSameGeometry(const JubVectorObject& late, const JubVectorObject& early, const std::string& what) {
    // hasGeometry() is asked first because the geometry() call on the next line makes the late
    // object build; in the other order the answer for an unbuilt object would go untested.
    ASSERT_EQ(late.hasGeometry(), (bool)early.geometry()) << what;
    ASSERT_EQ((bool)late.geometry(), (bool)early.geometry()) << what;
    // Both sides are known to be null together at this point, so leaving here protects the
    // dereferences below.
    if (!early.geometry()) return;
    const JubGeometryInterface &a = *late.geometry(), &b = *early.geometry();
    EXPECT_EQ(a.geometryByte(), b.geometryByte()) << what;
    EXPECT_EQ(a.bounds(), b.bounds()) << what;
    EXPECT_EQ(late.points(), early.points()) << what;
    const auto lateChains = chainsOf(a), earlyChains = chainsOf(b);
    // The list counts, and then the chain counts within each list, are asserted before indexing,
    // since a mismatch would read past the end of the shorter vector.
    ASSERT_EQ(lateChains.size(), earlyChains.size()) << what;
    for (size_t r = 0; r < lateChains.size(); r++) {
        ASSERT_EQ(lateChains[r]->size(), earlyChains[r]->size()) << what << " ring " << r;
        for (size_t c = 0; c < lateChains[r]->size(); c++) {
            const JubChain &x = (*lateChains[r])[c], &y = (*earlyChains[r])[c];
            const std::string at = what + " ring " + std::to_string(r) + " chain " + std::to_string(c);
            EXPECT_EQ(x.m_points, y.m_points) << at;
            EXPECT_EQ(x.linePoints(), y.linePoints()) << at;
            EXPECT_EQ(x.m_startExtension, y.m_startExtension) << at;
            EXPECT_EQ(x.m_endExtension, y.m_endExtension) << at;
            EXPECT_EQ(x.m_startOffset, y.m_startOffset) << at;
            EXPECT_EQ(x.m_flags, y.m_flags) << at;
        }
    }
}

}  // namespace

// Lines with moved-out ends (the box takes the moved ends), offsets and flags, areas of several
// rings, points and soundings: built late they equal those built at once, and the box told
// before building is the built geometry's.
TEST(VectorObjectOnDemand, BuildsWhatABuildAtOnceGivesAndTellsItsBoxBeforehand) {
    // Modifiers act on the pointer that follows them. In the two-ring area, ring {3, 0} walks
    // records 0 to 4 to find its three pointers, stepping over a padding and an offset, so the
    // second ring has to start at record 5. Several rows end exactly at the last of the eight
    // vertices, such as the pointer to 2 vertices from 6 and the 2 points from 6.
    const Shape shapes[] = {
        {"line, padding and offset on the first of two chains",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         2,
         {chainPadding(1.5f, 2.5f), chainOffset(255.0f), chainPointer(3, 0), chainPointer(3, 4, 1)},
         {}},
        {"virtual line, a one-point chain drops its padding",
         JubVertexEncoding_Delta8,
         JubGeometryType_VirtualLine,
         0,
         2,
         {chainPadding(4, 4), chainPointer(1, 4), chainPointer(2, 6)},
         {}},
        {"line, a long padding moves the box beyond the points",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         1,
         {chainPadding(0.25f, 0.5f), chainPointer(4, 2)},
         {}},
        {"area of two rings, modifiers between the chains",
         JubVertexEncoding_U8,
         JubGeometryType_VirtualArea,
         0,
         2,
         {chainPointer(2, 0), chainPadding(1, 2), chainPointer(3, 2), chainOffset(255.0f), chainPointer(2, 5),
          chainPointer(4, 1)},
         {{3, 0}, {1, 5}}},
        {"area of one ring of one chain",
         JubVertexEncoding_U16,
         JubGeometryType_Area,
         0,
         1,
         {chainPointer(5, 3, 2)},
         {{1, 0}}},
        {"area whose ring has no chains", JubVertexEncoding_U8, JubGeometryType_Area, 0, 1, {}, {{0, 0}}},
        {"points", JubVertexEncoding_U8, JubGeometryType_Point, 6, 2, {}, {}},
        {"sounding without decoded soundings", JubVertexEncoding_U8, JubGeometryType_Sounding, 0, 0, {}, {}},
        {"no geometry", JubVertexEncoding_U8, JubGeometryType_None, -1, 0, {}, {}},
    };
    for (const Shape& s : shapes)
        for (const int lineOffset : {-1, 3}) {
            const std::string what = std::string(s.what) + (lineOffset < 0 ? "" : ", settings' line offset");
            // Tables are made anew for each run because the line offset is part of their defaults,
            // which both constructors read.
            const QSharedPointer<JubVectorObject::Tables> tables = tablesOf(s, lineOffset);
            const JubVectorObject early = atOnce(s, *tables);
            const JubVectorObject late({}, recordOf(s), tables);
            // The box has to be compared before expectSameGeometry, which asks for the geometry
            // and so ends the unbuilt state. Bits outside JubGeometryType_Type are ignored in
            // choosing the rows. The condition also keeps the row without geometry away from the
            // dereference of early.geometry().
            if ((s.type & JubGeometryType_Type) == JubGeometryType_Line ||
                (s.type & JubGeometryType_Type) == JubGeometryType_Area)
                EXPECT_EQ(late.bounds(), early.geometry()->bounds()) << what << ": box before building";
            expectSameGeometry(late, early, what);
        }
}

// An object copied before it built its geometry builds its own, from tables that outlive the
// tile's other holders; the original is not built by the copy's asking.
TEST(VectorObjectOnDemand, ACopyBuildsFromTablesItHoldsItself) {
    const Shape square{"square", JubVertexEncoding_U8, JubGeometryType_Area, 0, 1, {chainPointer(5, 0)},
                       {{1, 0}}};
    QSharedPointer<JubVectorObject::Tables> tables = tablesOf(square);
    const JubVectorObject early = atOnce(square, *tables);
    // The original lives on the heap so that it can be destroyed while its copy is still in use.
    // Nothing may ask either of them for geometry before the copy is taken, or the copy could
    // carry finished geometry and the test would prove nothing.
    auto* original = new JubVectorObject({}, recordOf(square), tables);
    const JubVectorObject copy = *original;
    // After the reset and the delete, the copy's own reference is what keeps the tables alive. A
    // copy holding a plain pointer would read freed memory when it builds in the next check.
    tables.reset();
    delete original;
    expectSameGeometry(copy, early, "copy");
}

// Damaged records are refused when the object is made, before any geometry is asked for: a tile
// fails at its load whether or not a frame draws the object.
TEST(VectorObjectOnDemand, DamagedRecordsAreRefusedWhenMade) {
    // The vertex rows overrun by one: 3 from 6, 4 from 5, 9 from 0 and 2 points from 7 all end at
    // 9, with 8 vertices present. In the first row the walk still needs a second pointer when the
    // table ends after a padding. The ring rows go wrong either in the object's ring index or in
    // the chain index stored in the ring.
    const Shape damaged[] = {
        {"walk runs off the chain table",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         2,
         {chainPointer(2, 0), chainPadding(1, 1)},
         {}},
        {"negative first chain", JubVertexEncoding_U8, JubGeometryType_Line, -1, 1, {chainPointer(2, 0)}, {}},
        {"pointer beyond the vertices",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         1,
         {chainPointer(3, 6)},
         {}},
        {"pointer before the vertices",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         1,
         {chainPointer(2, -1)},
         {}},
        {"negative pointer count",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         1,
         {chainPointer(-2, 0)},
         {}},
        {"padded pointer beyond the vertices",
         JubVertexEncoding_U8,
         JubGeometryType_Line,
         0,
         1,
         {chainPadding(1, 1), chainPointer(4, 5)},
         {}},
        {"ring beyond the ring table",
         JubVertexEncoding_U8,
         JubGeometryType_Area,
         1,
         1,
         {chainPointer(2, 0)},
         {{1, 0}}},
        {"ring chain index beyond",
         JubVertexEncoding_U8,
         JubGeometryType_Area,
         0,
         1,
         {chainPointer(2, 0)},
         {{1, 1}}},
        {"ring chain index negative",
         JubVertexEncoding_U8,
         JubGeometryType_Area,
         0,
         1,
         {chainPointer(2, 0)},
         {{1, -5}}},
        {"ring pointer beyond the vertices",
         JubVertexEncoding_U8,
         JubGeometryType_Area,
         0,
         1,
         {chainPointer(9, 0)},
         {{1, 0}}},
        {"points beyond", JubVertexEncoding_U8, JubGeometryType_Point, 7, 2, {}, {}},
    };
    for (const Shape& s : damaged) {
        const QSharedPointer<JubVectorObject::Tables> tables = tablesOf(s);
        // This confirms that the row is damaged by the reference build's measure too, so the late
        // object is not stricter than it. Only the exception type is compared here, not its text.
        EXPECT_THROW(atOnce(s, *tables), JubException) << s.what << ": the build at once accepts it";
        try {
            // The temporary is never asked for geometry, so an exception can come only from making
            // it. The try block is used because EXPECT_THROW would not give access to the message.
            JubVectorObject({}, recordOf(s), tables);
            ADD_FAILURE() << s.what << ": accepted";
        } catch (const JubException& e) {
            EXPECT_STREQ(e.what(), "Vector object outside its tables") << s.what;
        }
    }
    // With count 0 and empty tables no range can be violated, so the type alone must cause the
    // refusal, and it is told apart from table damage by its own exception type.
    const Shape unknown{"unknown type", JubVertexEncoding_U8, 0x33, 0, 0, {}, {}};
    EXPECT_THROW(JubVectorObject({}, recordOf(unknown), tablesOf(unknown)), JubNotImplementedException);
}
