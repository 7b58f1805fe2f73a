// Vector tile render items: which objects get items, what each item carries, hazard marking,
// contour labels per level, and the items a deeper target tile is handed.

#include <QtCore/QtMath>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <functional>

#include "chartengine/features/jub_feature.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "feature_test_util.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// The style index that the sounding test expects on each built sounding item.
enum : int { kSoundingText = 1 };  // of the item presentation

// What a feature carries besides its definition.
struct Values {
    // The first three fields are optional or off by default, so a case can name a depth, a label
    // or a station alone. An unset field adds neither an attribute nor value bytes.
    std::optional<float> depth;       // metres, the definition's depth attribute
    // Counted in tenths of a millimetre, so 40000 stands for 4 m. When both depths are given this
    // one wins over the float attribute.
    std::optional<int32_t> jubDepth;  // 0.1 mm
    bool label = false;               // "Rock"
    std::optional<int32_t> station;
};

// Builds a feature whose attribute list and value bytes are filled in step: each add() appends a
// 4-byte attribute and the same statement writes its 4 bytes. The order of the two must stay the
// same, and the record should arrive without attributes, since any already there would have no
// bytes in front of the new ones. The record is taken by value, so the caller's copy is untouched.
JubFeaturePtr featureOf(DefinitionRecord r, const Values& v) {
    Bytes values;
    // The new attribute's position in the list serves as its first field, so it has to be read
    // before the push adds the element.
    const auto add = [&](uint16_t kind) { r.attributes.push_back({(uint32_t)r.attributes.size(), kind, 4}); };
    if (v.depth) add(JubAttributeFlag_Depth), values.f32(*v.depth);
    if (v.jubDepth) add(JubAttributeFlag_JubDepth), values.i32(*v.jubDepth);
    // 7 is the key of the dictionary entry made below, not text. The two must change together.
    if (v.label) add(JubAttributeFlag_TextLabel), values.i32(7);
    if (v.station) add(JubAttributeFlag_ObjectIndex), values.i32(*v.station);
    Bytes b;
    b.raw(definitionRecord(r));
    const JubBlockPtr block(
        new JubBlock(chart_test::qbytes(b.data()), JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    const JubFeatureDefinitionPtr definition(new JubFeatureDefinition(block->Buffer(), {}));
    // The spaces round the word are deliberate: the expected texts read "Rock", so the cases also
    // check that the label is trimmed.
    const JubDictionaryPtr dictionary(new chart_test::TextDictionary({{7, " Rock "}}));
    return JubFeature::Create(definition, chart_test::qbytesOf(values), dictionary, {});
}

// One object of each geometry over fixed tables: a point at (64, 128), a line from (32, 32) to
// (96, 96), the whole tile as an area, soundings of 1, 3 and 8 m.
JubVectorObject objectOf(const JubFeaturePtr& feature, uint8_t type, uint8_t hints = 0) {
    // Vertex 0 is the point, 1 and 2 the line, 3 to 7 the area's closed ring, whose last vertex
    // repeats its first. Positions come out as fractions of 256: the point (64, 128) gives
    // 0.25,0.5, the line's middle (64, 64) gives 0.25,0.25 and the area's centre gives 0.5,0.5.
    static const std::vector<QPointF> vertices = {{64, 128}, {32, 32},   {96, 96}, {0, 0},
                                                  {256, 0},  {256, 256}, {0, 256}, {0, 0}};
    static const std::vector<JubSounding> soundings = {{QPointF(16, 16), JubDepth::FromMeters(1)},
                                                       {QPointF(32, 16), JubDepth::FromMeters(3)},
                                                       {QPointF(48, 16), JubDepth::FromMeters(8)}};
    ChainStruct chains[2];
    // chainPointer takes a vertex count and a first vertex: chain 0 is two vertices from 1 (the
    // line), chain 1 is five from 3 (the area).
    memcpy(static_cast<void*>(&chains[0]), chainPointer(2, 1).data(), sizeof(ChainStruct));
    memcpy(static_cast<void*>(&chains[1]), chainPointer(5, 3).data(), sizeof(ChainStruct));
    // One ring made of one chain, starting at chain 1, so the area never touches the line's chain.
    const RingStruct rings[] = {{1, 1}};
    // The gaps between the offsets have to agree with the tables passed to the object: 40 to 48
    // holds the one ring, then come two chains, then three sounding records up to the feature
    // table. The vertex table takes no bytes here, because decoded points are handed over
    // directly.
    VectorTileHeaderStruct h;
    h.m_vertexEncoding = JubVertexEncoding_U8;
    h.m_ringTableOffset = 40;
    h.m_chainTableOffset = 48;
    h.m_vertexTableOffset = h.m_textHintTableOffset = h.m_soundingTablesOffset = 48 + 2 * sizeof(ChainStruct);
    h.m_featureTableOffset =
        h.m_soundingTablesOffset + 3 * (Int32)JubSounding::RecordSize(JubVertexEncoding_U8);
    VectorObjectStruct o;
    // The contour label test looks its lists up under this id, so a change here must be made there
    // too.
    o.FeatureId = 9;
    o.RenderHints = hints;
    o.GeometryType = type;
    // The mask drops the bits outside the basic type, so a virtual point or line uses the same
    // geometry as its ordinary form.
    switch (type & JubGeometryType_Type) {
        case JubGeometryType_Point:
            o.GeometryIndex = 0, o.Count = 1;
            break;
        case JubGeometryType_Line:
            o.GeometryIndex = 0, o.Count = 1;
            break;
        case JubGeometryType_Area:
            o.GeometryIndex = 0, o.Count = 1;
            break;
        default:
            // Soundings: all three entries of the table belong to the one object.
            o.GeometryIndex = 0, o.Count = 3;
    }
    return JubVectorObject(feature, o, h, rings, chains, vertices, soundings, {}, false);
}

// A chart with the presentation above and an empty tile (3, 5, 4) loaded with render assets.
struct ItemTile {
    // Declared first and so destroyed last: the tile, which is given only a weak reference to the
    // chart file, goes before it.
    chart_test::OpenChart chart;
    // Shared with the assets, so a test can change the options after the tile is built and the
    // next createRenderItems call sees them.
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    JubRenderAssetsPtr assets{new JubRenderAssets};
    QSharedPointer<JubVectorTile> tile;

    // Chart feature 0 takes the linked icon, unless features are given.
    explicit ItemTile(bool leaf = true, std::vector<std::vector<uint8_t>> objects = {},
                      std::vector<uint8_t> vertices = {}, std::vector<std::vector<uint8_t>> chains = {},
                      std::vector<DefinitionRecord> features = {}) {
        chart_test::guiApp();  // sounding digits are drawn in the presentation's font
        // The default feature uses point definition 1, the icon described as "i1(8,4)link". Tests
        // that build objects with objectOf bring their own features and don't depend on it.
        if (features.empty()) {
            features.resize(1);
            features[0].point = 1;
        }
        ChartWriter w = tileFeatureChart(features);
        // The presentation chain has to be in the writer before the chart is opened from it, as
        // the assets below take their presentation from the opened file.
        w.setChain(ChainField::Presentation, w.chain(itemPresentationBlocks()));
        chart.open(w);
        // Both sources are on by default here. Cases about a missing HD source narrow this in
        // their own view function.
        view->setDepthSources(JubDepthSource_ENC | JubDepthSource_HD);
        assets->m_viewOptions = view;
        assets->m_settings = chart.source->GetJubSettings();
        assets->m_presentation = chart.file->GetPresentation();
        VectorTile t;
        t.vertexEncoding = JubVertexEncoding_U8;
        t.objects = std::move(objects);
        t.vertices = std::move(vertices);
        t.chains = std::move(chains);
        const JubBlockPtr block(new JubBlock(chart_test::qbytes(vectorTilePayload(t)), JubBlockId_VectorTile,
                                             JubBlockFlags_None, 0));
        // The tile id is x 3, y 5 at level 4. That level is where contour label levels start, and
        // its children at level 5 begin at x 6, y 10.
        tile = JubVectorTile::Create(JubTileId(3, 5, 4), 0, block, chart.file.toWeakRef(), assets, 0, leaf,
                                     JubTileOptions_RenderItems);
    }
    JubPresentationPtr presentation() const { return chart.file->GetPresentation(); }
    // Runs the tile's item building on the caller's objects instead of the tile's own and
    // describes the result in built order, so an expected list also fixes which item comes first.
    // Contour line labels are not in the result; they land in the tile's contour label lists.
    std::vector<std::string> items(const std::vector<JubVectorObject>& objects) {
        std::vector<std::string> out;
        const JubRenderItemVectorPtr built = tile->createRenderItems(objects);
        for (const JubRenderItem& i : *built) out.push_back(describe(i));
        return out;
    }
    // Flags, style and text, icon, SVG symbol, depth (with "!" for hazard digits), station, level
    // and positions.
    std::string describe(const JubRenderItem& i) const {
        // Parts are appended only when the item has them, so an expected string also proves
        // absence. For example "hazard t0:Rock i2(0,0) L0 @0.25,0.5" is a hazard with text style 0
        // and icon 2 at no offset, shown from level 0, with no depth or station.
        QString s = i.m_isHazard ? "hazard" : "plain";
        if (i.m_hasText) s += QString(" t%1:%2").arg(i.m_textStyleIndex).arg(i.m_text);
        if (i.m_hasIcon)
            s += QString(" i%1(%2,%3)%4")
                     .arg(i.m_iconIndex)
                     .arg(i.m_iconPixelOffset.x)
                     .arg(i.m_iconPixelOffset.y)
                     .arg(i.m_linkTextAndIcon ? "link" : "");
        // A negative index means no symbol, and the station id below follows the same rule, so
        // index 0 is still printed.
        if (i.m_svgSymbolIndex >= 0) s += QString(" s%1").arg(i.m_svgSymbolIndex);
        if (i.m_hasDepth) {
            s += QString(" d%1/t%2").arg(i.m_jubDepth.Meters()).arg(i.m_textStyleIndex);
            // Hazard digits are told apart only by the texture the item refers to, so the mark
            // comes from comparing that id with the presentation's hazard sounding texture.
            if (i.m_textureMapUuid == presentation()->GetHazardSoundingTextureUuid(1.0f)) s += "!";
        }
        if (i.m_tideStationId >= 0) s += QString(" st%1").arg(i.m_tideStationId);
        s += QString(" L%1").arg(i.m_minLevel);
        // Three significant digits keep the strings short but still separate 64/256, printed as
        // 0.25, from 64/255, printed as 0.251.
        for (const JubRenderPosition& p : *i.m_positions)
            s += QString(" @%1,%2").arg(p.m_location.x, 0, 'g', 3).arg(p.m_location.y, 0, 'g', 3);
        return s.toStdString();
    }
};

// The three indices pick the presentation's point, line and area definitions; -1 means the feature
// has none for that geometry.
DefinitionRecord def(int32_t type, int32_t point = -1, int32_t line = -1, int32_t area = -1) {
    DefinitionRecord r;
    r.featureType = type;
    r.point = point;
    r.line = line;
    r.area = area;
    return r;
}

// A hazard at a safety depth of 5 m for the listed type.
std::function<void(JubViewOptions&)> hazardsOf(JubFeatureTypes type) {
    // The type is captured by value because the returned function runs later, inside runCases,
    // after this call has ended.
    return [type](JubViewOptions& v) {
        v.setSafetyDepth(5);
        v.addHazardType(type);
    };
}

struct ItemCase {
    const char* what;
    DefinitionRecord definition;
    Values values;
    uint8_t geometry;
    // May be empty. runCases tests it before the call, since calling an empty std::function
    // throws.
    std::function<void(JubViewOptions&)> view;
    std::vector<std::string> want;
    // Kept last with a default so that most cases can leave it out. A value of 3 raises the item's
    // minimum level to 3, and 0x40 hides a line label.
    uint8_t hints = 0;
};

// Builds a new tile for each case, so options set by one case can't reach the next. The 1 m offset
// is set before the case's own view function, which may therefore replace it. With it an attribute
// depth of 2.5 m is shown as 3.5 where the offset applies and as 2.5 where it does not.
void runCases(const std::vector<ItemCase>& cases) {
    for (const ItemCase& c : cases) {
        ItemTile t;
        t.view->setOffsetMeters(1);
        if (c.view) c.view(*t.view);
        EXPECT_EQ(t.items({objectOf(featureOf(c.definition, c.values), c.geometry, c.hints)}), c.want)
            << c.what;
    }
}

const uint8_t P = JubGeometryType_Point, L = JubGeometryType_Line, A = JubGeometryType_Area;
// A label without a depth: nothing to filter by and nothing to compare with the safety depth.
const Values kRock{{}, {}, true, {}};
// With the offset this is 3.5 m, which lies inside a 3 to 4 m filter, outside a 5 to 10 m one and
// above the 5 m safety depth. The filter and hazard cases rely on that.
const Values kShoal{2.5f, {}, true, {}};

// Works on its own copy, so it can wrap a def() call inside a case table.
DefinitionRecord withHazardPoint(DefinitionRecord r, int32_t hazard) {
    r.hazardPoint = hazard;
    return r;
}

// Point items combine whatever the point definition and the depth provide. For a highlighted
// hazard with its own definition, a text gives two items, the hazard one first, while a contour
// point's depth figure gives only the hazard one, so the figure isn't drawn twice.
TEST(VectorTileItems, PointItemsCarryTextsIconsSymbolsDepthFiguresAndStations) {
    const auto highlight = [](JubFeatureTypes type) {
        // Differs from hazardsOf only by the symbol highlight. Points need it to get a hazard
        // item, while the line and area cases get theirs without it.
        return [type](JubViewOptions& v) {
            hazardsOf(type)(v);
            v.enableSymbolHighlight();
        };
    };
    // Replaces both default sources. An ENC contour point (type 17) then shows its figure and an
    // HD one (type 5) does not.
    const auto encOnly = [](JubViewOptions& v) { v.setDepthSources(JubDepthSource_ENC); };
    runCases({
        {"text, trimmed", def(0, 0), kRock, P, {}, {"plain t0:Rock L0 @0.25,0.5"}},
        {"bitmap icon with its anchor and link", def(0, 1), {}, P, {}, {"plain i1(8,4)link L0 @0.25,0.5"}},
        {"an SVG icon alone needs a depth attribute", def(0, 2), {}, P, {}, {}},
        {"nothing to draw", def(0, 3), kRock, P, {}, {}},
        {"no definition and no depth", def(0), kRock, P, {}, {}},
        {"virtual points too",
         def(0, 0),
         kRock,
         JubGeometryType_VirtualPoint,
         {},
         {"plain t0:Rock L0 @0.25,0.5"}},
        {"level from the render hints", def(0, 0), kRock, P, {}, {"plain t0:Rock L3 @0.25,0.5"}, 3},
        {"spot sounding figure without the offset",
         def(1),
         {2.5f, {}, false, {}},
         P,
         {},
         {"plain d2.5/t1 L0 @0.25,0.5"}},
        {"SVG icon with a depth figure",
         def(1, 2),
         {2.5f, {}, false, {}},
         P,
         {},
         {"plain s5 d2.5/t1 L0 @0.25,0.5"}},
        {"contour point figure with the offset",
         def(3),
         {2.5f, {}, false, {}},
         P,
         {},
         {"plain d3.5/t1 L0 @0.25,0.5"}},
        {"ENC contour point with the ENC source only",
         def(17),
         {2.5f, {}, false, {}},
         P,
         encOnly,
         {"plain d3.5/t1 L0 @0.25,0.5"}},
        {"ENC contour point beside HD data", def(17), {2.5f, {}, false, {}}, P, {}, {}},
        {"HD contour point without HD data", def(5), {2.5f, {}, false, {}}, P, encOnly, {}},
        {"tide station marker", def(7), {{}, {}, false, 42}, P, {}, {"plain st42 L0 @0.25,0.5"}},
        {"hazard item first when highlighted",
         withHazardPoint(def(0, 0), 4),
         kShoal,
         P,
         highlight(JubFeatureTypes_General),
         {"hazard t0:Rock i2(0,0) L0 @0.25,0.5", "plain t0:Rock L0 @0.25,0.5"}},
        {"no hazard item without highlighting",
         withHazardPoint(def(0, 0), 4),
         kShoal,
         P,
         hazardsOf(JubFeatureTypes_General),
         {"plain t0:Rock L0 @0.25,0.5"}},
        {"hazard depth figure alone, in hazard digits",
         withHazardPoint(def(3), 4),
         {2.5f, {}, false, {}},
         P,
         highlight(JubFeatureTypes_DepthContour),
         {"hazard d3.5/t1! L0 @0.25,0.5"}},
        // Without its hazard item a dangerous depth figure still shows.
        {"hazard depth figure without highlighting",
         withHazardPoint(def(3), 4),
         {2.5f, {}, false, {}},
         P,
         hazardsOf(JubFeatureTypes_DepthContour),
         {"plain d3.5/t1 L0 @0.25,0.5"}},
        {"hazard depth figure without a hazard definition",
         def(3),
         {2.5f, {}, false, {}},
         P,
         highlight(JubFeatureTypes_DepthContour),
         {"plain d3.5/t1 L0 @0.25,0.5"}},
        {"a spot sounding is never a hazard",
         withHazardPoint(def(1), 4),
         {2.5f, {}, false, {}},
         P,
         highlight(JubFeatureTypes_DepthSounding),
         {"plain d2.5/t1 L0 @0.25,0.5"}},
    });
}

TEST(VectorTileItems, FiltersCategoriesAndHazardsDecideWhichObjectsGetItems) {
    DefinitionRecord categorised = def(0, 0);
    // The default view options do not display this category, so without a hazard the object gets
    // no item.
    categorised.categories = 1;
    // Returns a function that holds copies of the two limits, because it is called only after this
    // lambda has returned.
    const auto filter = [](double shallow, double deep) {
        return [=](JubViewOptions& v) {
            v.addDepthFilter(JubFeatureTypes_General, JubDepthRange::FromMeters(shallow, deep));
        };
    };
    // The filter compares the depth after the offset: 2.5 + 1 = 3.5 lies in 3 to 4, although the
    // bare 2.5 would not. An object without a depth passes any range.
    runCases({
        {"depth inside a filter range (offset added)",
         def(0, 0),
         kShoal,
         P,
         filter(3, 4),
         {"plain t0:Rock L0 @0.25,0.5"}},
        {"depth outside every range", def(0, 0), kShoal, P, filter(5, 10), {}},
        {"no depth is not filtered", def(0, 0), kRock, P, filter(5, 10), {"plain t0:Rock L0 @0.25,0.5"}},
        {"a hazard passes the filters",
         def(0, 0),
         kShoal,
         P,
         [&](JubViewOptions& v) {
             // 5 to 10 m alone would drop the object at 3.5 m. Setting the safety depth to 5
             // brings it back, with no hazard type added in this case.
             filter(5, 10)(v);
             v.setSafetyDepth(5);
         },
         {"plain t0:Rock L0 @0.25,0.5"}},
        {"category not displayed", categorised, kShoal, P, {}, {}},
        {"category not displayed, but a hazard",
         categorised,
         kShoal,
         P,
         hazardsOf(JubFeatureTypes_General),
         {"plain t0:Rock L0 @0.25,0.5"}},
        {"hidden spot soundings",
         def(1),
         {2.5f, {}, false, {}},
         P,
         [](JubViewOptions& v) {
             // 2.5 m is within the 5 m safety depth and forced hazards are on, yet a spot sounding
             // made from a point stays hidden. Objects with sounding geometry behave differently;
             // the soundings test covers them.
             v.disableSpotSoundings();
             v.enableForcedHazards();
             v.setSafetyDepth(5);
         },
         {}},
    });
}

// The hazard label comes before the plain one for a line and after it for an area. The style
// numbers follow from that order in each pair: the first item has the hazard's or area's style 0,
// the second style 1.
TEST(VectorTileItems, LineAndAreaLabels) {
    DefinitionRecord hazardLine = def(0, -1, 0), hazardArea = def(0, -1, -1, 0);
    hazardLine.hazardLine = 2;
    hazardArea.hazardArea = 2;
    // The counted depth case gives both depths: 40000 tenths of a millimetre are 4 m, plus the
    // offset 5 m, so "d5" shows that the 2.5 m attribute was not used, which would have given 3.5.
    runCases({
        {"line label along its middle segment", def(0, -1, 0), kRock, L, {}, {"plain t1:Rock L0 @0.25,0.25"}},
        {"line definition without text", def(0, -1, 1), kRock, L, {}, {}},
        {"label hidden by the render hints", def(0, -1, 0), kRock, L, {}, {}, 0x40},
        {"line depth with the offset", def(0, -1, 0), kShoal, L, {}, {"plain t1:Rock d3.5/t1 L0 @0.25,0.25"}},
        {"counted depth replaces the attribute",
         def(0, -1, 0),
         {2.5f, 40000, false, {}},
         L,
         {},
         {"plain d5/t1 L0 @0.25,0.25"}},
        {"hazard line label first",
         hazardLine,
         kShoal,
         L,
         hazardsOf(JubFeatureTypes_General),
         {"hazard t0:Rock d3.5/t0 L0 @0.25,0.25", "plain t1:Rock d3.5/t1 L0 @0.25,0.25"}},
        {"contours go to their own lists", def(3, -1, 0), kShoal, L, {}, {}},
        {"area label at the centroid", def(0, -1, -1, 0), kRock, A, {}, {"plain t0:Rock L0 @0.5,0.5"}},
        {"area definition without text", def(0, -1, -1, 1), kRock, A, {}, {}},
        {"area depth with the offset",
         def(0, -1, -1, 0),
         kShoal,
         A,
         {},
         {"plain t0:Rock d3.5/t0 L0 @0.5,0.5"}},
        {"hazard area label second",
         hazardArea,
         kShoal,
         A,
         hazardsOf(JubFeatureTypes_General),
         {"plain t0:Rock d3.5/t0 L0 @0.5,0.5", "hazard t1:Rock d3.5/t1 L0 @0.5,0.5"}},
    });
}

TEST(VectorTileItems, SoundingsShowByVisibilityRangesAndForcedHazards) {
    const struct {
        const char* what;
        std::function<void(JubViewOptions&)> view;
        // Depths as they stand in the sounding table, without the offset, in table order.
        std::vector<double> want;
    } cases[] = {
        {"all shown", {}, {1, 3, 8}},
        {"in the depth filter",
         [](JubViewOptions& v) {
             // The filter names the general type because the soundings belong to a feature of type
             // 0. Of 1, 3 and 8 m only 3 lies between 2 and 5.
             v.addDepthFilter(JubFeatureTypes_General, JubDepthRange::FromMeters(2, 5));
         },
         {3}},
        {"hidden, forced hazards at the safety depth",
         [](JubViewOptions& v) {
             // Hidden soundings come back when they are at or above the safety depth. The limit
             // counts as dangerous: at 3 m both 1 and 3 are shown.
             v.disableSpotSoundings();
             v.enableForcedHazards();
             v.setSafetyDepth(3);
         },
         {1, 3}},
        {"hidden, forced hazards with the offset",
         [](JubViewOptions& v) {
             // The offset is added before the comparison: 1 + 1 = 2 is within 3 m, but 3 + 1 = 4
             // is not, so only the first sounding is left.
             v.disableSpotSoundings();
             v.enableForcedHazards();
             v.setSafetyDepth(3);
             v.setOffsetMeters(1);
         },
         {1}},
        {"hidden", [](JubViewOptions& v) { v.disableSpotSoundings(); }, {}},
    };
    for (const auto& c : cases) {
        ItemTile t;
        if (c.view) c.view(*t.view);
        const JubRenderItemVectorPtr items =
            t.tile->createRenderItems({objectOf(featureOf(def(0), {}), JubGeometryType_Sounding)});
        std::vector<double> depths;
        for (const JubRenderItem& i : *items) {
            // Items carry the depth with the offset in it. Taking it off again lets one table of
            // expected depths serve cases with and without an offset.
            depths.push_back(i.m_jubDepth.Meters() - t.view->offset().Meters());
            EXPECT_EQ(i.m_textStyleIndex, kSoundingText) << c.what;
            // One item per sounding, each with its own place. The assertion also guards the at(0)
            // below.
            ASSERT_EQ(i.m_positions->size(), 1) << c.what;
            // All soundings lie at y 16 of 256, which is exactly 1/16 in binary, so no rounding
            // tolerance is needed.
            EXPECT_DOUBLE_EQ(i.m_positions->at(0).m_location.y, 1.0 / 16) << c.what;
        }
        EXPECT_EQ(depths, c.want) << c.what;
    }
}

TEST(VectorTileItems, ContourLabelsPerLevelOnlyOnLeaves) {
    const struct {
        const char* what;
        bool leaf;
        uint8_t hints, geometry;
        int32_t type;
        // Minimum levels of the expected labels, in list order. The tile itself is at level 4.
        std::vector<int> levels;
    } cases[] = {
        // The line's two candidates fit first at the tile's level and one over-zoomed level.
        {"leaf: over-zoomed levels too", true, 0, L, 3, {4, 5}},
        {"not a leaf: its own level only", false, 0, L, 3, {4}},
        {"levels below the object's minimum skipped", true, 5, L, 3, {5}},
        {"HD contours take the default contour line", true, 0, L, 5, {4, 5}},
        {"virtual contours get none", true, 0, JubGeometryType_VirtualLine, 3, {}},
    };
    for (const auto& c : cases) {
        ItemTile t(c.leaf);
        // This call does two jobs: it checks that contours give no ordinary items, and it fills
        // the contour label lists read below, so it can't be moved after them. The HD case has no
        // line definition of its own (-1).
        EXPECT_TRUE(
            t.items({objectOf(featureOf(def(c.type, -1, c.type == 5 ? -1 : 0), kShoal), c.geometry, c.hints)})
                .empty())
            << c.what;
        std::vector<int> levels;
        // 9 is the feature id set in objectOf. An id without labels gives an empty list, which is
        // how the virtual contour case ends with no levels.
        for (const JubRenderItem& i : t.tile->contourLabelRenderItems().value(9)) {
            levels.push_back(i.m_minLevel);
            EXPECT_EQ(i.m_text, "Rock") << c.what;
            // Contour depths take no offset.
            if (c.type == 3) {
                EXPECT_DOUBLE_EQ(i.m_jubDepth.Meters(), 2.5) << c.what;
            }
        }
        EXPECT_EQ(levels, c.levels) << c.what;
    }
}

TEST(VectorTileItems, DeeperTargetsKeepOnlyPositionsStrictlyInside) {
    // Icons at (0, 0), (64, 64) and (255, 255) of 255: corners and a point of the first child.
    std::vector<std::vector<uint8_t>> objects;
    // Three objects of feature 0, each using the vertex with its own number.
    for (int i = 0; i < 3; i++) objects.push_back(vectorObject(0, i, 1, 0, JubGeometryType_Point));
    ItemTile t(true, objects, {0, 0, 64, 64, 255, 255});
    const JubRenderItemVectorPtr all = t.tile->GetRenderItems();
    ASSERT_EQ(all->size(), 3);
    // Asking for the tile's own id returns the very same list, not an equal copy.
    EXPECT_EQ(t.tile->GetRenderItems(QSharedPointer<JubTileId>(new JubTileId(3, 5, 4))), all);
    // Child positions are rescaled from the parent. 64/255 is about 0.251, so in child (6, 10) it
    // becomes 0.502, while (0, 0) sits on the edge and is dropped. In (7, 11) the last point
    // becomes 1, again an edge. Two levels down 4 * 0.251 = 1.004 falls just outside (12, 20) and
    // lands at 0.004 in (13, 21).
    const struct {
        JubTileId target;
        std::vector<double> x;
    } cases[] = {{JubTileId(6, 10, 5), {2 * 64 / 255.0}},
                 {JubTileId(7, 11, 5), {}},
                 {JubTileId(12, 20, 6), {}},
                 {JubTileId(13, 21, 6), {4 * 64 / 255.0 - 1}}};
    for (const auto& c : cases) {
        std::vector<double> x;
        const JubRenderItemVectorPtr kept =
            t.tile->GetRenderItems(QSharedPointer<JubTileId>(new JubTileId(c.target)));
        for (const JubRenderItem& i : *kept) {
            ASSERT_EQ(i.m_positions->size(), 1);
            x.push_back(i.m_positions->at(0).m_location.x);
            EXPECT_EQ(i.m_iconIndex, 1);
        }
        ASSERT_EQ(x.size(), c.x.size()) << c.target.GetLevel();
        // The expected values are worked out in double, the stored ones come from single
        // precision, hence the tolerance.
        for (size_t k = 0; k < x.size(); k++) EXPECT_NEAR(x[k], c.x[k], 1e-6);
    }
    // The rescaling for deeper targets must work on copies: after all those requests the tile's
    // own item still has its first position.
    EXPECT_EQ(t.tile->GetRenderItems()->at(1).m_positions->at(0).m_location.x, (float)(64 / 255.0));
}

TEST(VectorTileItems, APointItemIsPlacedWhereItsGeometryPlacesItWithoutAListOfItsOwn) {
    // Vertices whose fractions of the tile round in single precision.
    const std::vector<uint8_t> vertices = {0, 0, 1, 255, 77, 3, 255, 128, 13, 251};
    std::vector<std::vector<uint8_t>> objects;
    for (int i = 0; i < (int)vertices.size() / 2; i++)
        objects.push_back(vectorObject(0, i, 1, 0, JubGeometryType_Point));
    ItemTile t(true, objects, vertices);
    const JubRenderItemVectorPtr items = t.tile->GetRenderItems();
    // One item per object in the same order, so the index below pairs an item with the object it
    // came from.
    ASSERT_EQ(items->size(), (qsizetype)objects.size());
    for (qsizetype i = 0; i < items->size(); i++) {
        const JubRenderItem& item = items->at(i);
        // A null peek() means the item holds no position list. The span still has to give its one
        // place.
        EXPECT_EQ(item.m_positions.peek(), nullptr) << i;
        const JubRenderPositionSpan placed = item.m_positions.span();
        const JubRenderPositionVectorPtr own = t.tile->objects()[(size_t)i].geometry()->GetRenderPositions();
        ASSERT_EQ(placed.size(), 1) << i;
        ASSERT_EQ(own->size(), 1) << i;
        // Compared exactly rather than within a tolerance: fractions such as 77/255 round in
        // single precision, and both ways of placing the point must round to the same value.
        EXPECT_EQ(placed.front().m_location.x, own->at(0).m_location.x) << i;
        EXPECT_EQ(placed.front().m_location.y, own->at(0).m_location.y) << i;
        EXPECT_EQ(placed.front().m_angleRad, own->at(0).m_angleRad) << i;
    }
}

TEST(VectorTileItems, ATileLoadedForItemsOnlyLeavesOutOnlyAreasThatMakeNone) {
    ItemTile t;  // the presentation and view options
    DefinitionRecord texted = def(0, -1, -1, 0), depth = def(0, -1, -1, 0), hazard = def(0, -1, -1, 1);
    // Only the attribute is declared; no value is written for it, and its depth shows as 0 in the
    // expected "d0".
    depth.attributes.push_back({0, JubAttributeFlag_Depth, 4});
    // Area definition 1 has no text, so only the hazard definition could give this area a label.
    hazard.hazardArea = 2;
    // Definitions: 0 an area text, 1 an area without one, 2 an area text and a depth, 3 an area
    // text for hazards only, 4 a line without a text, 5 a point; features 6 and 7 take
    // definitions 0 and 3 with a label.
    ChartWriter w = tileFeatureChart({texted, def(0, -1, -1, 1), depth, hazard, def(0, -1, 1), def(0, 1)}, {},
                                     {{0, "Bay"}, {3, "Shoal"}});
    w.setChain(ChainField::Presentation, w.chain(itemPresentationBlocks()));
    chart_test::OpenChart chart;
    chart.open(w);
    t.view->setSafetyDepth(5);
    t.view->addHazardType(JubFeatureTypes_General);
    // The assets were set up for the helper's own chart. They have to point at this one before any
    // tile is loaded from it.
    t.assets->m_settings = chart.source->GetJubSettings();
    t.assets->m_presentation = chart.file->GetPresentation();
    VectorTile v;
    v.vertexEncoding = JubVertexEncoding_U8;
    // Five vertices of a closed square from 16 to 240, then the point (64, 64). Its centre is
    // 128/255, printed as 0.502, and the point is 64/255, printed as 0.251.
    v.vertices = {16, 16, 240, 16, 240, 240, 16, 240, 16, 16, 64, 64};
    v.chains = {chainPointer(5, 0), chainPointer(2, 0), chainPointer(1, 5)};
    v.rings = {ringRecord(1, 0)};
    // Areas: labelled, without a text, without a label, with a depth, labelled for hazards.
    for (int f : {6, 1, 0, 2, 7}) v.objects.push_back(vectorObject(f, 0, 1, 0, A));
    v.objects.push_back(vectorObject(4, 1, 1, 0, L));
    v.objects.push_back(vectorObject(5, 5, 1, 0, P));
    // Loads a tile of this chart as a leaf; only the payload and the options differ between calls.
    const auto load = [&](const VectorTile& tile, unsigned options) {
        const JubBlockPtr block(new JubBlock(chart_test::qbytes(vectorTilePayload(tile)), JubBlockId_VectorTile,
                                             JubBlockFlags_None, 0));
        return JubVectorTile::Create(JubTileId(3, 5, 4), 0, block, chart.file.toWeakRef(), t.assets, 0, true,
                                     options);
    };
    const auto described = [&](const QSharedPointer<JubVectorTile>& tile) {
        std::vector<std::string> out;
        for (const JubRenderItem& i : *tile->GetRenderItems()) out.push_back(t.describe(i));
        return out;
    };
    const unsigned items = JubTileOptions_RenderItems | JubTileOptions_FilterObjects;
    const QSharedPointer<JubVectorTile> whole = load(v, items), forItems = load(v, items | JubTileOptions_ItemsOnly);
    EXPECT_FALSE(whole->itemsOnly());
    EXPECT_TRUE(forItems->itemsOnly());
    std::vector<Int32> kept;
    for (const JubVectorObject& o : forItems->objects()) kept.push_back(o.featureId());
    // Features 1 and 0 are gone: one has no text in its definition, the other has neither label
    // nor depth. Feature 7 stays because it could be labelled as a hazard, though without a depth
    // it gives no item here. The line of feature 4 gives none either, but only areas are left out.
    EXPECT_EQ(kept, (std::vector<Int32>{6, 2, 7, 4, 5}));
    EXPECT_EQ(whole->objects().size(), 7u);
    EXPECT_EQ(described(whole),
              (std::vector<std::string>{"plain t0:Bay L0 @0.502,0.502", "plain d0/t0 L0 @0.502,0.502",
                                        "plain i1(8,4)link L0 @0.251,0.251"}));
    // The point of the option: fewer objects, yet the same items in the same order.
    EXPECT_EQ(described(forItems), described(whole));

    // Nothing left out: an ordinary tile. Without render items the option does nothing.
    VectorTile pointOnly = v;
    pointOnly.objects = {vectorObject(5, 5, 1, 0, P)};
    EXPECT_FALSE(load(pointOnly, items | JubTileOptions_ItemsOnly)->itemsOnly());
    EXPECT_FALSE(load(v, JubTileOptions_ItemsOnly)->itemsOnly());

    // An area left out (feature 1's) is still checked against its tables, as a built one is:
    // its ring beyond the table, a chain of its ring beyond the table, vertices of its chain
    // beyond the table.
    for (const auto& damage : std::vector<std::function<void(VectorTile&)>>{
             [](VectorTile&) {},
             [](VectorTile& d) { d.rings.push_back(ringRecord(2, 2)); },
             [](VectorTile& d) {
                 d.chains.push_back(chainPointer(7, 0));
                 d.rings.push_back(ringRecord(1, 3));
             }}) {
        // A new copy each time, so one damage doesn't carry over into the next.
        VectorTile damaged = v;
        damage(damaged);
        damaged.objects[1] = vectorObject(1, 1, 1, 0, A);
        // Both start empty, so a load that doesn't throw fails the comparison with the expected
        // message.
        std::string wholeError, itemsError;
        try {
            load(damaged, items);
        } catch (const JubException& e) {
            wholeError = e.what();
        }
        try {
            load(damaged, items | JubTileOptions_ItemsOnly);
        } catch (const JubException& e) {
            itemsError = e.what();
        }
        EXPECT_EQ(wholeError, "Vector object outside its tables");
        EXPECT_EQ(itemsError, wholeError);
    }
}

TEST(VectorTileItems, CreatingItemsNeedsRenderAssets) {
    ItemTile t;
    const QSharedPointer<JubVectorTile> bare = chart_test::indexedTile(t.chart, {{0, P, 0}});
    EXPECT_TRUE(bare->GetRenderItems()->isEmpty());
    // With false a tile without assets does not throw, while the call with true below does.
    bare->createRenderItems(false);
    EXPECT_TRUE(bare->GetEncRenderItems()->isEmpty());
    try {
        bare->createRenderItems(true);
        // Reached only if nothing was thrown, so a missing exception can't pass unnoticed.
        FAIL();
    } catch (const JubException& e) {
        EXPECT_STREQ(e.what(), "Render items need render assets");
    }
    // Rebuilding starts from new lists; handed-out lists stay as they were.
    const QSharedPointer<JubVectorTile> loaded = chart_test::indexedTile(t.chart, {{0, P, 0}}, t.assets);
    const JubRenderItemVectorPtr before = loaded->GetRenderItems();
    ASSERT_EQ(before->size(), 1);
    // Puts an item into the ENC list so that the check at the end can tell a cleared list from one
    // that was empty all along.
    loaded->AddEncRenderItem(JubRenderItem(), {});
    loaded->createRenderItems(true);
    // The old list is still held by "before", so its address can't be reused and different
    // pointers really mean a new list.
    EXPECT_NE(loaded->GetRenderItems(), before);
    EXPECT_EQ(before->size(), 1);
    EXPECT_EQ(loaded->GetRenderItems()->size(), 1);
    EXPECT_TRUE(loaded->GetEncRenderItems()->isEmpty());
}

TEST(VectorTileItems, ContourLabelsAreDrawnRightAfterTheirContourFromTheirLevel) {
    // A contour its feature draws (its depth attribute reads the stored zero), then a plain line.
    DefinitionRecord contour = def(JubFeatureTypes_DepthContour, -1, 0), line = def(0, -1, 1);
    contour.attributes.push_back({0, JubAttributeFlag_Depth, 4});
    ItemTile t(
        true,
        {vectorObject(0, 0, 1, 0, JubGeometryType_Line), vectorObject(1, 1, 1, 0, JubGeometryType_Line)},
        {32, 32, 96, 96, 100, 100, 120, 120}, {chainPointer(2, 0), chainPointer(2, 2)}, {contour, line});
    // Two labels, with minimum levels 4 and 5, under the id of feature 0.
    ASSERT_EQ(t.tile->contourLabelRenderItems().value(0).size(), 2);
    std::vector<std::string> calls;
    std::vector<QTransform> transforms;
    // The hook records the order of drawing together with the label hook below, both writing into
    // the same list.
    JubSetGeometryRenderHook([&](const JubGeometryInterface& g, QPainter&, double, int pass) {
        // The cast is valid only because the tile holds nothing but lines. The two are told apart
        // by their first vertex, at x 32 and x 100.
        const auto& chain = static_cast<const JubLineGeometry&>(g).chains().at(0);
        calls.push_back(
            QString("line %1 pass %2").arg(chain.m_points.at(0).x() < 50 ? 0 : 1).arg(pass).toStdString());
        return true;
    });
    JubSetRenderItemRenderHook(
        [&](const JubRenderItem& item, QPainter& painter, const QTransform& transform, int level) {
            calls.push_back(QString("label %1 at %2").arg(item.m_minLevel).arg(level).toStdString());
            transforms.push_back(transform);
            // Labels are drawn in output pixels: the painter must carry no scale of its own, as
            // the mapping comes in the separate transform.
            EXPECT_TRUE(painter.transform().isIdentity());
        });
    QImage image(64, 64, QImage::Format_RGB16);
    QPainter painter(&image);
    painter.scale(64, 64);
    // Drawn at level 5, one above the tile's own, so that the labels from level 4 and from level 5
    // both qualify.
    t.tile->Render(painter, 5, 1.0 / 64, false, true, true, QTransform());
    // Both hooks refer to local variables of this test, so they have to be taken out before it
    // returns; a later drawing would otherwise reach into dead objects.
    JubSetGeometryRenderHook(nullptr);
    JubSetRenderItemRenderHook(nullptr);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"line 0 pass 1", "label 4 at 5", "label 5 at 5", "line 1 pass 0"}));
    // Tile fractions to the pixels of the painter the contour was drawn with.
    ASSERT_EQ(transforms.size(), 2u);
    // A tile fraction of 0.5 lands on pixel 32, matching the scale set on the painter before the
    // call.
    EXPECT_EQ(transforms[0], QTransform::fromScale(64, 64));
}

TEST(VectorTileItems, ContourLabelsShowOnTheTileTheyLabel) {
    // The labels' own overlap test works in output pixels: at every tile scale they are drawn.
    DefinitionRecord contour = def(JubFeatureTypes_DepthContour, -1, 0);
    contour.attributes.push_back({0, JubAttributeFlag_Depth, 4});
    ItemTile t(true, {vectorObject(0, 0, 1, 0, JubGeometryType_Line)}, {32, 32, 224, 224},
               {chainPointer(2, 0)}, {contour});
    // Without labels the pixel count below would fail for another reason, so this is settled
    // first.
    ASSERT_FALSE(t.tile->contourLabelRenderItems().value(0).isEmpty());
    // This hook paints nothing itself.
    JubSetGeometryRenderHook([](const JubGeometryInterface&, QPainter&, double, int) { return true; });
    for (int size : {256, 512}) {
        QImage image(size, size, QImage::Format_RGB16);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(size, size);
        // The pixel size passed here has to be the inverse of the painter's scale, so both follow
        // from the same size.
        t.tile->Render(painter, 5, 1.0 / size, false, true, true, QTransform());
        // Painting is finished before the image's pixels are read.
        painter.end();
        // Counts pixels that differ from the corner, which serves as the background colour. That
        // avoids depending on how white is stored in 16 bits, and the corner is far from the line,
        // which starts at 32.
        int marked = 0;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) marked += image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_GT(marked, 20) << size;
    }
    // The hook stays set until it is cleared, so without this later drawing would still go through
    // it.
    JubSetGeometryRenderHook(nullptr);
}

}  // namespace
