// Vector tiles: the block's header and tables, the six vertex encodings (by hand and against a
// numpy decoder), soundings, the tile's own feature records, z-order runs, ENC tiles, and
// damaged blocks refused with the loader's errors.

#include "chartengine/tiles/jub_vector_tile.h"

#include <random>
#include <sstream>

#include "chartengine/features/jub_feature.h"
#include "chartengine/query/jub_view_options.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_tile_samples.h"
#include "fixtures/run_program.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

using Rec = std::vector<uint8_t>;

// Z-orders of the chart's features 0 to 8.
const std::vector<float> kZOrders = {1, 2, 3, 5, -1, 0, 4, 7, 6};

// The text of what a load throws, with the kind for JubNotImplementedException.
std::string thrown(const std::function<void()>& fn) {
    // An empty result means that fn returned normally, so callers compare with "" to assert a
    // clean load. The prefix tells a refusal for an unsupported format from one for damaged data,
    // and an exception of another type passes through and fails the test.
    try {
        fn();
    } catch (const JubException& e) {
        return e.what();
    } catch (const JubNotImplementedException& e) {
        return std::string("not implemented: ") + e.what();
    }
    return "";
}

// An open chart plus the means to load a tile from a payload built in memory. The payload given to
// load does not go through the file; the chart supplies the features that the tile's objects refer
// to by number. A tile gets a weak reference to the file, so the chart has to be alive while load
// runs.
struct TileChart {
    chart_test::OpenChart chart;
    ChartWriter w;
    int stored = -1;  // a vector tile block in the file

    // The chart's features take their z-orders from kZOrders, so an object of feature 3 is
    // expected to report 5. Giving encZOrder adds the ENC features; left out, the chart has none.
    // types sets the feature types by position, as in {0, 7, 0}, which gives feature 1 the type 7.
    explicit TileChart(std::optional<float> encZOrder = {}, const std::vector<int32_t>& types = {})
        : w(sampleTileFeatures(kZOrders, encZOrder, types)) {
        // The block has to be added before the chart is opened on the writer. Its two bytes are
        // too short for a tile header; what the tests take from it is its offset in the file, for
        // a tile created without being loaded.
        stored = w.add(dataBlock(JubBlockId_VectorTile, {1, 0}));
        chart.open(w);
    }
    // Each call creates a new tile, so refused payloads and good ones can follow each other on one
    // chart. The block id decides between chart and ENC features, and the fixed tile id (3, 5, 4)
    // and layer 2 are what the first test checks against.
    QSharedPointer<JubVectorTile> load(const std::vector<uint8_t>& payload,
                                       uint16_t id = JubBlockId_VectorTile,
                                       unsigned options = JubTileOptions_None,
                                       JubRenderAssetsPtr assets = JubRenderAssetsPtr(), uint8_t flags = 0) {
        const JubBlockPtr block(
            new JubBlock(chart_test::qbytes(payload), (JubBlockId)id, (JubBlockFlags)flags, 0));
        return JubVectorTile::Create(JubTileId(3, 5, 4), 2, block, chart.file.toWeakRef(), assets, 0, true,
                                     options);
    }
};

// One point object over the whole vertex table of a tile of that encoding.
VectorTile pointTile(uint8_t encoding, uint8_t insignificantBits, const std::vector<uint8_t>& vertices,
                     uint16_t count) {
    // The object uses feature 0 and starts at vertex 0, so its points come out in the order of the
    // vertex table. count has to agree with the bytes in vertices: one more than they hold and the
    // load refuses the object as outside its tables.
    VectorTile t;
    t.vertexEncoding = encoding;
    t.insignificantBits = insignificantBits;
    t.vertices = vertices;
    t.objects = {vectorObject(0, 0, count, 0, JubGeometryType_Point)};
    return t;
}

// Pins the byte layout of the header with a tile small enough to add up by hand: 40 bytes of
// header, one object record of 12 and one U8 vertex of 2 make 54.
TEST(VectorTile, TheSmallestTileHoldsOnePoint) {
    TileChart c;
    VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U8;
    t.objects = {vectorObject(7, 0, 1, 0, JubGeometryType_Point)};
    t.vertices = {128, 64};
    const std::vector<uint8_t> payload = vectorTilePayload(t);
    ASSERT_EQ(payload.size(), 54u);
    // The first offset, 40, is where the objects start. Rings and chains are empty, so their
    // offsets and that of the vertices are all 52; the two vertex bytes move the remaining offsets
    // to 54. An empty table is thus one whose offset equals the next.
    const std::vector<uint8_t> header = Bytes()
                                            .u8(40)
                                            .u8(0)
                                            .u8(0)
                                            .u8(0)
                                            .i32(40)
                                            .i32(52)
                                            .i32(52)
                                            .i32(52)
                                            .i32(54)
                                            .i32(54)
                                            .i32(54)
                                            .i32(54)
                                            .i32(54)
                                            .data();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), payload.begin()));

    const auto tile = c.load(payload, JubBlockId_VectorTile, JubTileOptions_None, {}, kBlockOpaque);
    ASSERT_TRUE(tile->loaded());
    EXPECT_TRUE(tile->opaque());
    EXPECT_FALSE(tile->useEnc());
    EXPECT_EQ(tile->GetLayer(), 2);
    EXPECT_EQ(tile->GetVertexEncoding(), JubVertexEncoding_U8);
    ASSERT_EQ(tile->objects().size(), 1u);
    const JubVectorObject& o = tile->objects()[0];
    EXPECT_EQ(o.feature()->zOrder(), 7.0f);
    ASSERT_EQ(o.points().size(), 1);
    // A U8 coordinate is scaled by 256 / 255, so that 255 reaches the far edge of a 256 unit tile:
    // 128 * 256 / 255 = 128.50197 and 64 * 256 / 255 = 64.25098.
    EXPECT_FLOAT_EQ(o.points()[0].x(), 128.501968f);
    EXPECT_FLOAT_EQ(o.points()[0].y(), 64.2509842f);
    EXPECT_EQ(tile->GetObjects().size(), 1);
    // Pixel origin of tile (3, 5) at the chart's tile size.
    EXPECT_EQ(tile->tileRenderAssets()->m_xOffset, 3 * 256);
    EXPECT_EQ(tile->tileRenderAssets()->m_yOffset, 5 * 256);
    ASSERT_TRUE(tile->GetRenderItems());
    EXPECT_TRUE(tile->GetRenderItems()->isEmpty());
    // Loaded once only.
    const JubBlockPtr again(
        new JubBlock(chart_test::qbytes(payload), JubBlockId_VectorTile, JubBlockFlags_None, 0));
    // The second block holds the same valid payload, so the refusal comes from the tile's state
    // and not from the data.
    EXPECT_EQ(thrown([&] { tile->Load(JubTileId(), 0, again, c.chart.file.toWeakRef(), 0); }),
              "Tile already loaded");
}

// One row of the hand-computed table. The number of vertices is not stored but derived as half the
// size of expected, so vertices must hold exactly that many pairs in the row's encoding.
struct EncodingCase {
    const char* name;
    uint8_t encoding, insignificantBits;
    std::vector<uint8_t> vertices;
    std::vector<float> expected;  // x, y per vertex
};

// Here the expected numbers are worked out by hand; the numpy test below covers the same rules on
// larger tables.
TEST(VectorTile, EveryEncodingDecodesToItsRounding) {
    // The fill copies a value's top bits into its insignificant low bits: with 8 of 16 bits,
    // 0xAB00 becomes 0xABAB = 43947, and 43947 * 256 / 65535 = 171.6706. It is decided per vertex:
    // in the row where y is 0x1201, a low bit is set, so x stays 0xAB00 and gives 171.0026. Delta
    // sums wrap at the width of the encoding: in 8 bits 250 + 10 = 260 becomes 4, which scales to
    // 4.0157.
    const EncodingCase cases[] = {
        {"U8",
         JubVertexEncoding_U8,
         0,
         Bytes().u8(0).u8(255).u8(128).u8(64),
         {0, 256, 128.501968f, 64.2509842f}},
        {"U8 ignores insignificant bits", JubVertexEncoding_U8, 4, Bytes().u8(0x10).u8(0), {16.0627460f, 0}},
        {"U16",
         JubVertexEncoding_U16,
         0,
         Bytes().u16(65535).u16(0).u16(32768).u16(1),
         {256, 0, 128.001953f, 0.0039063096f}},
        {"U16 filled", JubVertexEncoding_U16, 8, Bytes().u16(0xAB00).u16(0x1200), {171.670593f, 18.0705891f}},
        {"U16 exact when a low bit is set",
         JubVertexEncoding_U16,
         8,
         Bytes().u16(0xAB00).u16(0x1201),
         {171.002609f, 18.0041809f}},
        {"U32",
         JubVertexEncoding_U32,
         0,
         Bytes().u32(4294967295u).u32(0).u32(2147483648u).u32(1),
         {256, 0, 128, 5.96046448e-08f}},
        {"U32 filled",
         JubVertexEncoding_U32,
         16,
         Bytes().u32(0xFFFF0000u).u32(0x80000000u),
         {256, 128.001953f}},
        {"Delta8 wraps",
         JubVertexEncoding_Delta8,
         0,
         Bytes().u8(250).u8(0).u8(10).u8(0),
         {250.980408f, 0, 4.01568651f, 0}},
        {"Delta16 wraps",
         JubVertexEncoding_Delta16,
         0,
         Bytes().u16(0xFFFF).u16(1).u16(2).u16(0xFFFF),
         {256, 0.0039063096f, 0.0039063096f, 0}},
        // The second sum continues from 0x1200, not from the filled 0x1212.
        {"Delta16 fills the sums it scales",
         JubVertexEncoding_Delta16,
         8,
         Bytes().u16(0x1200).u16(0x3400).u16(0x0100).u16(0),
         {18.0705891f, 52.2039223f, 19.0745106f, 52.2039223f}},
        {"Delta32",
         JubVertexEncoding_Delta32,
         0,
         Bytes().u32(0xFFFFFFFFu).i32(16).u32(2).i32(-16),
         {256, 9.53674316e-07f, 5.96046448e-08f, 0}},
    };
    TileChart c;
    for (const EncodingCase& k : cases) {
        const size_t n = k.expected.size() / 2;
        const auto tile =
            c.load(vectorTilePayload(pointTile(k.encoding, k.insignificantBits, k.vertices, (uint16_t)n)));
        ASSERT_EQ(tile->objects().size(), 1u) << k.name;
        const QVector<QPointF>& p = tile->objects()[0].points();
        ASSERT_EQ((size_t)p.size(), n) << k.name;
        for (size_t i = 0; i < n; i++) {
            // The comparison is exact on purpose. A decoder that multiplies in another order or
            // precision may differ in the last bit of the float, and a tolerance would hide that.
            EXPECT_EQ((float)p[i].x(), k.expected[2 * i]) << k.name << " vertex " << i;
            EXPECT_EQ((float)p[i].y(), k.expected[2 * i + 1]) << k.name << " vertex " << i;
        }
    }
}

// numpy decodes the same random vertex tables from the format's rules alone.
TEST(VectorTile, EncodingsMatchNumpyOnRandomTables) {
    // Decodes in the same three steps as the format: running sums for encodings 4 to 6, the fill,
    // then scaling. Summing in 64 bits and reducing afterwards equals wrapping at each step,
    // because 2^W divides 2^64. The fill is skipped for 8 bit values and when n is 0 or the full
    // width. The scaling differs by encoding in where it rounds to float32, which matters because
    // the results are compared exactly. repr prints enough digits to read the same double back.
    const char* script =
        "import sys\n"
        "import numpy as np\n"
        "enc, n = int(sys.argv[1]), int(sys.argv[2])\n"
        "raw = open(sys.argv[3], 'rb').read()\n"
        "dt = {0: '<u1', 1: '<u2', 2: '<u4', 4: '<u1', 5: '<u2', 6: '<u4'}[enc]\n"
        "v = np.frombuffer(raw, dtype=dt).reshape(-1, 2).astype(np.uint64)\n"
        "W = np.dtype(dt).itemsize * 8\n"
        "if enc >= 4:\n"
        "    v = np.cumsum(v, axis=0, dtype=np.uint64) % np.uint64(1 << W)\n"
        "if W > 8 and 1 <= n < W:\n"
        "    mask = np.uint64((1 << n) - 1)\n"
        "    keep = ((v[:, 0] & mask) != 0) | ((v[:, 1] & mask) != 0)\n"
        "    v = np.where(keep[:, None], v, v | (v >> np.uint64(W - n)))\n"
        "f32 = np.float32\n"
        "if enc in (0, 4): out = v.astype(f32) * (f32(256) / f32(255))\n"
        "elif enc == 1: out = (v.astype(np.float64) * (256 / 65535)).astype(f32)\n"
        "elif enc == 2: out = (v.astype(np.float64) / 4294967295).astype(f32) * f32(256)\n"
        "elif enc == 5: out = v.astype(f32) * (f32(256) / f32(65535))\n"
        "else: out = v.astype(f32) * f32(2.0 ** -24)\n"
        "print(' '.join(repr(float(x)) for x in out.ravel()))\n";
    // The bit counts include edge cases besides ordinary fills: 16 for U16 is the whole width,
    // where no fill takes place, and 3 for Delta8 must have no effect because 8 bit values are not
    // filled.
    const struct {
        uint8_t encoding, bits;
    } runs[] = {{JubVertexEncoding_U8, 0},      {JubVertexEncoding_U16, 0},
                {JubVertexEncoding_U16, 8},     {JubVertexEncoding_U16, 16},
                {JubVertexEncoding_U32, 0},
                {JubVertexEncoding_U32, 12},    {JubVertexEncoding_Delta8, 3},
                {JubVertexEncoding_Delta16, 0}, {JubVertexEncoding_Delta16, 5},
                {JubVertexEncoding_Delta32, 0}, {JubVertexEncoding_Delta32, 20}};
    TileChart c;
    TempDir dir;
    // The fixed seed makes a failing table come back on the next run. The generator is shared by
    // the runs, so adding or reordering runs changes the tables of those that follow.
    std::mt19937 random(56);
    // Not a multiple of four: decoders that take vertices four at a time finish one by one.
    const int count = 303;
    for (const auto& r : runs) {
        const int size = r.encoding == JubVertexEncoding_U8 || r.encoding == JubVertexEncoding_Delta8     ? 1
                         : r.encoding == JubVertexEncoding_U16 || r.encoding == JubVertexEncoding_Delta16 ? 2
                                                                                                          : 4;
        // The tables are written as little-endian values, which is how the script's '<' types read
        // them.
        Bytes table;
        for (int i = 0; i < 2 * count; i++) {
            uint32_t v = random();
            // Every third vertex has its insignificant bits clear, so the fill is taken.
            if (r.bits && (i / 2) % 3 == 0) v &= ~((1u << r.bits) - 1);
            if (size == 1) table.u8(v & 0xFF);
            if (size == 2) table.u16(v & 0xFFFF);
            if (size == 4) table.u32(v);
        }
        // The path is the same for each run, so a run overwrites the table of the one before.
        const std::string path = dir.file("vertices");
        ASSERT_TRUE(writeFile(path, std::string(table.data().begin(), table.data().end())));
        std::string out;
        // With -c, Python puts "-c" itself in sys.argv[0], so the encoding, the bit count and the
        // path arrive as arguments 1 to 3. The test needs this interpreter to have numpy; without
        // it the exit status is not 0 and the test stops here.
        ASSERT_EQ(runProgram({"/usr/bin/python3", "-c", script, std::to_string(r.encoding),
                              std::to_string(r.bits), path},
                             "", &out),
                  0);
        std::istringstream in(out);
        std::vector<double> expected;
        for (double d; in >> d;) expected.push_back(d);
        // Reading stops at the first word that is not a number, so this check also catches broken
        // or truncated output before the loop below indexes into expected.
        ASSERT_EQ(expected.size(), (size_t)2 * count);
        const auto tile = c.load(vectorTilePayload(pointTile(r.encoding, r.bits, table.data(), count)));
        const QVector<QPointF>& p = tile->objects().at(0).points();
        ASSERT_EQ(p.size(), count);
        // Mismatches are counted so that a wrong decoder gives one failure per run instead of
        // hundreds. Comparing doubles is exact here, since both sides hold float values that were
        // widened without loss.
        int mismatches = 0;
        for (int i = 0; i < count; i++)
            mismatches += p[i].x() != expected[2 * i] || p[i].y() != expected[2 * i + 1];
        EXPECT_EQ(mismatches, 0) << "encoding " << (int)r.encoding << " bits " << (int)r.bits;
    }
}

// The header's first byte states its own size, and a reader has to cope with sizes other than 40:
// fields that a short header lacks get a default, and extra bytes of a long one are skipped.
TEST(VectorTile, HeadersOfOtherStoredSizes) {
    TileChart c;
    // The vertex (0, 65535) scales to (0, 256), so a reader that took the vertices from the wrong
    // place would show up in the point checked below.
    VectorTile t = pointTile(JubVertexEncoding_U16, 0, Bytes().u16(0).u16(65535), 1);
    t.soundings = {sounding(16, 1, 2, 3)};
    // 28 bytes end at the sounding offset: the tile has no soundings, features or values.
    t.headerSize = 28;
    auto tile = c.load(vectorTilePayload(t));
    // The missing offsets fall back to the sounding offset. The sounding, feature and value tables
    // then begin and end at the same place and count as empty, although the tile was given a
    // sounding.
    EXPECT_EQ(tile->header().m_featureTableOffset, tile->header().m_soundingTablesOffset);
    EXPECT_EQ(tile->header().m_endOfTablesOffset, tile->header().m_soundingTablesOffset);
    ASSERT_EQ(tile->objects().size(), 1u);
    EXPECT_EQ(tile->objects()[0].points().at(0), QPointF(0, 256));
    // 48 bytes: 8 unknown bytes skipped, the tables found by their offsets.
    t.headerSize = 48;
    tile = c.load(vectorTilePayload(t));
    EXPECT_EQ(tile->header().m_headerSize, 48);
    EXPECT_EQ(tile->header().m_objectTableOffset, 48);
    ASSERT_EQ(tile->objects().size(), 1u);
    EXPECT_EQ(tile->objects()[0].points().at(0), QPointF(0, 256));
}

// Every object of a tile, of whichever kind, plain or virtual, is built into the tile's one block:
// the room the load makes for each kind is what its objects take (an object without room would
// keep a block of its own; one built past the room would move the geometries built before it).
TEST(VectorTile, EveryKindIsBuiltIntoTheTilesBlock) {
    TileChart c;
    // The five vertices serve all kinds at once. Chain 0 takes four vertices from vertex 0 and
    // closes a triangle, chain 1 takes two from vertex 2, and the ring is made of chain 0. Vertex
    // 4, (0, 255), belongs to no chain and is left for the point.
    VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U8;
    t.vertices = {0, 0, 255, 0, 255, 255, 0, 0, 0, 255};
    t.chains = {chainPointer(4, 0), chainPointer(2, 2)};
    t.rings = {ringRecord(1, 0)};
    for (const uint8_t virtualBit : {0, (int)JubGeometryType_Virtual})
        for (const uint8_t kind :
             {JubGeometryType_Area, JubGeometryType_Line, JubGeometryType_Point, JubGeometryType_Sounding}) {
            // The index means something different for each kind: a ring for an area, a chain for a
            // line, a vertex for a point. Line takes chain 1 and Point vertex 4, so that a
            // mixed-up table would give other coordinates. The sounding object has count 0 because
            // the tile has no soundings, yet it is still expected to get a geometry.
            const int32_t index = kind == JubGeometryType_Line ? 1 : kind == JubGeometryType_Point ? 4 : 0;
            const uint16_t count = kind == JubGeometryType_Sounding ? 0 : 1;
            t.objects.push_back(vectorObject(kind, index, count, 0, (uint8_t)(kind | virtualBit)));
        }
    const auto tile = c.load(vectorTilePayload(t));
    ASSERT_EQ(tile->objects().size(), 8u);
    // The first object's keeper serves as the reference; the loop then requires the same block
    // from all eight.
    const JubTileGeometriesPtr block = tile->objects().front().keeper();
    ASSERT_TRUE(block);
    for (const JubVectorObject& o : tile->objects()) {
        EXPECT_EQ(o.keeper(), block) << "geometry byte " << (int)o.geometryType();
        ASSERT_TRUE(o.geometry());
        EXPECT_EQ(o.geometry()->geometryByte(), o.geometryType());
    }
    // The plain kinds fill positions 0 to 3 and the virtual ones 4 to 7, so object 4 is the
    // virtual area. The cast is valid because the geometry byte was checked above, and virtual
    // areas share the class of plain ones.
    const auto& area = static_cast<const JubAreaGeometry&>(*tile->objects()[4].geometry());
    EXPECT_EQ(area.rings().front().toQPolygonF(),
              QPolygonF({QPointF(0, 0), QPointF(256, 0), QPointF(256, 256), QPointF(0, 0)}));
}

// Decoding takes three things together: render items asked for, render assets that carry view
// options, and a view that shows spot soundings or forces hazards. The cases leave out one at a
// time.
TEST(VectorTile, SoundingsAreDecodedWhenTheViewWantsThem) {
    TileChart c;
    VectorTile t;
    t.vertexEncoding = JubVertexEncoding_Delta16;  // soundings stay absolute
    // The object takes one sounding from index 1, the second record. Its x of 32768 decodes to
    // 128.00195; had it been summed with the first record's 5, as a delta, the value would be
    // 32773 and the result about 128.0215.
    t.objects = {vectorObject(1, 1, 1, 0, JubGeometryType_Sounding)};
    t.soundings = {sounding(16, 5, 5, 1), sounding(16, 32768, 65535, 123450)};
    const std::vector<uint8_t> payload = vectorTilePayload(t);

    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const JubRenderAssetsPtr assets(new JubRenderAssets);
    assets->m_viewOptions = view;
    const struct {
        const char* name;
        bool spot, force;
        int assets;  // 0 none, 1 without view options, 2 with
        unsigned options;
        bool decoded;
    } cases[] = {
        {"spot soundings shown", true, false, 2, JubTileOptions_RenderItems, true},
        {"hazards forced", false, true, 2, JubTileOptions_RenderItems, true},
        {"neither", false, false, 2, JubTileOptions_RenderItems, false},
        {"no render items asked", true, false, 2, JubTileOptions_None, false},
        {"no view options", true, false, 1, JubTileOptions_RenderItems, false},
        {"no render assets", true, false, 0, JubTileOptions_RenderItems, false},
    };
    for (const auto& k : cases) {
        // The view is shared by all the cases, so both switches are set each time; otherwise a
        // case would inherit the state left by the one before.
        view->SetSpotSounding(k.spot);
        if (k.force)
            view->enableForcedHazards();
        else
            view->disableFrocedHazards();
        const auto tile = c.load(payload, JubBlockId_VectorTile, k.options,
                                 k.assets == 2   ? assets
                                 : k.assets == 1 ? JubRenderAssetsPtr(new JubRenderAssets)
                                                 : JubRenderAssetsPtr());
        // The object itself stays in the tile whether or not its soundings are decoded; what
        // changes is that its list of soundings is empty.
        ASSERT_EQ(tile->objects().size(), 1u) << k.name;
        const QVector<JubSounding>& s = tile->objects()[0].soundings();
        ASSERT_EQ(s.size(), k.decoded ? 1 : 0) << k.name;
        if (k.decoded) {
            EXPECT_FLOAT_EQ(s[0].position().x(), 128.001953f) << k.name;
            EXPECT_EQ(s[0].position().y(), 256) << k.name;
            EXPECT_EQ(s[0].depth().ToInt(), 123450) << k.name;
        }
    }
}

// The objects' chains and points are views of the tile's vertices that count nothing: a geometry
// taken from an object (as a query or the contour follower keeps it) still reads them once the
// tile and its objects are gone.
TEST(VectorTile, GeometriesOutliveTheirTile) {
    TileChart c;
    VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U8;
    t.vertices = {0, 0, 255, 0, 255, 255, 0, 0, 0, 255};
    t.chains = {chainPointer(4, 0), chainPointer(2, 2)};
    t.rings = {ringRecord(1, 0)};
    t.objects = {vectorObject(0, 0, 1, 0, JubGeometryType_Area), vectorObject(1, 1, 1, 0, JubGeometryType_Line),
                 vectorObject(2, 4, 1, 0, JubGeometryType_Point)};
    JubGeometryPtr area, line, point;
    {
        // The tile lives in this inner scope alone, so its objects are destroyed at the closing
        // brace and the three geometry pointers are what remains. The chart stays open here; the
        // next test closes it too.
        const auto tile = c.load(vectorTilePayload(t));
        ASSERT_EQ(tile->objects().size(), 3u);
        area = tile->objects()[0].geometryPtr();
        line = tile->objects()[1].geometryPtr();
        point = tile->objects()[2].geometryPtr();
    }
    ASSERT_TRUE(area && line && point);
    const QPolygonF ring = static_cast<const JubAreaGeometry&>(*area).rings().front().toQPolygonF();
    EXPECT_EQ(ring, QPolygonF({QPointF(0, 0), QPointF(256, 0), QPointF(256, 256), QPointF(0, 0)}));
    EXPECT_EQ(static_cast<const JubLineGeometry&>(*line).chains().front().m_points,
              QVector<QPointF>({QPointF(256, 256), QPointF(0, 0)}));
    EXPECT_EQ(static_cast<const JubPointGeometry&>(*point).points(), QVector<QPointF>({QPointF(0, 256)}));
}

// A tile's objects point into the tile's block of geometries and features without counting: an
// object taken out of the tile (a selection, the list, a copy or an assignment, as queries and
// found objects keep them) keeps the block, so that its feature and geometry read the same once
// the tile and its chart are gone.
TEST(VectorTile, ObjectsTakenOutOfATileKeepTheirFeaturesAndGeometries) {
    VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U8;
    t.vertices = {0, 0, 255, 0, 255, 255, 0, 0, 0, 255};
    t.chains = {chainPointer(4, 0), chainPointer(2, 2)};
    t.rings = {ringRecord(1, 0)};
    t.objects = {vectorObject(3, 0, 1, 0, JubGeometryType_Area),
                 vectorObject(7, 1, 1, 0, JubGeometryType_Line),
                 vectorObject(8, 4, 1, 0, JubGeometryType_Point)};
    using Take = std::function<std::vector<JubVectorObject>(const JubVectorTile&)>;
    // Each entry is a way for an object to leave its tile, and each goes through different code:
    // the tile's selection, the list it returns, the copy constructor, and assignment. A way that
    // failed to take hold of the block would leave pointers into freed memory.
    const struct {
        const char* what;
        Take take;
    } cases[] = {
        {"a selection",
         [](const JubVectorTile& tile) {
             return tile.SelectObjects(30, std::vector<byte>(), std::vector<Int32>());
         }},
        {"the list",
         [](const JubVectorTile& tile) {
             const QList<JubVectorObject> list = tile.GetObjects();
             return std::vector<JubVectorObject>(list.begin(), list.end());
         }},
        {"copies", [](const JubVectorTile& tile) { return tile.objects(); }},
        {"assignments",
         [](const JubVectorTile& tile) {
             // The objects are default constructed first, so that the loop exercises assignment
             // onto an empty object and not the copy constructor.
             std::vector<JubVectorObject> out(tile.objects().size());
             for (size_t i = 0; i < out.size(); i++) out[i] = tile.objects()[i];
             return out;
         }},
    };
    for (const auto& c : cases) {
        // Declared outside the scope that holds the chart and the tile, so the objects are read
        // after both are destroyed.
        std::vector<JubVectorObject> taken;
        {
            TileChart chart;
            const auto tile = chart.load(vectorTilePayload(t));
            ASSERT_EQ(tile->objects().size(), 3u) << c.what;
            taken = c.take(*tile);
        }
        ASSERT_EQ(taken.size(), 3u) << c.what;
        // Features 3, 7 and 8 have z-orders 5, 7 and 6. These differ from each other and from the
        // positions 0 to 2, so a swapped feature would be noticed.
        const float zOrders[] = {kZOrders[3], kZOrders[7], kZOrders[8]};
        for (size_t i = 0; i < taken.size(); i++) {
            ASSERT_TRUE(taken[i].feature() && taken[i].geometry()) << c.what << " " << i;
            EXPECT_EQ(taken[i].feature()->zOrder(), zOrders[i]) << c.what << " " << i;
            // The owning pointer must lead to the very geometry the object uses, not to a copy of
            // it.
            EXPECT_EQ(taken[i].geometryPtr().data(), taken[i].geometry()) << c.what << " " << i;
        }
        EXPECT_EQ(static_cast<const JubAreaGeometry&>(*taken[0].geometry()).rings().front().toQPolygonF(),
                  QPolygonF({QPointF(0, 0), QPointF(256, 0), QPointF(256, 256), QPointF(0, 0)}))
            << c.what;
        EXPECT_EQ(static_cast<const JubLineGeometry&>(*taken[1].geometry()).chains().front().m_points,
                  QVector<QPointF>({QPointF(256, 256), QPointF(0, 0)}))
            << c.what;
        EXPECT_EQ(taken[2].points(), QVector<QPointF>({QPointF(0, 256)})) << c.what;
        // A copy of a kept object keeps the block too, after the first lets go.
        JubVectorObject last = taken[2];
        // After this, last is the one remaining object of those taken, so the block's life hangs
        // on the copy alone.
        taken.clear();
        EXPECT_EQ(last.feature()->zOrder(), kZOrders[8]) << c.what;
        EXPECT_EQ(last.points(), QVector<QPointF>({QPointF(0, 256)})) << c.what;
    }
}

// A tile may bring its own feature records, and these take precedence over the chart's table.
TEST(VectorTile, ObjectsTakeTheTilesOwnFeatureRecords) {
    TileChart c;
    VectorTile t = pointTile(JubVertexEncoding_U8, 0, Bytes().u8(1).u8(2), 1);
    // Feature 40 is not in the chart's table; the tile's own record names definition 3.
    t.objects = {vectorObject(40, 0, 1, 0, JubGeometryType_Point)};
    // The record names definition 3, hence z-order 5 below. The object's number, 40, lies past the
    // end of this one-record table as well, so it cannot be what finds the record.
    t.features = {featureRecord(3, 0)};
    t.attributeValues = {0, 0, 0, 0};
    auto tile = c.load(vectorTilePayload(t));
    ASSERT_EQ(tile->objects().size(), 1u);
    EXPECT_EQ(tile->objects()[0].feature()->zOrder(), 5.0f);
    // Without the records the number must lie in the chart's table.
    t.features.clear();
    // Values go with the records: both tables are emptied so that the tile carries no feature data
    // of its own.
    t.attributeValues.clear();
    TileChart fresh;
    EXPECT_EQ(thrown([&] { fresh.load(vectorTilePayload(t)); }), "Feature number out of range");
}

// Objects keep their stored order. A run starts where an object's z-order is higher than that of
// the current run; equal or lower ones join it. Features 6, 8, 7, 3, 2, 7 have z-orders 4, 6, 7,
// 5, 3, 7, which gives the runs 4 over [0, 1), 6 over [1, 2) and 7 over [2, 6). The run's z-order
// is therefore the highest among its objects, and the runs rise strictly.
TEST(VectorTile, ObjectsRunByRisingZOrder) {
    // Feature i has z-order kZOrders[i]: 1, 2, 3, 5, -1, 0, 4, 7, 6.
    const struct {
        std::vector<int> features;
        std::vector<std::array<double, 3>> runs;  // z-order, begin, end
    } cases[] = {
        {{}, {}},
        {{0, 0, 1, 1, 2}, {{1, 0, 2}, {2, 2, 4}, {3, 4, 5}}},
        {{1, 0}, {{2, 0, 2}}},
        {{3, 0, 3, 1, 2}, {{5, 0, 5}}},
        {{4, 0}, {{-1, 0, 1}, {1, 1, 2}}},
        {{6, 8, 7, 3, 2, 7}, {{4, 0, 1}, {6, 1, 2}, {7, 2, 6}}},
    };
    TileChart c;
    for (const auto& k : cases) {
        VectorTile t = pointTile(JubVertexEncoding_U8, 0, {0, 0}, 1);
        // Drops the object that pointTile adds, so that the empty case really has none. The new
        // objects all use vertex 0, since nothing but their features matters here.
        t.objects.clear();
        for (int f : k.features) t.objects.push_back(vectorObject(f, 0, 1, 0, JubGeometryType_Point));
        const auto tile = c.load(vectorTilePayload(t));
        ASSERT_EQ(tile->objects().size(), k.features.size());
        std::vector<std::array<double, 3>> runs;
        for (const VectorTileZOrderTracker& r : tile->zOrders())
            runs.push_back({r.m_zOrder, (double)r.m_begin, (double)r.m_end});
        EXPECT_EQ(runs, k.runs) << ::testing::PrintToString(k.features);
        // The drawing order walks the runs' z-orders upward from -100.
        std::vector<double> walked;
        // GetNextObjectZOrder gives the next run's z-order above its argument, or the argument
        // itself when there is none, and that ends the loop. The start of -100 has to lie below
        // the lowest z-order of the chart, which is -1.
        for (double z = -100, next; (next = tile->GetNextObjectZOrder(z)) > z; z = next)
            walked.push_back(next);
        std::vector<double> zs;
        for (const auto& r : k.runs) zs.push_back(r[0]);
        EXPECT_EQ(walked, zs);
    }
}

// Feature 1 is a tide station, which the view hides: filtered loads leave its object out.
TEST(VectorTile, FilteredLoadsKeepWhatTheViewShows) {
    VectorTile t = pointTile(JubVertexEncoding_U8, 0, {0, 0}, 1);
    t.objects = {vectorObject(0, 0, 1, 0, JubGeometryType_Point),
                 vectorObject(1, 0, 1, 0, JubGeometryType_Point),
                 vectorObject(2, 0, 1, 0, JubGeometryType_Point)};
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    // The view hides the type that the chart below gives to feature 1, so a filtered load drops
    // the object with z-order 2 and leaves those with 1 and 3 in their order.
    view->disableTideStations();
    const JubRenderAssetsPtr assets(new JubRenderAssets);
    assets->m_viewOptions = view;
    // The last case passes the same assets and view without the filter option, which shows that
    // the option and not the mere presence of a view removes objects.
    const struct {
        unsigned options;
        std::vector<float> zOrders;
    } cases[] = {
        {JubTileOptions_FilterObjects, {1, 3}},
        {JubTileOptions_FilterObjects | JubTileOptions_RenderItems, {1, 3}},
        {JubTileOptions_None, {1, 2, 3}},
    };
    for (const auto& k : cases) {
        TileChart c({}, {0, 7, 0});
        const auto tile = c.load(vectorTilePayload(t), JubBlockId_VectorTile, k.options, assets);
        std::vector<float> zOrders;
        for (const JubVectorObject& o : tile->objects()) zOrders.push_back(o.feature()->zOrder());
        EXPECT_EQ(zOrders, k.zOrders) << k.options;
    }
}

// The same payload is loaded under two block ids, so the id alone decides which feature table
// number 0 refers to: z-order 9 from the ENC features, 1 from the chart's.
TEST(VectorTile, EncTilesTakeTheEncFeatures) {
    VectorTile t = pointTile(JubVertexEncoding_U8, 0, {0, 0}, 1);
    const std::vector<uint8_t> payload = vectorTilePayload(t);
    TileChart enc(9.0f);
    auto tile = enc.load(payload, JubBlockId_EncTile);
    EXPECT_TRUE(tile->useEnc());
    ASSERT_EQ(tile->objects().size(), 1u);
    EXPECT_EQ(tile->objects()[0].feature()->zOrder(), 9.0f);
    tile = enc.load(payload, JubBlockId_VectorTile);
    ASSERT_EQ(tile->objects().size(), 1u);
    EXPECT_EQ(tile->objects()[0].feature()->zOrder(), 1.0f);
    // A chart without ENC features gives an ENC tile none.
    TileChart plain;
    // Unlike a number beyond the chart's table, which throws, a chart with no ENC features at all
    // makes the load succeed with no objects.
    EXPECT_TRUE(plain.load(payload, JubBlockId_EncTile)->objects().empty());
}

// The samples the fuzz seeds are made of load whole, as chart and as ENC tiles.
TEST(VectorTile, SamplePayloadsLoadEveryObject) {
    // The chart gets ENC features because the samples are loaded as ENC tiles too, and without
    // them those would come out empty.
    TileChart c(9.0f);
    for (const auto& [name, payload] : sampleVectorTilePayloads()) {
        // The expected count comes from the payload itself: the object table runs from the offset
        // at byte 4 to the ring offset at byte 8, in records of 12 bytes, so offsets 40 and 52
        // give one object. Reading just the low two bytes of each offset is enough while the
        // samples' offsets stay below 65536.
        const auto records = (size_t)(JubVectorObject::tableCount(payload[4] | payload[5] << 8,
                                                                  payload[8] | payload[9] << 8, 12));
        for (uint16_t id : {JubBlockId_VectorTile, JubBlockId_EncTile}) {
            QSharedPointer<JubVectorTile> tile;
            ASSERT_EQ(thrown([&] { tile = c.load(payload, id); }), "") << name;
            EXPECT_EQ(tile->objects().size(), records) << name << " " << id;
        }
    }
}

// Starts from a tile that loads and damages one thing per case, so that each error text can be
// traced to its cause.
TEST(VectorTile, DamagedBlocksAreRefused) {
    VectorTile base;
    // The tables hold two vertices, one ring, one chain and one sounding, which sets the limits
    // for the cases below. For example, points from index 1 with count 2 would end at 3, past the
    // two vertices.
    base.vertexEncoding = JubVertexEncoding_U16;
    base.vertices = Bytes().u16(1).u16(2).u16(3).u16(4);  // two vertices
    base.rings = {Bytes().i32(1).i32(0)};
    base.chains = {Bytes().i32(2).u8(0).u8(0).u16(0).i32(0)};
    base.soundings = {sounding(16, 1, 1, 10)};
    // Works on a copy of base, so the object of one case does not reach the next.
    const auto withObject = [&](Rec object) {
        VectorTile t = base;
        t.objects = {object};
        return vectorTilePayload(t);
    };
    // Overwrites one four-byte header field of a payload that is otherwise good; at is a byte
    // position, such as 8 for the ring offset. Its object covers exactly the two vertices, so the
    // patched offset is the one reason for a refusal.
    const auto patched = [&](size_t at, int32_t value) {
        std::vector<uint8_t> p = withObject(vectorObject(0, 0, 2, 0, JubGeometryType_Point));
        memcpy(p.data() + at, &value, 4);
        return p;
    };
    // Three bytes are taken off the end while the header keeps its offsets. They are still in
    // order, but the last of them now points past the payload, which is a separate check.
    std::vector<uint8_t> cut = withObject(vectorObject(0, 0, 2, 0, JubGeometryType_Point));
    cut.resize(cut.size() - 3);
    // In the two cases of unsupported encodings the header has its full 40 bytes, with zero for
    // all offsets, so the size check passes and the encoding in byte 1 is what gets refused.
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        std::string error;
    } cases[] = {
        {"empty payload", {}, "Error reading vector tile header"},
        {"header shorter than its size", Bytes().u8(40).u8(1).fill(10, 0),
         "Error reading vector tile header"},
        {"header size below its own byte", Bytes().u8(0).fill(39, 0), "Error reading vector tile header"},
        {"negative object table", patched(4, -12), "Vector tile tables out of order"},
        {"ring table before the objects", patched(8, 20), "Vector tile tables out of order"},
        {"vertices before the chains", patched(16, 30), "Vector tile tables out of order"},
        {"end before the values", patched(36, 10), "Vector tile tables out of order"},
        {"tables beyond the payload", cut, "Vector tile tables beyond the block"},
        {"points beyond the vertices", withObject(vectorObject(0, 1, 2, 0, JubGeometryType_Point)),
         "Vector object outside its tables"},
        {"negative vertex index", withObject(vectorObject(0, -1, 1, 0, JubGeometryType_VirtualPoint)),
         "Vector object outside its tables"},
        {"chains beyond the table", withObject(vectorObject(0, 1, 1, 0, JubGeometryType_Line)),
         "Vector object outside its tables"},
        {"rings beyond the table", withObject(vectorObject(0, 0, 2, 0, JubGeometryType_VirtualArea)),
         "Vector object outside its tables"},
        {"soundings beyond the table", withObject(vectorObject(0, 0, 2, 0, JubGeometryType_Sounding)),
         "Vector object outside its tables"},
        {"geometry type without objects", withObject(vectorObject(0, 0, 1, 0, JubGeometryType_Point63)),
         "not implemented: Unsupported geometry type."},
        {"Root63 vertices", Bytes().u8(40).u8(JubVertexEncoding_Root63).fill(38, 0),
         "not implemented: Unsupported vertex encoding"},
        {"unknown encoding", Bytes().u8(40).u8(7).fill(38, 0),
         "not implemented: Unsupported vertex encoding"},
    };
    TileChart c;
    // One chart serves all the cases, which also shows that a refused load does not spoil those
    // after it. The loop below then covers the other side of each limit, with elements that end
    // exactly at the end of their tables. Its object of type None has index -1 and still loads, as
    // it refers to no elements.
    for (const auto& k : cases) EXPECT_EQ(thrown([&] { c.load(k.payload); }), k.error) << k.name;
    // Elements inside their tables load.
    for (Rec o :
         {vectorObject(0, 0, 2, 0, JubGeometryType_Point), vectorObject(0, 0, 1, 0, JubGeometryType_Line),
          vectorObject(0, 0, 1, 0, JubGeometryType_Area), vectorObject(0, 0, 1, 0, JubGeometryType_Sounding),
          vectorObject(0, -1, 0, 0, JubGeometryType_None)})
        EXPECT_EQ(thrown([&] { c.load(withObject(o)); }), "");
}

// Covers tiles that have no data: one known by its place in the file but not loaded, one whose
// file is gone, and one created from nothing.
TEST(VectorTile, TilesOfALostFileAndUnloadedForms) {
    VectorTile t = pointTile(JubVertexEncoding_U8, 0, {0, 0}, 1);
    const JubBlockPtr block(
        new JubBlock(chart_test::qbytes(vectorTilePayload(t)), JubBlockId_VectorTile, JubBlockFlags_None, 0));
    QWeakPointer<JubFile> lost;
    {
        TileChart c;
        lost = c.chart.file.toWeakRef();
        // Takes the stored block's offset instead of a block, and does not read it. The pixel
        // origin, 1 * 256, and the render items must be there already, since they depend on the
        // tile id and not on its content.
        const auto unloaded =
            JubVectorTile::Create(JubTileId(1, 1, 1), 0, lost, c.w.offsetOf(c.stored), false);
        EXPECT_FALSE(unloaded->loaded());
        EXPECT_TRUE(unloaded->objects().empty());
        ASSERT_TRUE(unloaded->GetRenderItems());
        EXPECT_EQ(unloaded->tileRenderAssets()->m_xOffset, 256);
    }
    // The chart closed at the end of the scope above, so the weak reference no longer leads to a
    // file. The block is complete and in memory, yet the load still refuses, because it needs the
    // file as well.
    EXPECT_EQ(thrown([&] { JubVectorTile::Create(JubTileId::Root(), 0, block, lost, true, 0); }),
              "file lost");
    const auto empty = JubVectorTile::Create();
    EXPECT_FALSE(empty->loaded());
    // With no runs the argument comes back unchanged, which is what ends a walk over the z-orders.
    EXPECT_EQ(empty->GetNextObjectZOrder(-100), -100);
}

}  // namespace
