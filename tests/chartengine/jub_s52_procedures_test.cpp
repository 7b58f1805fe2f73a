// S-52 conditional procedures over ENC features written in their stored layout and the themed
// sample chart's presentation: which symbol, line, pattern, pen and hazard depth each chooses, the
// framework's placement of symbols and hazard marks, light sector images (checked by python3-pil)
// and a table written from the published procedures.

#include <gtest/gtest.h>
#include <math.h>

#include <QtGui/QPainter>
#include <fstream>

#include "chart_test_util.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/litdsn01.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "feature_test_util.h"
#include "fixtures/chart_enc_samples.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/test_paths.h"
#include "presentation_test_util.h"

namespace {

using namespace JubLib;
using namespace tessix_test;
using chart_test::thrownText;

// Attribute codes as the ENC standard numbers them; those from 65001 on lie outside its numbering.
// The enum is unscoped with a 16-bit base so that a name can be handed straight to encInt,
// encReal, encList and encText.
enum : uint16_t {
    CATLIT = 37,
    CATOBS = 42,
    CATREA = 56,
    CATSLC = 60,
    CATWRK = 71,
    COLOUR = 75,
    CONDTN = 81,
    DRVAL1 = 87,
    DRVAL2 = 88,
    EXPSOU = 93,
    LITVIS = 108,
    ORIENT = 117,
    QUAPOS = 402,
    RESTRN = 131,
    SECTR1 = 136,
    SECTR2 = 137,
    TOPSHP = 171,
    VALSOU = 179,
    WATLEV = 187,
    KFLOAT = 65001,
    NOSECTOR = 65002,
    EXTENDED = 65003,
    SURROUNDING = 65005,
};
// Object class codes of the same standard. The class reaches a procedure through the feature's
// source id and decides more than the symbol: items of LIGHTS get render order 2 and those of
// TOPMAR order 1 in the tests below.
enum : uint16_t {
    COALNE = 30,
    DEPARE = 42,
    DRGARE = 46,
    LIGHTS = 75,
    OBSTRN = 86,
    RESARE = 112,
    SLCONS = 122,
    TOPMAR = 144,
    UWTROC = 153,
    UNSARE = 154,
    WRECKS = 159
};
// Feature types by shape. geometry() builds a point for P, a line for L and an area for any other
// number, so a test with another type has to choose the geometry itself, as the depth-area test
// does for type 16.
const int32_t P = 10, L = 11, A = 12;

// Builds a feature the way a chart delivers it, from a stored definition record, the packed
// attribute values and a text dictionary, so the tests also run the reading of that layout. The
// categories decide whether the object is displayed, and a line definition of -1 means that the
// feature has no line style.
JubFeaturePtr encFeature(int32_t type, uint16_t objl, const std::vector<EncValue>& values,
                         uint32_t categories = 0, int32_t lineDefinition = 0) {
    DefinitionRecord d;
    d.featureType = type;
    d.line = lineDefinition;
    d.sourceId = objl;
    d.categories = categories;
    d.s52 = {{8, 0}};
    Bytes bytes;
    DictionaryTexts texts;
    // The values go into the record, the byte buffer and the text table together. The record is
    // written out only after this call, as otherwise it would not describe the attributes packed
    // in the buffer.
    encAttributes(values, d, bytes, &texts);
    // Texts are found by their position in the table, so the dictionary keeps the same numbering
    // from zero.
    std::map<int, std::string> entries;
    for (size_t i = 0; i < texts.entries().size(); i++) entries[(int)i] = texts.entries()[i];
    Bytes b;
    b.raw(definitionRecord(d));
    const JubBlockPtr block(
        new JubBlock(chart_test::qbytes(b.data()), JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    const JubFeatureDefinitionPtr definition(new JubFeatureDefinition(block->Buffer(), {}));
    return JubFeature::Create(definition, chart_test::qbytesOf(bytes),
                              JubDictionaryPtr(new chart_test::TextDictionary(entries)), {});
}

// Coordinates run from 0 to 256 across a tile, so the point lies at 128 / 256 = 0.5 and 64 / 256 =
// 0.25. The line falls at 45 degrees, which is where the angle -0.7853982 in the placement tests
// comes from.
JubGeometryPtr geometry(int32_t type) {
    const QPointF a(64, 64), c(192, 192);
    if (type == P) return JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {QPointF(128, 64)}));
    if (type == L) return JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, {a, c})}));
    // Large enough for the area to have a centroid.
    const QPointF e(32, 32), f(224, 32), g(224, 224), h(32, 224);
    // The ring repeats its first point at the end to close the square.
    return JubGeometryPtr(new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, {e, f, g, h, e})}}));
}

// The themed chart's presentation ("_USA") with view options of their defaults.
struct Chart {
    presentation_test::Opened o;
    // Declared after the opened chart because it is built from that chart's presentation, and
    // members are initialised in the order of their declaration.
    JubRenderAssetsPtr assets;
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    explicit Chart(const std::string& path = presentation_test::themed().path)
        : o(presentation_test::open(path)), assets(new JubRenderAssets(o.p)) {
        // The assets and the test hold the same view options, so a test may change a setting after
        // construction and the next preparation sees it.
        assets->m_viewOptions = view;
    }
};

// The ENC tile chart's presentation: the standard's colour tokens, in the day theme.
struct EncChart : Chart {
    EncChart() : Chart(encTilesPath()) {}
    // The file is written once per process and read by every later EncChart. The directory is a
    // static as well and is declared first, because the path's initialiser writes into it; it
    // lasts until the process ends.
    static std::string encTilesPath() {
        static TempDir dir;
        static const std::string path = [] {
            const std::string p = dir.file("enc_tiles.jub");
            encTileChart(presentation_test::kFixtures).writer.write(p);
            return p;
        }();
        return path;
    }
};

// The standard's day colour of a token, as the ENC tile chart's day theme holds it.
uint32_t dayColour(const char* token) {
    // The alpha bits are cut off, so a test of an opaque colour has to set them again before
    // comparing.
    return s52Colour(token, S52Palette::Day) & 0xFFFFFF;
}

// An invalid depth becomes NaN, which equals nothing, not even itself. Tests that expect no depth
// therefore ask IsValid() instead of comparing metres.
double metres(JubDepth d) {
    return d.IsValid() ? d.Meters() : NAN;
}

// The handed items as "SYMBOL" or "SYMBOL@depth".
std::vector<std::string> items(const JubS52SymbologyCS& cs) {
    std::vector<std::string> out;
    for (const JubS52HandedItem& i : cs.handedItems()) {
        std::string s = i.symbol.toStdString();
        if (i.item.HasDepth()) {
            char buf[32];
            snprintf(buf, sizeof buf, "@%g", i.item.GetDepth().Meters());
            s += buf;
        }
        out.push_back(s);
    }
    return out;
}

TEST(S52Procedures, RestrictedAreasByRestrictionAndCategory) {
    Chart c;
    const struct {
        // An absent attribute and a present list are different inputs, hence the optionals. RESTRN
        // picks the family of symbols and CATREA can change the variant: 7 alone gives ENTRES51,
        // with CATREA 9 it gives ENTRES61 and with 4 ENTRES71.
        std::optional<std::vector<int>> restrn, catrea;
        // The three results expected: the symbol of the whole procedure, its boundary line and the
        // symbol of the restriction step called alone. That step looks at RESTRN only, so for
        // restriction 7 it stays at ENTRES51 whatever CATREA adds, and it gives nothing when
        // RESTRN is absent.
        const char *resare, *line, *rescsp;
    } cases[] = {
        {std::vector<int>{7}, {}, "ENTRES51", "ENTRES51", "ENTRES51"},
        {std::vector<int>{7}, std::vector<int>{9}, "ENTRES61", "ENTRES51", "ENTRES51"},
        {std::vector<int>{7}, std::vector<int>{4}, "ENTRES71", "ENTRES51", "ENTRES51"},
        // A CATREA caution weighs before RESTRN information.
        {std::vector<int>{7, 9}, std::vector<int>{1}, "ENTRES61", "ENTRES51", "ENTRES71"},
        {std::vector<int>{1, 10}, std::vector<int>{8}, "ACHRES61", "ACHRES51", "ACHRES71"},
        {std::vector<int>{5, 12}, std::vector<int>{24}, "FSHRES61", "FSHRES51", "FSHRES71"},
        {std::vector<int>{7, 5}, {}, "ENTRES61", "ENTRES51", "ENTRES51"},
        {std::vector<int>{8, 3}, {}, "ENTRES61", "ENTRES51", "ENTRES61"},
        {std::vector<int>{3, 24}, {}, "FSHRES61", "FSHRES51", "FSHRES51"},
        {std::vector<int>{24}, {}, "FSHRES61", "FSHRES51", "FSHRES51"},
        {std::vector<int>{4, 13}, {}, "FSHRES61", "FSHRES51", "FSHRES61"},
        {std::vector<int>{5}, std::vector<int>{4}, "FSHRES71", "FSHRES51", "FSHRES51"},
        {std::vector<int>{1, 24}, {}, "ACHRES61", "ACHRES51", "ACHRES61"},
        {std::vector<int>{2}, std::vector<int>{1}, "ACHRES61", "ACHRES51", "ACHRES51"},
        {std::vector<int>{2, 10}, {}, "ACHRES71", "ACHRES51", "ACHRES71"},
        {std::vector<int>{13}, std::vector<int>{1}, "CTYARE51", "CTYARE51", "CTYARE51"},
        {std::vector<int>{13}, std::vector<int>{4}, "CTYARE71", "CTYARE51", "CTYARE51"},
        {std::vector<int>{27, 12}, {}, "CTYARE71", "CTYARE51", "CTYARE71"},
        {std::vector<int>{22}, std::vector<int>{1}, "INFARE51", "CTYARE51", "INFARE51"},
        {std::vector<int>{9}, {}, "INFARE51", "CTYARE51", "INFARE51"},
        {std::vector<int>{28}, std::vector<int>{1}, "RSRDEF51", "CTYARE51", "RSRDEF51"},
        {{}, std::vector<int>{1, 4}, "CTYARE71", "CTYARE51", ""},
        {{}, std::vector<int>{1}, "CTYARE51", "CTYARE51", ""},
        {{}, std::vector<int>{4}, "INFARE51", "CTYARE51", ""},
        {{}, std::vector<int>{2}, "RSRDEF51", "CTYARE51", ""},
        {{}, {}, "RSRDEF51", "CTYARE51", ""},
    };
    for (const auto& k : cases) {
        std::vector<EncValue> v;
        if (k.restrn) v.push_back(encList(RESTRN, *k.restrn));
        if (k.catrea) v.push_back(encList(CATREA, *k.catrea));
        const JubFeaturePtr f = encFeature(A, RESARE, v);
        JubS52SymbologyResarea03 cs;
        cs.PreRender(1, c.assets, f, geometry(A), {}, 1.0);
        const std::string what = std::string(k.resare) + "/" + k.rescsp;
        EXPECT_TRUE(cs.processed()) << what;
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.resare) << what;
        EXPECT_EQ(cs.choice().line.toStdString(), k.line) << what;
        // The restriction step is called on the procedure object that was just prepared and
        // returns its symbol, so the choice made by the preparation can be checked on either side
        // of it.
        EXPECT_EQ(cs.processRescsp02(1, c.assets, f, {}, {}).toStdString(), k.rescsp) << what;
        // The chart has none of these lines: the boundary is left out, nothing thrown.
        EXPECT_TRUE(cs.choice().refused.contains("LC(" + cs.choice().line + ")")) << what;
        EXPECT_FALSE(cs.lineImage()) << what;
    }
    // Points and lines are not restricted areas to this procedure.
    for (int32_t type : {P, L}) {
        // For another shape the procedure has to stay out of the way: not processed, no symbol,
        // and no S-52 form for drawing, so that the geometry draws itself.
        JubS52SymbologyResarea03 cs;
        cs.PreRender(1, c.assets, encFeature(type, RESARE, {encList(RESTRN, {7})}), geometry(type), {}, 1.0);
        EXPECT_FALSE(cs.processed());
        EXPECT_TRUE(cs.choice().symbol.isEmpty());
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        EXPECT_FALSE(cs.encDrawing(painter, 1.0, c.assets, geometry(type)).encForm);
    }
}

TEST(S52Procedures, TopMarksByShapeOnFloatingAndFixedStructures) {
    Chart c;
    const int absent = -1;
    // Only a KFLOAT of 1 counts as floating; 0, 2 and an absent value all take the fixed form, so
    // shape 3 gives TOPMAR10 in the first case and TOPMAR30 in the others. A shape the table lacks
    // falls back to TMARDEF2 or TMARDEF1, while no shape at all gives QUESMRK1.
    const struct {
        int topshp, kfloat;
        const char* symbol;
    } cases[] = {
        {3, 1, "TOPMAR10"},  {3, 0, "TOPMAR30"},  {3, absent, "TOPMAR30"}, {3, 2, "TOPMAR30"},
        {1, 1, "TOPMAR02"},  {1, 0, "TOPMAR22"},  {12, 1, "TOPMAR14"},     {12, 0, "TOPMAR14"},
        {31, 1, "TOPMAR14"}, {31, 0, "TOPMAR14"}, {17, 1, "TMARDEF2"},     {17, 0, "TMARDEF1"},
        {15, 1, "TMARDEF2"}, {15, 0, "TOPMAR88"}, {23, 0, "TOPMAR34"},     {23, 1, "TOPMAR14"},
        {28, 1, "TOPMAR18"}, {33, 0, "TMARDEF1"}, {0, 1, "TMARDEF2"},      {0, 0, "TMARDEF1"},
        {34, 1, "TMARDEF2"}, {34, 0, "TMARDEF1"}, {absent, 1, "QUESMRK1"},
    };
    for (const auto& k : cases) {
        std::vector<EncValue> v;
        if (k.topshp != absent) v.push_back(encInt(TOPSHP, k.topshp));
        if (k.kfloat != absent) v.push_back(encInt(KFLOAT, k.kfloat));
        JubS52SymbologyTopmar01 cs;
        cs.PreRender(4, c.assets, encFeature(P, TOPMAR, v), geometry(P), {}, 1.0);
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.symbol) << k.topshp << "/" << k.kfloat;
    }
    // TOPMAR10 is drawn by the chart: one item per preparation, rendered once.
    JubS52SymbologyTopmar01 cs;
    // Preparing twice hands out two items but must not render twice: both checks of image()
    // compare the pointer, so a new picture with equal pixels would fail.
    const JubFeaturePtr f = encFeature(P, TOPMAR, {encInt(TOPSHP, 3), encInt(KFLOAT, 1)});
    cs.PreRender(4, c.assets, f, geometry(P), {}, 1.0);
    ASSERT_EQ(cs.handedItems().size(), 1);
    const JubQImagePtr first = cs.image();
    cs.PreRender(4, c.assets, f, geometry(P), {}, 1.0);
    ASSERT_EQ(cs.handedItems().size(), 2);
    EXPECT_EQ(cs.image(), first);
    EXPECT_EQ(cs.handedItems()[1].item.m_renderOrder, 1);
    EXPECT_EQ(cs.handedItems()[1].item.m_pointFlags, 0);
    // The placement is a fraction of the tile, taken from the point at 128, 64.
    EXPECT_EQ(cs.handedItems()[1].item.GetRenderPositions()->at(0).m_location.x, 0.5);
    EXPECT_EQ(cs.handedItems()[1].item.GetRenderPositions()->at(0).m_location.y, 0.25);
}

// The shade of each area against the mariner's contours: the chart's mariner settings (two
// shades, shallow 2 m, deep 30 m) unless the view names its own; unknown depths are the shallowest.
TEST(S52Procedures, DepthAndDredgedAreas) {
    // NaN stands for an attribute that is left off the feature, and for a contour that the view
    // does not set.
    const double none = NAN;
    // The shallow end of the range, DRVAL1, is compared with the contours, and a depth equal to a
    // contour belongs to the deeper side. With four shades and contours 2, 10 and 30, a DRVAL1 of
    // 0 is DEPVS, 2 is DEPMS, 10 is DEPMD and 30 is DEPDW. With two shades only the safety depth
    // counts: 10 to 20 m is DEPDW at safety 10 but DEPVS at safety 20.
    const struct {
        const char* what;
        int32_t type;
        uint16_t objl;
        double drval1, drval2;
        // The offset is added to the charted depth before the comparison: 9 m with +1.5 m is 10.5
        // m and so deep at a safety depth of 10. Ground at -0.5 m with +1 m has 0.5 m of water and
        // takes DEPVS, yet it keeps its drying overlay.
        double safety, offset;
        int shades;                          // the view's; 0: the chart's (two)
        double shallowContour, deepContour;  // the view's; NaN: the chart's
        // The colour is the fill and the overlay is drawn over it. Dredged areas add a pen and a
        // pattern, and an empty string means that nothing of that kind may be chosen.
        const char *colour, *overlay, *pen, *pattern;
        std::vector<int> restrn;
        const char* symbol;
    } cases[] = {
        {"shallow", A, DEPARE, 0, 2, 10, 0, 0, none, none, "DEPVS", "", "", "", {}, ""},
        {"deep", A, DEPARE, 20, 50, 10, 0, 0, none, none, "DEPDW", "", "", "", {}, ""},
        {"5 to 10 m at safety 10", A, DEPARE, 5, 10, 10, 0, 0, none, none, "DEPVS", "", "", "", {}, ""},
        {"10 to 20 m at safety 10", A, DEPARE, 10, 20, 10, 0, 0, none, none, "DEPDW", "", "", "", {}, ""},
        {"10 to 20 m at safety 20", A, DEPARE, 10, 20, 20, 0, 0, none, none, "DEPVS", "", "", "", {}, ""},
        {"four: very shallow", A, DEPARE, 0, 1.5, 10, 0, 4, none, none, "DEPVS", "", "", "", {}, ""},
        {"four: medium shallow", A, DEPARE, 2, 5, 10, 0, 4, none, none, "DEPMS", "", "", "", {}, ""},
        {"four: medium deep", A, DEPARE, 10, 20, 10, 0, 4, none, none, "DEPMD", "", "", "", {}, ""},
        {"four: deep", A, DEPARE, 30, 50, 10, 0, 4, none, none, "DEPDW", "", "", "", {}, ""},
        {"view's contours", A, DEPARE, 5, 10, 10, 0, 4, 5, 15, "DEPMS", "", "", "", {}, ""},
        {"view's deep contour", A, DEPARE, 15, 20, 10, 0, 4, 5, 15, "DEPDW", "", "", "", {}, ""},
        {"drying", A, DEPARE, -1, 1, 10, 0, 0, none, none, "DEPIT", "drying", "", "", {}, ""},
        {"DRVAL2 0", A, DEPARE, 0, 0, 10, 0, 0, none, none, "DEPIT", "water-level offset", "", "", {}, ""},
        {"DRVAL1 missing", A, DEPARE, none, 5, 10, 0, 0, none, none, "DEPIT", "", "", "", {}, ""},
        {"neither", A, DEPARE, none, none, 0, 0, 0, none, none, "DEPIT", "", "", "", {}, ""},
        // The water-level offset lifts the water over drying ground: still marked drying.
        {"drying under +1 m", A, DEPARE, -0.5, 1, 10, 1, 0, none, none, "DEPVS", "drying", "", "", {}, ""},
        {"offset makes it deep", A, DEPARE, 9, 12, 10, 1.5, 0, none, none, "DEPDW", "", "", "", {}, ""},
        {"dredged to 3 m",
         A,
         DRGARE,
         3,
         none,
         10,
         0,
         0,
         none,
         none,
         "DEPVS",
         "",
         "DASH,1,CHGRF",
         "DRGARE01",
         {},
         ""},
        {"dredged to 12 m",
         A,
         DRGARE,
         12,
         none,
         10,
         0,
         0,
         none,
         none,
         "DEPDW",
         "",
         "DASH,1,CHGRF",
         "DRGARE01",
         {},
         ""},
        {"dredged, entry restricted",
         A,
         DRGARE,
         3,
         5,
         10,
         0,
         0,
         none,
         none,
         "DEPVS",
         "",
         "DASH,1,CHGRF",
         "DRGARE01",
         {7, 5},
         "ENTRES51"},
        {"depth-area type as a point",
         16,
         DEPARE,
         -1,
         1,
         10,
         0,
         0,
         none,
         none,
         "DEPIT",
         "drying",
         "",
         "",
         {},
         ""},
        {"depth-area type of another class",
         16,
         1,
         20,
         30,
         10,
         0,
         0,
         none,
         none,
         "DEPDW",
         "",
         "",
         "",
         {},
         ""},
        {"other class", A, 1, -1, 1, 10, 0, 0, none, none, "", "", "", "", {}, ""},
        // Compared, not subtracted: -200 km minus +200 km leaves 32 bits.
        {"extreme depths",
         A,
         DEPARE,
         0,
         -200000,
         10,
         0,
         0,
         none,
         none,
         "DEPIT",
         "water-level offset",
         "",
         "",
         {},
         ""},
    };
    for (const auto& k : cases) {
        // A chart per row, because the view's settings last as long as the chart and would
        // otherwise reach into the next row.
        EncChart c;
        c.view->setSafetyDepth(k.safety);
        c.view->setOffsetMeters(k.offset);
        c.view->setDepthShades(k.shades);
        c.view->setShallowContour(k.shallowContour);
        c.view->setDeepContour(k.deepContour);
        std::vector<EncValue> v;
        if (!std::isnan(k.drval1)) v.push_back(encReal(DRVAL1, k.drval1));
        if (!std::isnan(k.drval2)) v.push_back(encReal(DRVAL2, k.drval2));
        if (!k.restrn.empty()) v.push_back(encList(RESTRN, k.restrn));
        JubS52SymbologyDepare02 cs;
        // Type 16 is the one row type that goes with a point; geometry() would build an area for
        // it.
        cs.PreRender(1, c.assets, encFeature(k.type, k.objl, v), geometry(k.type == 16 ? P : A), {}, 1.0);
        EXPECT_EQ(cs.choice().colour.toStdString(), k.colour) << k.what;
        EXPECT_EQ(cs.choice().overlay.toStdString(), k.overlay) << k.what;
        EXPECT_EQ(cs.choice().pen.toStdString(), k.pen) << k.what;
        EXPECT_EQ(cs.choice().pattern.toStdString(), k.pattern) << k.what;
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.symbol) << k.what;
        // This chart defines the standard's colour tokens, so an instruction turned down here
        // means a wrong name was chosen.
        EXPECT_TRUE(cs.choice().refused.isEmpty()) << k.what;
        if (*k.colour) {
            ASSERT_TRUE(cs.brush()) << k.what;
            // Opaque: the areas under everything hide nothing of each other.
            EXPECT_EQ(cs.brush()->color().rgba(), dayColour(k.colour) | 0xFF000000u) << k.what;
        }
        // The drying overlay and the dredged area's pattern end up in the same brush, so either of
        // them has to fill it.
        EXPECT_EQ((bool)cs.overlay(), *k.overlay || *k.pattern) << k.what;
        EXPECT_EQ((bool)cs.pen(), *k.pen != 0) << k.what;
        EXPECT_TRUE(cs.processed());
    }
}

// The user's colours: highlights stay over the standard's shades; the user's depth bands take only
// water the safety contour calls safe, so that no band makes shallow water look safe. With the
// chart's own depths switched off, drying ground is land and the rest open chart.
TEST(S52Procedures, DepthAreasUnderTheUsersColours) {
    // Two colours that differ from each other and from the standard's shades, so that the fill
    // tells which rule won.
    const QColor band(10, 20, 30), highlight(200, 100, 0);
    const struct {
        const char* what;
        double drval1, drval2;
        bool bands, highlights, shallowWater;
        int32_t sources;
        QColor fill;  // invalid: the standard's shade of the brush token
        const char* colour;
    } cases[] = {
        {"safe water in a band", 20, 30, true, false, false, 1, band, "DEPDW"},
        {"shallow water keeps its shade", 2, 5, true, false, false, 1, QColor(), "DEPVS"},
        {"drying ground keeps its shade", -1, 1, true, false, false, 1, QColor(), "DEPIT"},
        {"bands off", 20, 30, false, false, false, 1, QColor(), "DEPDW"},
        {"a highlight band over shallow water", 2, 5, true, true, false, 1, highlight, "DEPVS"},
        {"shallow-water highlight", 2, 5, true, false, true, 1, Qt::red, "DEPVS"},
        {"no depth source named", 2, 5, false, false, false, 0, QColor(), "DEPVS"},
        {"HD only: open chart", 20, 30, true, false, false, 2, QColor(), "DEPDW"},
    };
    // The band reaches from -100 to 1000 m and so covers every row; whether it is used depends on
    // the safety depth of 10 alone. At 20 m it replaces the shade, at 2 m it may not. The
    // highlight from 4 to 6 m overlaps the area of 2 to 5 m and does cover shallow water.
    for (const auto& k : cases) {
        EncChart c;
        c.view->setSafetyDepth(10);
        c.view->setDepthSources(k.sources);
        c.view->setShallowWaterDepth(8);
        if (k.shallowWater) c.view->enableShallowWaterHighlight();
        if (k.bands) c.view->enableDepthShading();
        c.view->addDepthAreaMeters(-100, 1000, band);
        if (k.highlights) c.view->enableDepthHighlights();
        c.view->addDepthHighlightMeters(4, 6, highlight);
        JubS52SymbologyDepare02 cs;
        cs.PreRender(1, c.assets,
                     encFeature(A, DEPARE, {encReal(DRVAL1, k.drval1), encReal(DRVAL2, k.drval2)}),
                     geometry(A), {}, 1.0);
        // The choice keeps naming the standard's shade even where a user's colour is what fills
        // the area, so the two are checked apart.
        EXPECT_EQ(cs.choice().colour.toStdString(), k.colour) << k.what;
        if (k.sources == JubDepthSource_HD) {
            // The chart's background, which this presentation leaves unset until a theme is chosen.
            EXPECT_EQ(cs.brush(), c.o.p->GetChartBackgroundBrush()) << k.what;
            // The background brush may be null here, so the checks of its colour below are left
            // out for this row.
            continue;
        }
        ASSERT_TRUE(cs.brush()) << k.what;
        const QColor expected = k.fill.isValid() ? k.fill : QColor::fromRgb(dayColour(k.colour));
        EXPECT_EQ(cs.brush()->color().rgb(), expected.rgb()) << k.what;
    }
}

// A chart whose colours lack a shade keeps to its own: drying ground in its land colour, other
// water shaded by the view as the area's drawing does it.
TEST(S52Procedures, DepthAreasOfAChartWithoutTheShades) {
    Chart c;  // DEPVS and DEPDW, no DEPIT or DEPMS
    c.view->setSafetyDepth(10);
    c.view->setDepthShades(4);
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    const struct {
        double drval1, drval2;
        const char* colour;
        bool decided;
    } cases[] = {{-1, 1, "LANDA", true}, {5, 8, "", false}, {0, 1, "DEPVS", true}};
    // Three outcomes: drying ground falls back to LANDA, 0 m finds DEPVS, and 5 m would need the
    // medium shallow shade and names no colour. In that last case fillDecided has to be false,
    // which leaves the fill to the area's own drawing; true with no colour would leave the area
    // blank.
    for (const auto& k : cases) {
        JubS52SymbologyDepare02 cs;
        cs.PreRender(1, c.assets,
                     encFeature(A, DEPARE, {encReal(DRVAL1, k.drval1), encReal(DRVAL2, k.drval2)}),
                     geometry(A), {}, 1.0);
        EXPECT_EQ(cs.choice().colour.toStdString(), k.colour) << k.drval1;
        EXPECT_EQ(cs.encDrawing(painter, 1.0, c.assets, geometry(A)).fillDecided, k.decided) << k.drval1;
    }
}

TEST(S52Procedures, DepthAreaDrawing) {
    EncChart c;
    c.view->setSymbolScaleFactor(1.5f);
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.scale(2, 2);
    {
        JubS52SymbologyDepare02 drying;
        drying.PreRender(1, c.assets, encFeature(A, DEPARE, {encReal(DRVAL1, -1), encReal(DRVAL2, 1)}),
                         geometry(A), {}, 1.0);
        const JubS52EncDrawing d = drying.encDrawing(painter, 2.0, c.assets, geometry(A));
        EXPECT_TRUE(d.encForm);
        EXPECT_TRUE(d.fillDecided);
        // 256 units per tile times the scale 2.0 times the symbol scale 1.5 makes 768.
        EXPECT_DOUBLE_EQ(d.scale, 768.0);
        ASSERT_TRUE(d.overlayBrush);
        EXPECT_EQ(d.overlayViewBox.size(), d.overlayBrush->textureImage().size());
        // The painter is scaled by 2, so the pattern brush is scaled by 1 / 2 to keep its texture
        // at its own pixel size on the screen.
        EXPECT_DOUBLE_EQ(d.overlayBrush->transform().m11(), 0.5);
        EXPECT_EQ(d.brush, drying.brush());  // the solid shade passes unchanged
    }
    {
        // A symbol scale that renders no pattern leaves the drying overlay and the wreck's brush
        // out; both still draw the rest.
        EncChart zero;
        zero.view->setSymbolScaleFactor(0);
        // instance() is shared by the whole process, so it is cleared here, before working at
        // scale zero, and again at the end. Otherwise images rendered at another scale could serve
        // this block, or its own results a later test.
        JubS52SymbologyAssets::instance()->clear();
        JubS52SymbologyDepare02 depare;
        const JubFeaturePtr dry = encFeature(A, DEPARE, {encReal(DRVAL1, -1), encReal(DRVAL2, 1)});
        depare.PreRender(1, zero.assets, dry, geometry(A), {}, 1.0);
        const JubS52EncDrawing d = depare.encDrawing(painter, 1.0, zero.assets, geometry(A));
        EXPECT_TRUE(d.brush);
        EXPECT_FALSE(d.overlayBrush);
        JubS52SymbologyWrecks04 wreck;
        const JubFeaturePtr covers = encFeature(A, WRECKS, {encInt(WATLEV, 4)});
        wreck.PreRender(1, zero.assets, covers, geometry(A), {}, 1.0);
        EXPECT_FALSE(wreck.brush());
        QImage tile(16, 16, QImage::Format_ARGB32);
        tile.fill(Qt::white);
        QPainter p(&tile);
        // Fits the 256 units of a tile on 16 pixels. The area from 32 to 224 then covers pixels 2
        // to 14, and the pixel read at 8, 8 lies well inside it.
        p.scale(16.0 / 256, 16.0 / 256);
        depare.Render(p, 1.0, zero.assets, dry, geometry(A), {}, {});
        wreck.Render(p, 1.0, zero.assets, covers, geometry(A), {}, {});
        // The painter has to finish before the image is read or destroyed.
        p.end();
        // The wreck was drawn last and the pixel still shows the depth area's shade, so neither
        // missing pattern painted anything in its place.
        EXPECT_EQ(tile.pixel(8, 8), 0xFF000000u | dayColour("DEPIT"));  // without the overlay
        JubS52SymbologyAssets::instance()->clear();
    }
}

TEST(S52Procedures, DepthValuesOfIsolatedDangers) {
    const double none = NAN;
    const struct {
        uint16_t objl;
        double surrounding;
        int expsou, watlev;  // 0: absent
        double least, seabed;
    } cases[] = {
        {UNSARE, 2, 1, 3, none, none}, {OBSTRN, none, 1, 3, none, none}, {OBSTRN, 2, 0, 3, none, 2},
        {OBSTRN, 2, 1, 3, 2, 2},       {OBSTRN, 2, 3, 3, 2, 2},          {OBSTRN, 2, 1, 2, none, 2},
        {OBSTRN, 2, 2, 3, none, 2},    {OBSTRN, 2, 1, 0, none, 2},
    };
    // The seabed depth is the surrounding depth wherever one is given. The least depth takes the
    // same value only when EXPSOU is 1 or 3 and WATLEV is 3; any other pair, or an absent one,
    // leaves it unknown. An unsurveyed area yields neither.
    for (const auto& k : cases) {
        std::vector<EncValue> v;
        if (!std::isnan(k.surrounding)) v.push_back(encReal(SURROUNDING, k.surrounding));
        if (k.expsou) v.push_back(encInt(EXPSOU, k.expsou));
        if (k.watlev) v.push_back(encInt(WATLEV, k.watlev));
        JubS52SymbologyCS cs;
        // Both results start at a valid value that no row expects, so a procedure that returns
        // without writing them fails even where the expected result is an invalid depth. The call
        // takes the seabed first, while the rows list the least depth first.
        JubDepth seabed(12345), least(12345);
        cs.processDepval02(0, encFeature(P, k.objl, v), seabed, least);
        const std::string what =
            std::to_string(k.objl) + "/" + std::to_string(k.expsou) + "/" + std::to_string(k.watlev);
        EXPECT_TRUE(std::isnan(k.least) ? !least.IsValid() : metres(least) == k.least) << what;
        EXPECT_TRUE(std::isnan(k.seabed) ? !seabed.IsValid() : metres(seabed) == k.seabed) << what;
    }
}

struct HazardView {
    // The constructor is not explicit so that a row can write its view in braces: {} for all
    // defaults, {30} for the safety depth alone, {10, -0.5} with an offset.
    HazardView(double safety = 10, double offset = 0, bool highlight = true, bool forced = false,
               std::optional<std::pair<double, double>> filter = {})
        : safety(safety), offset(offset), highlight(highlight), forced(forced), filter(filter) {}
    double safety, offset;
    bool highlight, forced;
    std::optional<std::pair<double, double>> filter;  // of the object's class
};

// Switches are only turned on here and not off again, so a row needs a chart of its own. The text
// scale is set to 2 for every hazard test, which is what the test of the sounding symbols' size
// relies on.
void apply(Chart& c, const HazardView& h, uint16_t objl) {
    c.view->setSafetyDepth(h.safety);
    c.view->setOffsetMeters(h.offset);
    if (h.highlight) c.view->enableSymbolHighlight();
    if (h.forced) c.view->enableForcedHazards();
    c.view->setTextScaleFactor(2.0f);
    if (h.filter)
        c.view->addEncDepthFilter((JubEncObjl)objl, JubDepthRange(JubDepth::FromMeters(h.filter->first),
                                                                  JubDepth::FromMeters(h.filter->second)));
}

TEST(S52Procedures, ObstructionAndRockPoints) {
    const double none = NAN;
    // SURROUNDING: the least depth of the water round the object (20 m: deeper than the safety
    // depth of 10 m); without it the surroundings are unknown and nothing is an isolated danger.
    const EncValue deep = encReal(SURROUNDING, 20);
    // An isolated danger needs three things: a depth no greater than the safety depth,
    // surroundings at least as deep as it, and a WATLEV that does not put the object above the
    // water. At 5 m in 20 m of water it is ISODGR01; without SURROUNDING the same object is
    // DANGER01 with its sounding.
    const struct {
        const char* what;
        uint16_t objl;
        std::vector<EncValue> values;
        HazardView view;
        // The first is the result of the isolated-danger test, the second the symbol finally
        // chosen. When the first is set it wins, and neither a depth filter nor a category that is
        // not displayed hides it.
        const char *danger, *symbol;
        double d0;
        // The themed chart holds drawings for some of the symbols only. A row may therefore name a
        // symbol such as DANGER02 and still expect no item.
        std::vector<std::string> items;  // those the chart can draw
        // Zero by default, which leaves the object displayed; the rows with 1 test a category that
        // the view does not show.
        uint32_t categories = 0;
    } cases[] = {
        // An isolated danger shows its mark alone.
        {"shoal obstruction in deep water",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 3), deep},
         {},
         "ISODGR01",
         "ISODGR01",
         5,
         {"ISODGR01"}},
        {"3 m rock in 20 m water",
         UWTROC,
         {encReal(VALSOU, 3), encInt(WATLEV, 3), deep},
         {},
         "ISODGR01",
         "ISODGR01",
         3,
         {"ISODGR01"}},
        {"4 m rock in 30 m water without WATLEV",
         UWTROC,
         {encReal(VALSOU, 4), encReal(SURROUNDING, 30)},
         {},
         "ISODGR01",
         "ISODGR01",
         4,
         {"ISODGR01"}},
        {"rock of unknown depth in deep water",
         UWTROC,
         {encInt(WATLEV, 3), deep},
         {},
         "ISODGR01",
         "ISODGR01",
         0.01,
         {"ISODGR01"}},
        {"covers and uncovers in deep water",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 4), deep},
         {},
         "ISODGR01",
         "ISODGR01",
         5,
         {"ISODGR01"}},
        {"marked with symbol highlighting off",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 3), deep},
         {10, 0, false},
         "ISODGR01",
         "ISODGR01",
         5,
         {"ISODGR01"}},
        {"offset lifts the surroundings too",
         OBSTRN,
         {encReal(VALSOU, 9.5), encInt(WATLEV, 3), deep},
         {10, -0.5},
         "ISODGR01",
         "ISODGR01",
         9.5,
         {"ISODGR01"}},
        {"outside the depth filter, isolated",
         OBSTRN,
         {encReal(VALSOU, 8), encInt(WATLEV, 3), deep},
         {10, 0, true, false, std::make_pair(0.0, 5.0)},
         "ISODGR01",
         "ISODGR01",
         8,
         {"ISODGR01"}},
        {"category not displayed, isolated",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 3), deep},
         {},
         "ISODGR01",
         "ISODGR01",
         5,
         {"ISODGR01"},
         1},
        // Not isolated: shallow surroundings, above the water, deeper than safety, or unknown.
        {"rock in a 0 m area",
         UWTROC,
         {encReal(VALSOU, 3), encInt(WATLEV, 3), encReal(SURROUNDING, 0)},
         {},
         "",
         "DANGER01",
         3,
         {"DANGER01@3"}},
        {"drying rock in deep water",
         UWTROC,
         {encReal(VALSOU, -1), encInt(WATLEV, 2), deep},
         {},
         "",
         "DANGER01",
         -1,
         {"DANGER01@-1"}},
        {"partly submerged obstruction",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 1), deep},
         {},
         "",
         "OBSTRN11",
         5,
         {}},
        // Deeper than the safety contour but no deeper than 20 m: a danger with its sounding.
        {"deep obstruction",
         OBSTRN,
         {encReal(VALSOU, 12), encInt(WATLEV, 3), deep},
         {},
         "",
         "DANGER01",
         12,
         {"DANGER01@12"}},
        {"obstruction deeper than 20 m",
         OBSTRN,
         {encReal(VALSOU, 25), encInt(WATLEV, 3), deep},
         {},
         "",
         "DANGER02",
         25,
         {}},
        {"surroundings unknown",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 3)},
         {},
         "",
         "DANGER01",
         5,
         {"DANGER01@5"}},
        {"covers and uncovers in shallow water",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(WATLEV, 4), encReal(SURROUNDING, 2)},
         {},
         "",
         "DANGER03",
         5,
         {}},
        {"foul ground with a depth",
         OBSTRN,
         {encReal(VALSOU, 5), encInt(CATOBS, 6)},
         {},
         "",
         "DANGER02",
         5,
         {}},
        {"no WATLEV", OBSTRN, {encReal(VALSOU, 5)}, {}, "", "DANGER01", 5, {"DANGER01@5"}},
        {"offset lifts the sounding",
         OBSTRN,
         {encReal(VALSOU, 9.5), encInt(WATLEV, 3)},
         {10, -0.5},
         "",
         "DANGER01",
         9.5,
         {"DANGER01@9"}},
        {"offset deepens past safety",
         OBSTRN,
         {encReal(VALSOU, 9.5), encInt(WATLEV, 3), deep},
         {10, 1},
         "",
         "DANGER01",
         9.5,
         {"DANGER01@10.5"}},
        {"rock under water", UWTROC, {encInt(WATLEV, 3)}, {}, "", "UWTROC03", 0.01, {"UWTROC03"}},
        {"rock without WATLEV", UWTROC, {}, {}, "", "UWTROC04", -15, {"UWTROC04"}},
        {"awash rock with depth",
         UWTROC,
         {encReal(VALSOU, 3), encInt(WATLEV, 5)},
         {},
         "",
         "UWTROC04",
         3,
         {"UWTROC04"}},
        // Without a depth or a known water level an obstruction still shows its default symbol.
        {"no attributes", OBSTRN, {}, {}, "", "OBSTRN01", -15, {"OBSTRN01"}},
        {"unknown WATLEV", OBSTRN, {encInt(WATLEV, 6)}, {}, "", "OBSTRN01", none, {"OBSTRN01"}},
        {"foul ground", OBSTRN, {encInt(CATOBS, 6)}, {}, "", "OBSTRN01", 0.1, {"OBSTRN01"}},
        {"awash, no depth", OBSTRN, {encInt(WATLEV, 5)}, {}, "", "OBSTRN03", 0, {"OBSTRN03"}},
        {"least depth of its area",
         OBSTRN,
         {encInt(WATLEV, 3), encReal(SURROUNDING, 4), encInt(EXPSOU, 1)},
         {},
         "",
         "OBSTRN01",
         4,
         {"OBSTRN01"}},
        // The display test of the symbol.
        {"outside the depth filter",
         OBSTRN,
         {encReal(VALSOU, 8), encInt(WATLEV, 3)},
         {10, 0, true, false, std::make_pair(0.0, 5.0)},
         "",
         "",
         8,
         {}},
        {"forced past the filter",
         OBSTRN,
         {encReal(VALSOU, 8), encInt(WATLEV, 3)},
         {10, 0, true, true, std::make_pair(0.0, 5.0)},
         "",
         "DANGER01",
         8,
         {"DANGER01@8"}},
        {"forced, deeper than safety",
         OBSTRN,
         {encReal(VALSOU, 8), encInt(WATLEV, 3)},
         {5, 0, true, true, std::make_pair(0.0, 5.0)},
         "",
         "",
         8,
         {}},
        {"inside the depth filter",
         OBSTRN,
         {encReal(VALSOU, 4), encInt(WATLEV, 3)},
         {10, 0, true, false, std::make_pair(0.0, 5.0)},
         "",
         "DANGER01",
         4,
         {"DANGER01@4"}},
        {"category not displayed", OBSTRN, {encReal(VALSOU, 5), encInt(WATLEV, 3)}, {}, "", "", 5, {}, 1},
    };
    // The display test can leave the symbol empty although a depth was found: 8 m lies outside a
    // filter of 0 to 5 m. Forcing hazards brings it back at a safety depth of 10, but not at 5,
    // where 8 m is no hazard.
    for (const auto& k : cases) {
        Chart c;
        apply(c, k.view, k.objl);
        JubS52SymbologyObstrn06 cs;
        cs.PreRender(3, c.assets, encFeature(P, k.objl, k.values, k.categories), geometry(P), {}, 1.0);
        EXPECT_EQ(cs.choice().danger.toStdString(), k.danger) << k.what;
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.symbol) << k.what;
        EXPECT_TRUE(std::isnan(k.d0) ? !cs.choice().hazardDepth.IsValid()
                                     : metres(cs.choice().hazardDepth) == k.d0)
            << k.what;
        EXPECT_EQ(items(cs), k.items) << k.what;
        for (const JubS52HandedItem& i : cs.handedItems()) {
            // Every item handed out here has to carry the hazard mark and render order 0, whatever
            // symbol it shows.
            EXPECT_TRUE(i.hazard) << k.what;
            EXPECT_EQ(i.item.m_renderOrder, 0) << k.what;
        }
    }
}

TEST(S52Procedures, SoundingSymbolsAreDrawnAtTheTextScale) {
    Chart c;
    apply(c, {}, OBSTRN);
    // Both are point obstructions without surroundings. The first has a sounding and gets
    // DANGER01, the second is foul ground without one and gets OBSTRN01.
    JubS52SymbologyObstrn06 sounding, plain;
    sounding.PreRender(3, c.assets, encFeature(P, OBSTRN, {encReal(VALSOU, 5)}), geometry(P), {}, 1.0);
    plain.PreRender(3, c.assets, encFeature(P, OBSTRN, {encInt(CATOBS, 6)}), geometry(P), {}, 1.0);
    ASSERT_EQ(sounding.handedItems().size(), 1);
    ASSERT_EQ(plain.handedItems().size(), 1);
    const JubS52HandedItem &a = sounding.handedItems()[0], &b = plain.handedItems()[0];
    EXPECT_EQ(a.symbol, "DANGER01");
    EXPECT_EQ(b.symbol, "OBSTRN01");
    // Since the drawings are equally wide, the larger image can come only from the text scale of
    // 2, which applies to symbols that carry a sounding.
    EXPECT_GT(a.item.GetImageInfo()->width(),
              b.item.GetImageInfo()->width());  // both drawings are 25 units wide
    EXPECT_EQ(a.textScaleFactor, 2.0f);
}

TEST(S52Procedures, ObstructionLinesAndAreas) {
    const double none = NAN;
    // Lines and areas use different limits. A line is dotted up to 20 m and dashed beyond,
    // whatever the safety depth is; an area is always dotted and gets its foul pattern up to the
    // safety depth. Both limits are included, as 20 against 20.1 and 10 against 10.1 show, and an
    // unknown depth counts as dangerous.
    const struct {
        int32_t type;
        double valsou, safety;
        const char *pen, *pattern;
    } cases[] = {
        {L, 20, 10, "DOTT,2,CHBLK", ""},   {L, 20.1, 10, "DASH,2,CHBLK", ""},
        {L, none, 10, "DOTT,2,CHBLK", ""}, {A, 10, 10, "DOTT,2,CHBLK", "FOULAR01"},
        {A, 10.1, 10, "DOTT,2,CHBLK", ""}, {A, none, 10, "DOTT,2,CHBLK", "FOULAR01"},
    };
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    // With a painter scaled by 4 the pattern brush must come out scaled by 1 / 4, as checked
    // below.
    painter.scale(4, 4);
    for (const auto& k : cases) {
        Chart c;
        apply(c, {k.safety}, OBSTRN);
        std::vector<EncValue> v;
        if (!std::isnan(k.valsou)) v.push_back(encReal(VALSOU, k.valsou));
        JubS52SymbologyObstrn06 cs;
        cs.PreRender(3, c.assets, encFeature(k.type, OBSTRN, v), geometry(k.type), {}, 1.0);
        const std::string what = std::to_string(k.type) + "/" + std::to_string(k.valsou);
        EXPECT_EQ(cs.choice().pen.toStdString(), k.pen) << what;
        EXPECT_EQ(cs.choice().pattern.toStdString(), k.pattern) << what;
        ASSERT_TRUE(cs.pen()) << what;
        EXPECT_EQ((bool)cs.brush(), *k.pattern != 0) << what;
        // These objects have no known surroundings, so none of them is an isolated danger and no
        // mark is handed out.
        EXPECT_TRUE(cs.handedItems().isEmpty()) << what;
        const JubS52EncDrawing d = cs.encDrawing(painter, 1.0, c.assets, geometry(k.type));
        EXPECT_TRUE(d.encForm && !d.nothing) << what;
        EXPECT_DOUBLE_EQ(d.scale, 256.0);
        if (d.brush) {
            EXPECT_DOUBLE_EQ(d.brush->transform().m11(), 0.25) << what;
            EXPECT_EQ(d.viewBox.size(), d.brush->textureImage().size()) << what;
        }
    }
    // An isolated danger drawn as a line or area is marked there too: at the line's label position
    // and at the area's centroid.
    for (int32_t type : {L, A}) {
        Chart c;
        apply(c, {}, OBSTRN);
        JubS52SymbologyObstrn06 cs;
        // 2 m of water over the object and 20 m around it satisfy the isolated-danger test at the
        // safety depth of 10.
        cs.PreRender(
            3, c.assets,
            encFeature(type, OBSTRN, {encReal(VALSOU, 2), encInt(WATLEV, 3), encReal(SURROUNDING, 20)}),
            geometry(type), {}, 1.0);
        EXPECT_EQ(cs.choice().danger, "ISODGR01") << type;
        EXPECT_EQ(items(cs), std::vector<std::string>{"ISODGR01"}) << type;
    }
}

TEST(S52Procedures, UnderwaterHazardTest) {
    Chart c;
    const double unknown = NAN;
    // Both depths are compared with the safety depth of 10 and both limits are included: 10 in 20
    // m is a danger and 10.0001 is not, surroundings of 10 count as deep and 9.9999 do not. WATLEV
    // 1 and 2 rule the danger out, an absent one does not, and an unknown depth on either side
    // gives no mark.
    const struct {
        double depth, surrounding;
        int watlev;  // 0 absent
        bool danger;
    } cases[] = {{5, 20, 3, true},        {10, 20, 3, true}, {10.0001, 20, 3, false}, {5, 10, 3, true},
                 {5, 9.9999, 3, false},   {5, 0, 3, false},  {5, 20, 0, true},        {5, 20, 1, false},
                 {5, 20, 2, false},       {5, 20, 4, true},  {5, 20, 5, true},        {5, unknown, 3, false},
                 {unknown, 20, 3, false}, {-15, 20, 3, true}};
    c.view->setSafetyDepth(10);
    for (bool highlight : {true, false}) {
        // Symbol highlighting does not hide the mark of a danger.
        if (highlight)
            c.view->enableSymbolHighlight();
        else
            c.view->disableSymbolHighlight();
        for (const auto& k : cases) {
            std::vector<EncValue> v;
            if (k.watlev) v.push_back(encInt(WATLEV, k.watlev));
            if (!std::isnan(k.surrounding)) v.push_back(encReal(SURROUNDING, k.surrounding));
            JubS52SymbologyCS cs;
            // The step is called alone on the base class, and the object's depth comes in as an
            // argument; the feature supplies only the water level and the surroundings.
            const QString name = cs.processUdwhaz04(0, c.assets, encFeature(P, OBSTRN, v), geometry(P), {},
                                                    JubDepth::FromMeters(k.depth));
            EXPECT_EQ(name, k.danger ? "ISODGR01" : "") << k.depth << "/" << k.surrounding << "/" << k.watlev;
        }
    }
}

TEST(S52Procedures, Wrecks) {
    const struct {
        const char* what;
        int32_t type;
        std::vector<EncValue> values;
        HazardView view;
        const char* symbol;
        // A wreck of category 1 without a sounding counts as 20.1 m, or as the seabed less 66 m
        // where that is deeper: 90 - 66 = 24 is used, 80 - 66 = 14 is not. The row with the
        // extreme negative seabed makes sure that this subtraction does not wrap round to a large
        // depth.
        double d0;
        std::vector<std::string> items;
        // Left out by rows of points, since only areas are asked for their fill.
        const char* fill = "";
    } cases[] = {
        {"shoal wreck", P, {encReal(VALSOU, 15)}, {}, "DANGER01", 15, {"DANGER01@15"}},
        {"shoal wreck, offset", P, {encReal(VALSOU, 15)}, {10, 0.5}, "DANGER01", 15, {"DANGER01@15.5"}},
        {"deep wreck", P, {encReal(VALSOU, 25)}, {30}, "DANGER02", 25, {}},
        {"shoal wreck, surroundings unknown",
         P,
         {encReal(VALSOU, 5), encInt(WATLEV, 3)},
         {},
         "DANGER01",
         5,
         {"DANGER01@5"}},
        {"shoal wreck in deep water",
         P,
         {encReal(VALSOU, 5), encInt(WATLEV, 3), encReal(SURROUNDING, 20)},
         {},
         "ISODGR01",
         5,
         {"ISODGR01"}},
        {"non-dangerous", P, {encInt(CATWRK, 1)}, {}, "WRECKS05", 20.1, {"WRECKS05"}},
        {"non-dangerous under water",
         P,
         {encInt(CATWRK, 1), encInt(WATLEV, 3)},
         {},
         "WRECKS04",
         20.1,
         {"WRECKS04"}},
        {"non-dangerous, partly submerged",
         P,
         {encInt(CATWRK, 1), encInt(WATLEV, 1)},
         {},
         "WRECKS01",
         20.1,
         {"WRECKS01"}},
        {"seabed 90 m",
         P,
         {encInt(CATWRK, 1), encReal(SURROUNDING, 90), encInt(EXPSOU, 2)},
         {},
         "WRECKS05",
         24,
         {"WRECKS05"}},
        {"seabed 80 m",
         P,
         {encInt(CATWRK, 1), encReal(SURROUNDING, 80), encInt(EXPSOU, 2)},
         {},
         "WRECKS05",
         20.1,
         {"WRECKS05"}},
        {"seabed beyond 32 bits below 66 m",
         P,
         {encInt(CATWRK, 1), encReal(SURROUNDING, -214700), encInt(EXPSOU, 2)},
         {},
         "WRECKS05",
         20.1,
         {"WRECKS05"}},
        {"least depth of its area",
         P,
         {encInt(CATWRK, 1), encReal(SURROUNDING, 7), encInt(EXPSOU, 1), encInt(WATLEV, 3)},
         {},
         "WRECKS04",
         7,
         {"WRECKS04"}},
        {"no category, no WATLEV", P, {}, {}, "WRECKS05", -15, {"WRECKS05"}},
        {"dangerous wreck", P, {encInt(CATWRK, 2), encInt(WATLEV, 3)}, {}, "WRECKS05", -15, {"WRECKS05"}},
        {"dangerous wreck in deep water",
         P,
         {encInt(CATWRK, 2), encInt(WATLEV, 3), encReal(SURROUNDING, 30)},
         {},
         "ISODGR01",
         -15,
         {"ISODGR01"}},
        {"hull showing, no WATLEV", P, {encInt(CATWRK, 4)}, {}, "WRECKS05", -15, {"WRECKS05"}},
        {"hull showing, WATLEV 2",
         P,
         {encInt(CATWRK, 4), encInt(WATLEV, 2)},
         {},
         "WRECKS01",
         -15,
         {"WRECKS01"}},
        {"mast showing", P, {encInt(CATWRK, 5)}, {}, "WRECKS01", -15, {"WRECKS01"}},
        {"under water, no category", P, {encInt(WATLEV, 3)}, {}, "WRECKS05", 0, {"WRECKS05"}},
        {"area deeper than safety", A, {encReal(VALSOU, 15)}, {}, "", 15, {}},
        {"area, dangerous",
         A,
         {encReal(VALSOU, 5), encInt(WATLEV, 3), encReal(SURROUNDING, 20)},
         {},
         "ISODGR01",
         5,
         {"ISODGR01"},
         "FOULAR01"},
        {"area, shoal, surroundings unknown",
         A,
         {encReal(VALSOU, 5), encInt(WATLEV, 3)},
         {},
         "",
         5,
         {},
         "FOULAR01"},
        {"area, covers and uncovers", A, {encInt(WATLEV, 4)}, {}, "", -15, {}, "drying"},
        {"area without attributes", A, {}, {}, "", -15, {}, "FOULAR01"},
        {"area, partly submerged", A, {encInt(WATLEV, 1)}, {}, "", -15, {}, "CHBRN"},
        // Marked whatever gave its depth.
        {"area, dangerous without a depth",
         A,
         {encInt(WATLEV, 3), encReal(SURROUNDING, 20)},
         {},
         "ISODGR01",
         0,
         {"ISODGR01"},
         "FOULAR01"},
    };
    for (const auto& k : cases) {
        Chart c;
        apply(c, k.view, WRECKS);
        JubS52SymbologyWrecks04 cs;
        cs.PreRender(5, c.assets, encFeature(k.type, WRECKS, k.values), geometry(k.type), {}, 1.0);
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.symbol) << k.what;
        EXPECT_TRUE(std::isnan(k.d0) ? !cs.choice().hazardDepth.IsValid()
                                     : metres(cs.choice().hazardDepth) == k.d0)
            << k.what << " " << metres(cs.choice().hazardDepth);
        EXPECT_EQ(items(cs), k.items) << k.what;
        if (k.type == A) {
            EXPECT_EQ(cs.choice().pen, "DOTT,2,CHBLK") << k.what;
            // An area's fill may be named in three places, and a row gives just one name for it.
            // Pattern, colour and brush are tried in that order, and an empty result means that
            // the area is not filled.
            const QString fill = !cs.choice().pattern.isEmpty()  ? cs.choice().pattern
                                 : !cs.choice().colour.isEmpty() ? cs.choice().colour
                                                                 : cs.choice().brush;
            EXPECT_EQ(fill.toStdString(), k.fill) << k.what;
        }
    }
    // A line wreck is an error to the caller and not an empty choice, so the message is part of
    // what is tested.
    Chart c;
    JubS52SymbologyWrecks04 line;
    EXPECT_EQ(
        thrownText([&] { line.PreRender(5, c.assets, encFeature(L, WRECKS, {}), geometry(L), {}, 1.0); }),
        "This geometry type is not supported for WRECKS04");
}

TEST(S52Procedures, Lights) {
    // Sector images at the standard's lengths: arcs 20 mm (25 mm overlapping) and legs 25 mm at
    // 96 dpi, the display of the test's render assets.
    const int side = 2 * (95 + 4);
    const JubPointFlags conditional = JubPointFlags_ORIENTATION_CONDITIONAL,
                        northUp = JubPointFlags_ORIENTATION_NORTH_UP,
                        screenUp = JubPointFlags_ORIENTATION_SCREEN_UP;
    const struct {
        const char* what;
        std::vector<EncValue> values;
        bool sectors, texts;
        // For a sector light the choice holds a description instead of a symbol name. The second
        // limit is raised by 360 when it lies below the first: 300 to 60 becomes 300-420. Limits
        // that are equal, or that span 0 to 360, are an all-round light with an ordinary flare.
        const char* symbol;
        double rotation;
        JubPointFlags flag;
        // lightSector says that a sector image is drawn, describe that the light's text is wanted.
        // They vary independently: an obscured sector is drawn without a text, and a plain white
        // light has a text but no sector.
        bool lightSector, describe;
        int side;  // of the sector image, 0 without
        // Only directional lights hand out a bearing, rounded to whole degrees with three digits:
        // 45 reads "045 deg" and 135.4 reads "135 deg".
        const char* heading = "";
    } cases[] = {
        {"white", {encList(COLOUR, {1})}, true, true, "LIGHTS13", 135, conditional, false, true, 0},
        {"white alone at its position",
         {encList(COLOUR, {1}), encInt(NOSECTOR, 1)},
         true,
         true,
         "LIGHTS13",
         45,
         conditional,
         false,
         true,
         0},
        {"green alone at its position",
         {encList(COLOUR, {4}), encInt(NOSECTOR, 1)},
         true,
         true,
         "LIGHTS12",
         135,
         conditional,
         false,
         true,
         0},
        {"orange alone",
         {encList(COLOUR, {11}), encInt(NOSECTOR, 1)},
         true,
         true,
         "LIGHTS13",
         45,
         conditional,
         false,
         true,
         0},
        {"white and red",
         {encList(COLOUR, {1, 3})},
         true,
         true,
         "LIGHTS11",
         135,
         conditional,
         false,
         true,
         0},
        {"red", {encList(COLOUR, {3})}, true, false, "LIGHTS11", 135, conditional, false, false, 0},
        {"white and green",
         {encList(COLOUR, {4, 1})},
         true,
         true,
         "LIGHTS12",
         135,
         conditional,
         false,
         true,
         0},
        {"yellow", {encList(COLOUR, {6})}, true, true, "LIGHTS13", 135, conditional, false, true, 0},
        {"no colour", {}, true, true, "LITDEF11", 135, conditional, false, true, 0},
        // ORIENT is a true bearing: the flare turns with the chart.
        {"directional",
         {encInt(CATLIT, 1), encReal(ORIENT, 45), encList(COLOUR, {1})},
         true,
         true,
         "LIGHTS13",
         45,
         northUp,
         false,
         true,
         0,
         "045 deg"},
        {"moire",
         {encInt(CATLIT, 16), encReal(ORIENT, 135.4)},
         true,
         true,
         "LITDEF11",
         135.4,
         northUp,
         false,
         true,
         0,
         "135 deg"},
        {"directional without ORIENT",
         {encInt(CATLIT, 1)},
         true,
         true,
         "LITDEF11",
         0,
         screenUp,
         false,
         true,
         0},
        {"all-round as a sector",
         {encReal(SECTR1, 0), encReal(SECTR2, 0), encList(COLOUR, {4})},
         true,
         true,
         "LIGHTS12",
         135,
         conditional,
         false,
         true,
         0},
        {"0 to 360 is all round",
         {encReal(SECTR1, 0), encReal(SECTR2, 360), encList(COLOUR, {1})},
         true,
         true,
         "LIGHTS13",
         135,
         conditional,
         false,
         true,
         0},
        {"sector over north",
         {encReal(SECTR1, 300), encReal(SECTR2, 60), encList(COLOUR, {1, 3})},
         true,
         true,
         "sector 300-420 LITRD",
         0,
         northUp,
         true,
         true,
         side},
        {"white sector",
         {encReal(SECTR1, 10), encReal(SECTR2, 20), encList(COLOUR, {1})},
         true,
         true,
         "sector 10-20 LITYW",
         0,
         northUp,
         true,
         true,
         side},
        {"extended radius",
         {encReal(SECTR1, 90), encReal(SECTR2, 180), encInt(EXTENDED, 1)},
         true,
         true,
         "sector 90-180 CHMGD",
         0,
         northUp,
         true,
         true,
         side},
        {"obscured",
         {encReal(SECTR1, 10), encReal(SECTR2, 40), encInt(LITVIS, 7)},
         true,
         true,
         "sector 10-40 obscured",
         0,
         northUp,
         true,
         false,
         side},
        {"faint",
         {encReal(SECTR1, 10), encReal(SECTR2, 40), encInt(LITVIS, 3)},
         true,
         true,
         "sector 10-40 obscured",
         0,
         northUp,
         true,
         false,
         side},
        // Any other visibility is a sector light seen in its sector.
        {"high intensity",
         {encReal(SECTR1, 10), encReal(SECTR2, 40), encInt(LITVIS, 1), encList(COLOUR, {4})},
         true,
         true,
         "sector 10-40 LITGN",
         0,
         northUp,
         true,
         true,
         side},
        {"deliberately restricted",
         {encReal(SECTR1, 10), encReal(SECTR2, 40), encInt(LITVIS, 6)},
         true,
         false,
         "sector 10-40 CHMGD",
         0,
         northUp,
         true,
         false,
         side},
        {"sectors off",
         {encReal(SECTR1, 300), encReal(SECTR2, 60), encList(COLOUR, {1, 3})},
         false,
         true,
         "sector 300-420",
         0,
         northUp,
         false,
         false,
         0},
        {"floodlight", {encInt(CATLIT, 8)}, true, true, "LIGHTS82", 0, screenUp, false, false, 0},
        {"spotlight", {encInt(CATLIT, 11)}, true, true, "LIGHTS82", 0, screenUp, false, false, 0},
        {"strip light", {encInt(CATLIT, 9)}, true, true, "LIGHTS81", 0, screenUp, false, false, 0},
    };
    for (const auto& k : cases) {
        Chart c;
        if (!k.sectors) c.view->disableLightSectors();
        if (!k.texts) c.view->disableLightSectorText();
        JubS52SymbologyCS cs;
        // The flag is passed by reference and starts as screen-up. The floodlight, spotlight and
        // strip light rows expect to find it so afterwards, while an ordinary flare must come back
        // as conditional and a bearing as north-up.
        JubPointFlags flag = JubPointFlags_ORIENTATION_SCREEN_UP;
        cs.processLights05(2, c.assets, encFeature(P, LIGHTS, k.values), geometry(P), {}, flag);
        EXPECT_EQ(cs.choice().symbol.toStdString(), k.symbol) << k.what;
        EXPECT_EQ(cs.rotation(), k.rotation) << k.what;
        EXPECT_EQ(flag, k.flag) << k.what;
        EXPECT_EQ(cs.lightSector(), k.lightSector) << k.what;
        EXPECT_EQ(cs.renderLightSectorText(), k.describe) << k.what;
        // The width is compared only for sector lights; an ordinary flare has an image too, but
        // its size depends on the symbol's drawing.
        EXPECT_EQ(cs.image() && cs.lightSector() ? cs.image()->width() : 0, k.side) << k.what;
        const std::string heading = cs.handedTexts().isEmpty() ? "" : cs.handedTexts()[0].text.toStdString();
        EXPECT_EQ(heading, k.heading) << k.what;
    }
}

// A directional light's flare is turned by its bearing and drawn north up, so that it turns with
// a chart that is not; its dashed leading line runs out from the light against the bearing, north
// up and unturned. CATLIT is a list: a directional light among other categories is one all the same.
TEST(S52Procedures, DirectionalLightFollowsItsBearing) {
    for (const std::vector<int>& categories : {std::vector<int>{1}, std::vector<int>{5, 1}}) {
        Chart c;
        JubS52SymbologyLights05 cs;
        // A bearing of 90 is chosen because the opposite direction, 270, lies exactly along a row
        // of pixels, which makes the drawn line easy to count.
        cs.PreRender(
            2, c.assets,
            encFeature(P, LIGHTS, {encList(CATLIT, categories), encReal(ORIENT, 90), encList(COLOUR, {1})}),
            geometry(P), {}, 1.0);
        ASSERT_EQ(cs.handedItems().size(), 2);
        // The leading line is handed out before the flare, so the flare is drawn over it; the
        // indices here depend on that order.
        const JubS52HandedItem& line = cs.handedItems()[0];
        const JubRenderItem& flare = cs.handedItems()[1].item;
        EXPECT_EQ(flare.m_pointFlags & JubPointFlags_ORIENTATION_MASK,
                  (Int32)JubPointFlags_ORIENTATION_NORTH_UP);
        // Bearings run clockwise in degrees and item angles the other way in radians, so 90
        // becomes -1.5707964.
        EXPECT_FLOAT_EQ(flare.GetRenderPositions()->at(0).m_angleRad, -1.5707964f);
        EXPECT_EQ(line.symbol, "leading line");
        EXPECT_EQ(line.item.m_pointFlags & JubPointFlags_ORIENTATION_MASK,
                  (Int32)JubPointFlags_ORIENTATION_NORTH_UP);
        // The bearing is already in the line's picture, so its item must not be turned; an angle
        // here would apply the bearing twice.
        EXPECT_FLOAT_EQ(line.item.GetRenderPositions()->at(0).m_angleRad, 0);
        // Dashes west of the centre (bearing 270), nothing east of it.
        const QImage image = *line.item.GetImageInfo()->image();
        // A line at bearing 270 starts at the centre and runs along the middle row to the left, so
        // this one row tells both its direction and its dashes.
        const int middle = image.height() / 2;
        int west = 0, east = 0;
        for (int x = 0; x < image.width(); x++) {
            const bool ink = qAlpha(image.pixel(x, middle)) > 0;
            (x < image.width() / 2 - 1 ? west : x > image.width() / 2 + 1 ? east : x) += ink;
        }
        EXPECT_GT(west, 40);
        EXPECT_LT(west, image.width() / 2 - 4);  // dashed, not solid
        EXPECT_EQ(east, 0);
    }
}

TEST(S52Procedures, LightPreparationHandsImagesAndTexts) {
    Chart c;
    JubS52SymbologyLights05 sector;
    const JubFeaturePtr f = encFeature(P, LIGHTS,
                                       {encReal(SECTR1, 300), encReal(SECTR2, 60), encList(COLOUR, {1, 3}),
                                        encInt(107, 2), encReal(142, 5), encReal(178, 10)});
    // Prepared twice on purpose: the procedure runs in the first call only, but image and
    // description are handed out in each, which gives two items and two texts.
    sector.PreRender(2, c.assets, f, geometry(P), {}, 1.0);
    sector.PreRender(2, c.assets, f, geometry(P), {}, 1.0);
    EXPECT_EQ(sector.name(), "Lights05");
    ASSERT_EQ(sector.handedItems().size(), 2);
    EXPECT_EQ(sector.handedItems()[0].item.m_pointFlags, (Int32)JubPointFlags_ORIENTATION_NORTH_UP);
    EXPECT_EQ(sector.handedItems()[1].item.m_pointFlags,
              (UInt32)JubPointFlags_ORIENTATION_SCREEN_UP);  // not run again
    for (const JubS52HandedItem& i : sector.handedItems()) {
        EXPECT_TRUE(i.item.m_isLightSector);
        EXPECT_EQ(i.item.m_renderOrder, 2);
        // The image is centred on the light: its side is 2 * (95 + 4) = 198, so it begins 99
        // pixels to the left of the position.
        EXPECT_EQ(i.item.GetImageInfo()->x(), -99);  // half of 2 x (25 mm at 96 dpi + 4)
        EXPECT_EQ(i.item.GetRenderPositions()->at(0).m_angleRad, 0.0f);
    }
    // The description, once per preparation, built from its fields.
    ASSERT_EQ(sector.handedTexts().size(), 2);
    // The text is carried by an instruction object built for it, and the justification and
    // grouping checked below are fields of that object.
    const QSharedPointer<JubS52SymbologyTX> tx = sector.handedTexts()[0].instruction;
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->text(), JubS52SymbologyLights05::getLightSectorText(f));
    EXPECT_FALSE(tx->text().isEmpty());
    EXPECT_EQ(tx->horizontalJustification(), 3);
    EXPECT_EQ(tx->textGrouping(), 23);

    // A comma stays in the text: the instruction is not parsed from a pasted text.
    const auto fields = JubS52SymbologyTX::WithFields(
        "Fl(2,1)", {"3", "2", "3", "'15110'", "2", "0", "CHBLK", "23"}, c.assets);
    EXPECT_EQ(fields->text(), "Fl(2,1)");
    EXPECT_EQ(fields->verticalJustification(), 2);
    // Offsets count in units of the font's body size: 2 times the 10 of '15110' is 20.
    EXPECT_EQ(fields->xoffset(), 20);
}

TEST(S52Procedures, LightDescriptionIsCutAt29Characters) {
    const JubFeaturePtr f =
        encFeature(P, LIGHTS,
                   {encInt(CATLIT, 1), encInt(107, 26), encText(141, "(2+1)"), encList(COLOUR, {1, 3, 4}),
                    encReal(142, 10.5), encReal(95, 123.4), encReal(178, 25.5), encText(149, "8")});
    const QString text = JubS52SymbologyLights05::getLightSectorText(f);
    const unsigned char colours[] = {1, 3, 4};
    const int litchr = 26;
    const float sigper = 10.5f, height = 123.4f, valnmr = 25.5f;
    char whole[256] = {0};
    // The reference comes from the same values handed straight to the describing function, with
    // room for 256 characters, so it is not cut.
    litdsn01_ex("1", &litchr, "(2+1)", colours, 3, &sigper, &height, &valnmr, "8", whole, sizeof whole);
    // Guards the test itself: if the full text were no longer than the limit, the size and prefix
    // checks below would prove nothing about cutting.
    ASSERT_GT(strlen(whole), 29u);
    EXPECT_EQ(text.size(), 29);
    EXPECT_TRUE(QString::fromLatin1(whole).startsWith(text));
}

TEST(S52Procedures, LightSectorImagesReadByPil) {
    TempDir dir;
    const QColor chblk(7, 7, 7);
    // The angles are the light's limits, and the radius and leg are lengths in pixels. The check
    // column is the arc's colour as the script compares it, or the word "dashed" for a sector that
    // is not drawn full.
    const struct {
        int s1, s2, radius, leg;
        QColor colour, outline;
        bool full;
        const char *check, *outlineText;
    } cases[] = {
        {300, 60, 76, 95, QColor(241, 84, 105), Qt::black, true, "241,84,105", "0,0,0"},
        {300, 420, 95, 95, QColor(104, 228, 86), chblk, true, "104,228,86", "7,7,7"},
        {90, 180, 76, 95, QColor(197, 69, 195), chblk, true, "197,69,195", "7,7,7"},
        {10, 40, 76, 95, chblk, chblk, false, "dashed", "7,7,7"},
        {200, 100, 95, 95, QColor(244, 218, 72), QColor(163, 180, 183), true, "244,218,72", "163,180,183"},
    };
    for (const auto& k : cases) {
        // The drawing wants its second angle above the first, so 360 is added where needed: 200 to
        // 100 is drawn as 200 to 460. The script gets the limits as the table has them.
        const JubQImagePtr image = JubS52SymbologyLights05::drawLightSector(
            k.s1, k.s2 < k.s1 ? k.s2 + 360 : k.s2, k.radius, k.leg, k.colour, k.full, k.outline);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(2 * (k.leg + 4), 2 * (k.leg + 4)));
        const std::string png = dir.file("sector.png");
        ASSERT_TRUE(image->save(QString::fromStdString(png), "PNG"));
        // Collects what the script prints, so that a failed check shows its reason next to the
        // sector's limits.
        std::string out;
        const int status =
            runProgram({"/usr/bin/python3",
                        std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/light_sector_check.py",
                        png, std::to_string(k.s1), std::to_string(k.s2), std::to_string(k.radius),
                        std::to_string(k.leg), k.check, k.outlineText},
                       "", &out);
        EXPECT_EQ(status, 0) << k.s1 << "-" << k.s2 << ": " << out;
    }
}

TEST(S52Procedures, ShorelineConstructionsAndCoastlines) {
    Chart c;
    // For a shoreline construction the condition comes first: a wharf gives a solid pen of width
    // 4, but the same wharf being built gives a thin dashed one. Without a telling condition the
    // kind decides, then the water level, dashed at 3 and 4 and solid at 2. With nothing known the
    // pen is solid and 2 wide.
    const struct {
        const char* what;
        bool slcons;
        int32_t type;
        uint16_t objl;
        std::vector<EncValue> values;
        const char* pen;
    } cases[] = {
        {"wharf", true, L, SLCONS, {encInt(CATSLC, 6)}, "SOLD,4,CSTLN"},
        {"solid face wharf", true, L, SLCONS, {encInt(CATSLC, 15)}, "SOLD,4,CSTLN"},
        {"open face wharf as an area", true, A, SLCONS, {encInt(CATSLC, 16)}, "SOLD,4,CSTLN"},
        // Being built or in ruins: dashed; other conditions leave the kind of construction to tell.
        {"wharf under construction", true, L, SLCONS, {encInt(CATSLC, 6), encInt(CONDTN, 1)}, "DASH,1,CSTLN"},
        {"ruined breakwater as an area",
         true,
         A,
         SLCONS,
         {encInt(CATSLC, 1), encInt(CONDTN, 2)},
         "DASH,1,CSTLN"},
        {"wharf under reclamation", true, L, SLCONS, {encInt(CATSLC, 6), encInt(CONDTN, 3)}, "SOLD,4,CSTLN"},
        // Covered at times or always: dashed; always dry: solid.
        {"always under water", true, L, SLCONS, {encInt(WATLEV, 3)}, "DASH,2,CSTLN"},
        {"covers and uncovers", true, A, SLCONS, {encInt(WATLEV, 4)}, "DASH,2,CSTLN"},
        {"always dry", true, L, SLCONS, {encInt(WATLEV, 2)}, "SOLD,2,CSTLN"},
        {"breakwater", true, L, SLCONS, {encInt(CATSLC, 1)}, "SOLD,2,CSTLN"},
        {"nothing known", true, A, SLCONS, {}, "SOLD,2,CSTLN"},
        {"point", true, P, SLCONS, {encInt(CATSLC, 6)}, ""},
        {"coastline", false, L, COALNE, {}, "SOLD,1,CSTLN"},
        {"land area outline", false, L, 71, {}, "SOLD,1,CSTLN"},
        {"coastline as an area", false, A, COALNE, {}, ""},
        {"other class", false, L, SLCONS, {}, ""},
    };
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (const auto& k : cases) {
        // Both classes are handled through their common base, so the cast gives the two branches
        // of the conditional one type.
        QSharedPointer<JubS52SymbologyCS> cs(k.slcons ? (JubS52SymbologyCS*)new JubS52SymbologySlcons03
                                                      : new JubS52SymbologyQualin01);
        cs->PreRender(6, c.assets, encFeature(k.type, k.objl, k.values), geometry(k.type), {}, 1.0);
        EXPECT_EQ(cs->choice().pen.toStdString(), k.pen) << k.what;
        // A shape the procedure has no pen for still counts as processed, so that it is not tried
        // again for every drawing.
        EXPECT_TRUE(cs->processed()) << k.what;
        EXPECT_EQ((bool)cs->pen(), *k.pen != 0) << k.what;
        if (cs->pen()) {
            // The table's pen text is the instruction's own, such as "DASH,1,CSTLN": character 5
            // is the width, which works while widths have one digit, and a leading D marks the
            // dashed style.
            EXPECT_EQ(cs->pen()->width(), k.pen[5] - '0') << k.what;
            EXPECT_EQ(cs->pen()->style(), k.pen[0] == 'D' ? Qt::CustomDashLine : Qt::SolidLine) << k.what;
        }
        // With a pen the S-52 form at the symbol scale, else the geometry draws itself (pass 0).
        const JubS52EncDrawing d = cs->encDrawing(painter, 2.0, c.assets, geometry(k.type));
        EXPECT_EQ(d.encForm, *k.pen != 0) << k.what;
        if (d.encForm) {
            EXPECT_DOUBLE_EQ(d.scale, 512.0) << k.what;
        }
    }
}

// Placement and the generic instruction.
struct Probe : JubS52SymbologyCS {
    // Sets the image and the rotation directly, so the placement code of the framework can be
    // tested without running any procedure.
    void set(JubQImagePtr image, double rotation) {
        m_image = image;
        m_rotation = rotation;
    }
};

TEST(S52Framework, GenericInstruction) {
    Chart c;
    const JubS52SymbologyCS cs("CS(DEPARE02)", c.assets);
    EXPECT_EQ(cs.name(), "DEPARE02");
    EXPECT_EQ(cs.Type(), 8);
    // The instruction takes exactly one name in its brackets; a second argument is refused with a
    // message, not ignored.
    EXPECT_EQ(thrownText([&] { JubS52SymbologyCS("CS(DEPARE02,1)", c.assets); }), "Invalid CS instruction");
    // An empty result from thrownText means that nothing was thrown: text after the bracket and an
    // empty name are both let through.
    EXPECT_EQ(thrownText([&] { JubS52SymbologyCS("CS()x", c.assets); }), "");

    // These names give no image and no item through the generic class on this feature, yet each is
    // marked as processed so that it does not count as an unknown procedure.
    for (const char* name : {"CS(TOPMAR01)", "CS(SNDFRM03)", "CS(LIGHTS05)", "CS(UDWHAZ04)"}) {
        JubS52SymbologyCS generic(name, c.assets);
        generic.PreRender(1, c.assets, encFeature(P, TOPMAR, {encInt(TOPSHP, 3)}), geometry(P), {}, 1.0);
        EXPECT_TRUE(generic.processed()) << name;
        EXPECT_FALSE(generic.image()) << name;
        EXPECT_TRUE(generic.handedItems().isEmpty()) << name;
    }
    // The procedure runs once until its assets are dropped; the symbol is handed out every time.
    apply(c, {}, WRECKS);
    JubS52SymbologyCS wreck("CS(WRECKS04)", c.assets);
    const JubFeaturePtr f = encFeature(P, WRECKS, {encReal(VALSOU, 15)});
    // The first call hands out the hazard with its sounding and the plain symbol, two items. The
    // second adds only the symbol, three in all. Once the assets are dropped the procedure runs
    // again and adds both, which makes five.
    wreck.PreRender(1, c.assets, f, geometry(P), {}, 1.0);
    EXPECT_EQ(items(wreck), (std::vector<std::string>{"DANGER01@15", "DANGER01"}));
    wreck.PreRender(1, c.assets, f, geometry(P), {}, 1.0);
    EXPECT_EQ(wreck.handedItems().size(), 3);
    wreck.ClearPrerenderedAssets();
    EXPECT_FALSE(wreck.processed());
    wreck.PreRender(1, c.assets, f, geometry(P), {}, 1.0);
    EXPECT_EQ(wreck.handedItems().size(), 5);

    JubS52SymbologyCS restriction("CS(RESTRN01)", c.assets);
    // A tile is needed here: the restriction symbol of an area is placed by tile, as the placement
    // test shows.
    restriction.PreRender(1, c.assets, encFeature(A, RESARE, {encList(RESTRN, {13})}), geometry(A),
                          JubVectorTile::Create(JubTileId(3, 4, 5), 0, c.o.file.toWeakRef(), 0, true), 1.0);
    EXPECT_EQ(restriction.choice().symbol, "CTYARE51");
}

TEST(S52Framework, PlacementOfSymbolsAndHazards) {
    Chart c;
    // Odd sides show how the centre is rounded: half of 25 and 17 in whole numbers gives offsets
    // of -12 and -8.
    const JubQImagePtr image(new QImage(25, 17, QImage::Format_ARGB32));
    auto tile = [&](int x, int y) {
        return JubVectorTile::Create(JubTileId(x, y, 5), 0, c.o.file.toWeakRef(), 0, true);
    };
    // An area cut at the tile's edge goes on in the neighbouring tiles.
    const JubGeometryPtr cut(new JubAreaGeometry(
        JubGeometryType_Area, {JubRing{JubChain(0, {{0, 32}, {224, 32}, {224, 224}, {0, 224}, {0, 32}})}}));
    const JubGeometryPtr small(new JubAreaGeometry(
        JubGeometryType_Area,
        {JubRing{JubChain(0, {{100, 100}, {140, 100}, {140, 140}, {100, 140}, {100, 100}})}}));
    const struct {
        int32_t type;
        uint16_t objl;
        // At level 5 there are 32 columns, and a column west of zero is brought into that range
        // first: -29 + 32 = 3 has the symbol as column 3 does, while -30 + 32 = 2 does not.
        int tileX, tileY;
        // The rotation takes effect only together with the orientation 4: 90 degrees then become
        // -1.5707964, while with orientation 1 the angle stays 0.
        int orientation;
        double rotation;
        bool placed;
        float angle;
        // The order follows from the object class: 2 for lights, 1 for top marks and class 39, 0
        // for the others here.
        byte order;
        // Null where the shape's ordinary test geometry will do.
        JubGeometryPtr area;
    } cases[] = {
        {A, RESARE, 3, 4, 0, 0, true, 0, 0, cut},
        {A, RESARE, 3, 5, 0, 0, false, 0, 0, cut},
        {A, RESARE, -29, 4, 0, 0, true, 0, 0, cut},  // the column wraps to 3
        {A, RESARE, -30, 4, 0, 0, false, 0, 0, cut},
        // A whole area in an even tile has its symbol there, however small it is.
        {A, RESARE, 3, 5, 0, 0, true, 0, 0, small},
        {A, RESARE, 3, 4, 0, 0, true, 0, 0, small},
        {P, LIGHTS, 3, 5, 4, 90, true, -1.5707964f, 2, nullptr},
        {P, LIGHTS, 3, 5, 1, 90, true, 0, 2, nullptr},
        {L, TOPMAR, 3, 5, 0, 0, true, -0.7853982f, 1, nullptr},  // a line's position has its segment's angle
        {P, 39, 0, 0, 4 | 16, 45, true, -0.7853982f, 1, nullptr},
        {P, WRECKS, 0, 0, 0, 0, true, 0, 0, nullptr},
    };
    for (const auto& k : cases) {
        Probe p;
        p.set(image, k.rotation);
        p.addImage(9, encFeature(k.type, k.objl, {}), k.area ? k.area : geometry(k.type),
                   tile(k.tileX, k.tileY), k.orientation);
        const std::string what =
            std::to_string(k.objl) + " at " + std::to_string(k.tileX) + "," + std::to_string(k.tileY);
        ASSERT_EQ(p.handedItems().size(), k.placed ? 1 : 0) << what;
        if (!k.placed) continue;
        const JubS52HandedItem& i = p.handedItems()[0];
        EXPECT_EQ(i.item.GetImageInfo()->x(), -12) << what;
        EXPECT_EQ(i.item.GetImageInfo()->y(), -8) << what;
        EXPECT_EQ(i.item.m_renderOrder, k.order) << what;
        EXPECT_EQ(i.item.m_pointFlags, k.orientation) << what;  // the flag joins whole
        EXPECT_EQ(i.item.GetRenderPositions()->at(0).m_angleRad, k.angle) << what;
        EXPECT_EQ(i.item.m_featureId, 9) << what;
    }
    // Hazards: no tile test, order 0, the depth with the water-level offset.
    c.view->setOffsetMeters(-0.5);
    Probe hazard;
    hazard.set(image, 0);
    const auto hazardTile = tile(3, 5);
    // The same tile refused the cut area's symbol in the table above. A hazard has to appear there
    // all the same, since leaving a danger out is worse than drawing it twice.
    hazard.addHazard(1, JubDepth(), encFeature(A, LIGHTS, {}), c.assets, geometry(A), hazardTile, 0);
    hazard.addHazard(1, JubDepth::FromMeters(10), encFeature(P, LIGHTS, {}), c.assets, geometry(P),
                     hazardTile, 0);
    ASSERT_EQ(hazard.handedItems().size(), 2);
    EXPECT_FALSE(hazard.handedItems()[0].item.HasDepth());
    EXPECT_EQ(hazard.handedItems()[1].item.m_renderOrder, 0);
    EXPECT_TRUE(hazard.handedItems()[1].item.HasDepth());
    // The charted 10 m with an offset of -0.5 m is shown as 9.5 m. The first hazard was given an
    // invalid depth and must not turn it into a number.
    EXPECT_EQ(hazard.handedItems()[1].item.GetDepth(), JubDepth::FromMeters(9.5));
    EXPECT_EQ(hazard.handedItems()[1].item.m_textStyleIndex, c.o.p->GetDepthSoundingTextIndex());
    // Drawn in sounding digits: the plain sounding texture of the view's text scale.
    EXPECT_TRUE(hazard.handedItems()[0].item.m_textureMapUuid.isNull());
    EXPECT_EQ(hazard.handedItems()[1].item.m_textureMapUuid,
              c.o.p->GetSoundingTextureUuid(c.o.p->GetDepthSoundingTextIndex(), c.view->textScaleFactor(),
                                            QColor()));
    // Both went to the tile.
    ASSERT_TRUE(hazardTile->GetEncRenderItems());
    // The tile's own list is what gets drawn; the handed items are the instruction's record of the
    // same two.
    EXPECT_EQ(hazardTile->GetEncRenderItems()->size(), 2);
    // Nothing without an image or positions.
    Probe empty;
    // First no image with a valid point, then an image with a point geometry that holds no points.
    // Either way no item may be made, not even an empty one.
    empty.addImage(1, encFeature(P, LIGHTS, {}), geometry(P), tile(0, 0), 0);
    empty.set(image, 0);
    empty.addHazard(1, JubDepth(), encFeature(P, LIGHTS, {}), c.assets,
                    JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {})), tile(0, 0), 0);
    EXPECT_TRUE(empty.handedItems().isEmpty());
}

// A chart without a sounding text style still shows a hazard's depth: the built-in style, the S-52
// text font in the theme's SNDG2.
TEST(S52Framework, HazardDepthWithoutASoundingStyle) {
    EncChart c;
    // The test means something only for a chart without a sounding style, so that is made sure of
    // first.
    ASSERT_LT(c.o.p->GetDepthSoundingTextIndex(), 0);
    Probe hazard;
    hazard.set(JubQImagePtr(new QImage(21, 21, QImage::Format_ARGB32)), 0);
    hazard.addHazard(1, JubDepth::FromMeters(3), encFeature(P, OBSTRN, {}), c.assets, geometry(P),
                     JubVectorTile::Create(JubTileId(3, 5, 5), 0, c.o.file.toWeakRef(), 0, true), 0);
    ASSERT_EQ(hazard.handedItems().size(), 1);
    const JubRenderItem& item = hazard.handedItems()[0].item;
    // The item is marked with a constant of the presentation instead of an index into its styles,
    // so code that looks styles up by index has to expect this value.
    EXPECT_EQ(item.m_textStyleIndex, JubPresentation::BuiltInSoundingTextIndex);
    const JubSoundingTexturePtr texture = c.o.p->GetSoundingTexture(item.m_textureMapUuid);
    ASSERT_TRUE(texture);
    const JubSoundingsTextureInfo three = texture->GetTextureInfo("3", false);
    EXPECT_GT(three.Width, 4);
    QColor sndg2;
    ASSERT_TRUE(c.o.p->EncColour("SNDG2", sndg2));
    int inked = 0;
    // Counts the pixels inside the digit's rectangle that have exactly the token's colour and are
    // fully opaque. Smoothed edges do not match, so a small number is enough to prove that the
    // digit was drawn in SNDG2.
    for (int y = three.OriginY; y < three.OriginY + three.Height; y++)
        for (int x = three.OriginX; x < three.OriginX + three.Width; x++)
            inked += QColor::fromRgba(texture->GetImage()->pixel(x, y)).rgb() == sndg2.rgb() &&
                     qAlpha(texture->GetImage()->pixel(x, y)) == 255;
    EXPECT_GT(inked, 5);
}

TEST(S52Framework, ImagesPatternsAndUnprocessedDrawing) {
    Chart c;
    JubS52SymbologyCS cs;
    // A symbol that is unnamed or unknown gives a null image, and the caller simply draws nothing.
    // An unknown pattern throws instead, as checked below, and only an unnamed one gives null.
    EXPECT_FALSE(cs.renderSymbolSvg(QString(), c.assets, 1.0));
    EXPECT_FALSE(cs.renderSymbolSvg("NOSUCH01", c.assets, 1.0));
    const JubQImagePtr danger = cs.renderSymbolSvg("DANGER01", c.assets, 1.0);
    ASSERT_TRUE(danger);
    EXPECT_FALSE(cs.renderSymbolSvg((byte)3, c.assets, 1.0));  // the chart has no asset dictionary
    EXPECT_FALSE(cs.renderPatternSvg(QString(), c.assets, 1.0));
    ASSERT_TRUE(cs.renderPatternSvg("FOULAR01", c.assets, 2.0));
    EXPECT_EQ(thrownText([&] { cs.renderPatternSvg("DRGARE01", c.assets, 1.0); }),
              "renderPatternSvginvalid pattern name:DRGARE01");

    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Off comes first and on second, each with an ini file of its own in a fresh directory. The
    // settings are replaced in the shared assets, so the later drawings read the new ones.
    for (bool on : {false, true}) {
        TempDir dir;
        // The stream is a temporary: it is destroyed at the end of this statement, which writes
        // and closes the file before the settings read it.
        std::ofstream(dir.file("jub.ini"))
            << "[JubLib]\nrender_unprocessed_enc_cs=" << (on ? "true" : "false") << "\n";
        c.assets->m_settings.reset(new JubSettings(QString::fromStdString(dir.path())));
        const JubS52SymbologyCS unknown("CS(NOSUCH01)", c.assets);
        const JubS52EncDrawing line = unknown.encDrawing(painter, 1.0, c.assets, geometry(L));
        const JubS52EncDrawing area = unknown.encDrawing(painter, 1.0, c.assets, geometry(A));
        const JubS52EncDrawing point = unknown.encDrawing(painter, 2.0, c.assets, geometry(P));
        EXPECT_EQ(line.nothing, !on);
        EXPECT_EQ(area.nothing, !on);
        EXPECT_EQ(point.nothing, !on);
        // With the setting off an unknown procedure draws nothing, so there is no pen, brush or
        // image to look at.
        if (!on) continue;
        ASSERT_TRUE(line.pen);
        EXPECT_EQ(line.pen->color(), QColor(0, 231, 252));
        EXPECT_EQ(line.pen->widthF(), 2.0);
        ASSERT_TRUE(area.brush);
        EXPECT_EQ(area.brush->color(), QColor(233, 255, 0));
        ASSERT_TRUE(point.areaImage);
        // The point's placeholder grows with the drawing scale, 25 units at scale 2 giving 50
        // pixels.
        EXPECT_EQ(point.areaImage->size(), QSize(50, 50));  // the placeholder at scale 2
    }
}

// The same features against the published procedures, written from them independently. Rows where
// this engine keeps its own rules on purpose carry what the engine gives instead.
TEST(S52Procedures, AgainstThePublishedProcedures) {
    const struct {
        const char* procedure;
        int32_t type;
        uint16_t objl;
        std::vector<EncValue> values;
        // Selects which part of the choice a row compares: the symbol, the complex line, the pen
        // or the colour. DV rows compare two depths, so "-/2" is an unknown least depth over a
        // seabed of 2 m.
        const char* output;     // SY LC LS AC or DV (least/seabed)
        const char* published;  // as the published procedure gives it
        // A deliberate difference is written down beside the published result, so a change of
        // behaviour in either direction shows up as a failing row.
        const char* engine;     // null: the same; else what this engine gives
    } cases[] = {
        {"RESARE04", A, RESARE, {encList(RESTRN, {7}), encList(CATREA, {9})}, "SY", "ENTRES61", nullptr},
        {"RESARE04", A, RESARE, {encList(RESTRN, {7})}, "LC", "ENTRES51", nullptr},
        {"RESARE04", A, RESARE, {encList(RESTRN, {1})}, "SY", "ACHRES51", nullptr},
        {"RESARE04", A, RESARE, {encList(RESTRN, {3}), encList(CATREA, {4})}, "SY", "FSHRES71", nullptr},
        {"RESARE04", A, RESARE, {encList(RESTRN, {13})}, "SY", "CTYARE51", nullptr},
        {"RESARE04", A, RESARE, {encList(CATREA, {1})}, "SY", "CTYARE51", nullptr},
        {"RESARE04", A, RESARE, {encList(CATREA, {4})}, "SY", "INFARE51", nullptr},
        {"RESARE04", A, RESARE, {}, "SY", "RSRDEF51", nullptr},
        // RESCSP02 through the dredged area.
        {"DEPARE02", A, DRGARE, {encList(RESTRN, {7})}, "SY", "ENTRES51", nullptr},
        {"DEPARE02", A, DRGARE, {encList(RESTRN, {1})}, "SY", "ACHRES51", nullptr},
        {"DEPARE02", A, DRGARE, {encList(RESTRN, {7, 5})}, "SY", "ENTRES61", "ENTRES51"},  // shorter list
        {"DEPARE02", A, DRGARE, {encList(RESTRN, {24})}, "SY", "FSHRES61", "FSHRES51"},    // 24 left out
        {"DEPARE02", A, DRGARE, {}, "LS", "DASH,1,CHGRF", nullptr},
        // The chart's mariner settings ask for two shades.
        {"DEPARE02", A, DEPARE, {encReal(DRVAL1, 12), encReal(DRVAL2, 20)}, "AC", "DEPDW", nullptr},
        {"DEPARE02", A, DEPARE, {encReal(DRVAL1, 2), encReal(DRVAL2, 5)}, "AC", "DEPVS", nullptr},
        {"DEPARE02", A, DEPARE, {encReal(DRVAL1, 0), encReal(DRVAL2, 0)}, "AC", "DEPIT", nullptr},
        {"DEPARE02", A, DEPARE, {encReal(DRVAL2, 5)}, "AC", "DEPIT", nullptr},
        {"DEPARE02", A, DRGARE, {encReal(DRVAL1, 3)}, "AC", "DEPVS", nullptr},
        {"DEPARE02", A, DEPARE, {encReal(DRVAL1, -1), encReal(DRVAL2, 2)}, "AC", "DEPIT", nullptr},
        {"TOPMAR01", P, TOPMAR, {encInt(TOPSHP, 1), encInt(KFLOAT, 1)}, "SY", "TOPMAR02", nullptr},
        {"TOPMAR01", P, TOPMAR, {encInt(TOPSHP, 1)}, "SY", "TOPMAR22", nullptr},
        {"TOPMAR01", P, TOPMAR, {encInt(TOPSHP, 7), encInt(KFLOAT, 1)}, "SY", "TOPMAR65", nullptr},
        {"TOPMAR01", P, TOPMAR, {encInt(TOPSHP, 15)}, "SY", "TOPMAR88", nullptr},
        {"TOPMAR01", P, TOPMAR, {encInt(TOPSHP, 23)}, "SY", "TOPMAR34", nullptr},
        {"RESARE04", A, RESARE, {encList(RESTRN, {7, 9}), encList(CATREA, {1})}, "SY", "ENTRES61", nullptr},
        {"TOPMAR01", P, TOPMAR, {}, "SY", "QUESMRK1", nullptr},
        {"DEPVAL02",
         P,
         OBSTRN,
         {encReal(SURROUNDING, 2), encInt(EXPSOU, 1), encInt(WATLEV, 3)},
         "DV",
         "2/2",
         nullptr},
        {"DEPVAL02",
         P,
         OBSTRN,
         {encReal(SURROUNDING, 2), encInt(EXPSOU, 2), encInt(WATLEV, 3)},
         "DV",
         "-/2",
         nullptr},
        {"DEPVAL02", P, OBSTRN, {encReal(SURROUNDING, 2)}, "DV", "-/2", nullptr},
        {"OBSTRN06", P, OBSTRN, {encReal(VALSOU, 5), encInt(WATLEV, 3)}, "SY", "DANGER01", nullptr},
        {"OBSTRN06", P, OBSTRN, {encReal(VALSOU, 25)}, "SY", "DANGER02", nullptr},
        {"OBSTRN06", P, UWTROC, {encInt(WATLEV, 3)}, "SY", "UWTROC03", nullptr},
        {"OBSTRN06", P, UWTROC, {encInt(WATLEV, 4)}, "SY", "UWTROC04", nullptr},
        {"OBSTRN06", P, OBSTRN, {encInt(WATLEV, 4)}, "SY", "OBSTRN03", nullptr},
        {"OBSTRN06", P, OBSTRN, {}, "SY", "OBSTRN01", nullptr},
        {"OBSTRN06",
         P,
         UWTROC,
         {encReal(VALSOU, 3), encInt(WATLEV, 3), encReal(SURROUNDING, 20)},
         "SY",
         "ISODGR01",
         nullptr},
        {"OBSTRN06",
         P,
         UWTROC,
         {encReal(VALSOU, 3), encInt(WATLEV, 3), encReal(SURROUNDING, 0)},
         "SY",
         "DANGER01",
         nullptr},
        {"OBSTRN06", P, UWTROC, {encReal(VALSOU, 4), encReal(SURROUNDING, 30)}, "SY", "ISODGR01", nullptr},
        {"OBSTRN06", L, OBSTRN, {encReal(VALSOU, 25)}, "LS", "DASH,2,CHBLK", nullptr},
        {"OBSTRN06", L, OBSTRN, {encReal(VALSOU, 5)}, "LS", "DOTT,2,CHBLK", nullptr},
        {"WRECKS04", P, WRECKS, {encReal(VALSOU, 15)}, "SY", "DANGER01", nullptr},
        {"WRECKS04", P, WRECKS, {encReal(VALSOU, 25)}, "SY", "DANGER02", nullptr},
        {"WRECKS04", P, WRECKS, {encInt(CATWRK, 1), encInt(WATLEV, 3)}, "SY", "WRECKS04", nullptr},
        {"WRECKS04", P, WRECKS, {encInt(CATWRK, 5)}, "SY", "WRECKS01", nullptr},
        {"WRECKS04", P, WRECKS, {encInt(CATWRK, 4)}, "SY", "WRECKS01", "WRECKS05"},  // hull showing not
                                                                                     // listed
        {"LIGHTS05", P, LIGHTS, {encInt(CATLIT, 8)}, "SY", "LIGHTS82", nullptr},
        {"LIGHTS05", P, LIGHTS, {encInt(CATLIT, 9)}, "SY", "LIGHTS81", nullptr},
        {"LIGHTS05", P, LIGHTS, {encList(COLOUR, {3})}, "SY", "LIGHTS11", nullptr},
        {"LIGHTS05", P, LIGHTS, {encList(COLOUR, {1})}, "SY", "LIGHTS13", nullptr},
        {"LIGHTS05", P, LIGHTS, {}, "SY", "LITDEF11", nullptr},
        {"LIGHTS05",
         P,
         LIGHTS,
         {encReal(SECTR1, 0), encReal(SECTR2, 360), encList(COLOUR, {4})},
         "SY",
         "LIGHTS12",
         nullptr},
        {"SLCONS03", L, SLCONS, {encInt(CATSLC, 6)}, "LS", "SOLD,4,CSTLN", nullptr},
        {"SLCONS03", L, SLCONS, {encInt(CATSLC, 1)}, "LS", "SOLD,2,CSTLN", nullptr},
        {"SLCONS03", L, SLCONS, {encInt(CONDTN, 1)}, "LS", "DASH,1,CSTLN", nullptr},
        {"SLCONS03", L, SLCONS, {encInt(WATLEV, 3)}, "LS", "DASH,2,CSTLN", nullptr},
        {"QUALIN01", L, COALNE, {}, "LS", "SOLD,1,CSTLN", nullptr},
        {"QUALIN01", L, COALNE, {encInt(QUAPOS, 4)}, "LC", "LOWACC21", nullptr},
    };
    for (const auto& k : cases) {
        // A chart of its own for each row, as the view is set up for the row's object class. This
        // chart has the standard's colour tokens, which the AC rows need.
        EncChart c;
        apply(c, {}, k.objl);
        c.view->setShallowWaterDepth(2);
        const JubFeaturePtr f = encFeature(k.type, k.objl, k.values);
        const JubGeometryPtr g = geometry(k.type);
        const std::string procedure = k.procedure;
        // Stays null for DEPVAL02, which is not a class but a step called on the base class below.
        // The published numbers differ from the class names in places: RESARE04 rows are run by
        // Resarea03.
        QSharedPointer<JubS52SymbologyCS> cs;
        if (procedure == "RESARE04") cs.reset(new JubS52SymbologyResarea03);
        if (procedure == "DEPARE02") cs.reset(new JubS52SymbologyDepare02);
        if (procedure == "TOPMAR01") cs.reset(new JubS52SymbologyTopmar01);
        if (procedure == "OBSTRN06") cs.reset(new JubS52SymbologyObstrn06);
        if (procedure == "WRECKS04") cs.reset(new JubS52SymbologyWrecks04);
        if (procedure == "LIGHTS05") cs.reset(new JubS52SymbologyLights05);
        if (procedure == "SLCONS03") cs.reset(new JubS52SymbologySlcons03);
        if (procedure == "QUALIN01") cs.reset(new JubS52SymbologyQualin01);
        std::string got;
        if (procedure == "DEPVAL02") {
            JubS52SymbologyCS dv;
            JubDepth seabed, least;
            dv.processDepval02(0, f, seabed, least);
            // Whole metres are enough for the depths in the table, and an unknown depth becomes a
            // dash.
            auto text = [](JubDepth d) {
                return d.IsValid() ? std::to_string((int)d.Meters()) : std::string("-");
            };
            got = text(least) + "/" + text(seabed);
        } else {
            // Catches a row whose procedure name matches none of the tests above, which would
            // otherwise dereference a null pointer.
            ASSERT_TRUE(cs) << procedure;
            cs->PreRender(1, c.assets, f, g, {}, 1.0);
            const JubS52Choice& ch = cs->choice();
            const std::string output = k.output;
            got = (output == "SY"   ? ch.symbol
                   : output == "LC" ? ch.line
                   : output == "LS" ? ch.pen
                                    : ch.colour)
                      .toStdString();
        }
        const std::string what = procedure + " " + k.output + " " + k.published;
        EXPECT_EQ(got, k.engine ? k.engine : k.published) << what;
        if (k.engine) {
            // A row that lists a difference must really differ. Should the engine come to agree
            // with the published result, this fails and the row's last column has to go back to
            // null.
            EXPECT_NE(got, k.published) << what;
        }
    }
}

// Hands on what the S-52 form of an area would draw with.
struct WatchedArea : JubAreaGeometry {
    WatchedArea()
        : JubAreaGeometry(JubGeometryType_Area,
                          {JubRing{JubChain(0, {{32, 32}, {224, 32}, {224, 224}, {32, 224}, {32, 32}})}}) {}
    // Takes the place of the area's drawing with render assets, notes the pen it was offered and
    // reports success, so nothing is painted. The using declaration after it keeps the base
    // class's other Render overloads visible, which this override would hide.
    bool Render(QPainter&, double, QSharedPointer<JubEncRenderAssets> enc, QSharedPointer<JubFeature>,
                QSharedPointer<JubTileRenderAssets>, QSharedPointer<JubContext>) const override {
        pen = enc->GetPen();
        drawn = true;
        return true;
    }
    using JubAreaGeometry::Render;
    // Mutable because Render is const in the base class and the recording still has to be kept.
    mutable QPenPtr pen;
    mutable bool drawn = false;
};

TEST(S52Procedures, RestrictedAreaBoundaryTakesTheFeaturesLinePen) {
    Chart c;
    QImage image(256, 256, QImage::Format_ARGB32);
    QPainter painter(&image);
    // -1 gives a feature without a line style and 0 one with the chart's first. The boundary pen
    // has to follow from that alone.
    for (int32_t line : {-1, 0}) {
        const JubFeaturePtr f = encFeature(A, RESARE, {encList(RESTRN, {13})}, 0, line);
        const QSharedPointer<WatchedArea> area(new WatchedArea);
        // The themed chart has no restricted-area symbols: the area carries one of its own.
        struct WithSymbol : JubS52SymbologyResarea03 {
            void give(JubQImagePtr image) { m_image = image; }
        } cs;
        cs.PreRender(1, c.assets, f, area, {}, 1.0);
        // Set after the preparation, as the preparation decides the image and the chart offers
        // none for this symbol.
        cs.give(JubQImagePtr(new QImage(8, 8, QImage::Format_ARGB32)));
        cs.Render(painter, 2.0, c.assets, f, area, {}, {});
        ASSERT_TRUE(area->drawn) << line;
        if (line < 0) {
            EXPECT_FALSE(area->pen);
        } else {
            ASSERT_TRUE(area->pen);
            // Compares pointers: the area has to be given the pen that the assets hold for this
            // line at the drawing scale of 2, not an equal one made for it.
            EXPECT_EQ(area->pen, c.assets->GetPen(line, 2.0f));
        }
    }
}

// ---- symbol and text instructions handing their items to the tile

typedef QSharedPointer<JubVectorTile> JubVectorTilePtr;

// Each call makes a new tile with an empty item list, so the counts in the tests belong to the
// instructions prepared on that tile.
JubVectorTilePtr itemTile(const Chart& c, int x, int y, int level = 5) {
    return JubVectorTile::Create(JubTileId(x, y, level), 0, c.o.file.toWeakRef(), 0, true);
}

// The tile's list may be null until something is added; that reads as no items. The list is
// returned by value, so it stays valid after the tile has changed.
QList<JubRenderItem> itemsOf(const JubVectorTilePtr& tile) {
    return tile->GetEncRenderItems() ? *tile->GetEncRenderItems() : QList<JubRenderItem>();
}

TEST(S52Items, SymbolsAtTheGeometrysPositions) {
    Chart c;
    const float quarter = -0.7853982f;  // the test line's own angle
    // An angle comes from ORIENT if the instruction names it and the feature has it, 90 degrees
    // giving -1.5707964. Failing that, a line lends its own angle of -0.7853982. The name is
    // matched with its case, so "orient" counts as not given, and bridges and lights stay upright
    // whatever they carry.
    const struct {
        const char* instruction;
        int32_t type;
        uint16_t objl;
        std::vector<EncValue> values;
        // Areas are placed by tile and points and lines are not: the area gets its symbol in
        // column 3, row 4 and none in row 3.
        int tileX, tileY;
        bool placed;
        float angle;
        byte order;
    } cases[] = {
        {"SY(BOYCAN01)", P, 17, {}, 3, 3, true, 0, 0},
        {"SY(BOYCAN01,ORIENT)", P, 17, {encReal(ORIENT, 90)}, 3, 3, true, -1.5707964f, 0},
        {"SY(BOYCAN01,ORIENT)", P, 17, {encReal(ORIENT, 0)}, 3, 3, true, 0, 0},
        {"SY(BOYCAN01,ORIENT)", L, 17, {encReal(ORIENT, 90)}, 3, 3, true, -1.5707964f, 0},
        {"SY(BOYCAN01,ORIENT)", L, 17, {}, 3, 3, true, quarter, 0},  // no ORIENT: the line's angle
        {"SY(BOYCAN01,orient)", L, 17, {encReal(ORIENT, 90)}, 3, 3, true, quarter, 0},
        {"SY(BOYCAN01)", L, 11, {encReal(ORIENT, 90)}, 3, 3, true, 0, 0},             // bridges: chart-up
        {"SY(BOYCAN01,ORIENT)", P, LIGHTS, {encReal(ORIENT, 90)}, 3, 3, true, 0, 2},  // lights too
        {"SY(BOYCAN01)", P, TOPMAR, {}, 3, 3, true, 0, 1},
        {"SY(BOYCAN01)", A, RESARE, {}, 3, 4, true, 0, 0},
        {"SY(BOYCAN01)", A, RESARE, {}, 3, 3, false, 0, 0},
        {"SY(BOYCAN01)", A, RESARE, {}, -29, 4, true, 0, 0},  // the column wraps to 3
    };
    for (const auto& k : cases) {
        JubS52SymbologySY sy(k.instruction, c.assets);
        const JubVectorTilePtr tile = itemTile(c, k.tileX, k.tileY);
        sy.PreRender(7, c.assets, encFeature(k.type, k.objl, k.values), geometry(k.type), tile, 1.0);
        const std::string what = std::string(k.instruction) + " on " + std::to_string(k.objl);
        const QList<JubRenderItem> items = itemsOf(tile);
        ASSERT_EQ(items.size(), k.placed ? 1 : 0) << what;
        if (!k.placed) continue;
        const JubRenderItem& i = items[0];
        // The item names its symbol by index, so it has to agree with the instruction that was
        // prepared.
        EXPECT_EQ(i.m_svgSymbolIndex, sy.symbolIndex()) << what;
        EXPECT_EQ(i.m_renderOrder, k.order) << what;
        EXPECT_EQ(i.m_featureId, 7) << what;
        EXPECT_EQ(i.m_jubFile.toStrongRef(), c.o.file) << what;
        ASSERT_EQ(i.RenderPositionCount(), 1) << what;
        EXPECT_EQ(i.GetRenderPositions()->at(0).m_angleRad, k.angle) << what;
    }
    // A point's positions are the point's; a geometry without positions gets no item.
    JubS52SymbologySY sy("SY(BOYCAN01)", c.assets);
    const JubVectorTilePtr tile = itemTile(c, 0, 0);
    // Two preparations go to one tile, the second with a point geometry that holds no points. The
    // single item counted afterwards shows that the second added nothing.
    sy.PreRender(1, c.assets, encFeature(P, 17, {}), geometry(P), tile, 1.0);
    sy.PreRender(1, c.assets, encFeature(P, 17, {}),
                 JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {})), tile, 1.0);
    ASSERT_EQ(itemsOf(tile).size(), 1);
    EXPECT_EQ(itemsOf(tile)[0].GetRenderPositions()->at(0).m_location.x, 0.5);
    EXPECT_EQ(itemsOf(tile)[0].GetRenderPositions()->at(0).m_location.y, 0.25);
}

TEST(S52Items, TextsOfFeatures) {
    Chart c;
    const uint16_t NATSUR = 113, OBJNAM = 116, VERCLR = 181, KTEDSC = 65004, BOYLAT = 17;
    // A template for the rows that give only an attribute's name, which takes the place of %1.
    // Rows that begin with TE( are whole instructions and carry formats of their own.
    const char* const tx = "TX(%1,1,2,0,'15110',0,0,CHBLK,26)";
    const struct {
        std::string what;
        std::string instruction;
        uint16_t objl;
        std::vector<EncValue> values;
        bool seabed, navaid;
        // An empty text stands for no item at all, not for an item with an empty label. Of the
        // format 'bn %s' only the name is expected to remain, so "Zone" comes out without its
        // prefix.
        std::string text;
    } cases[] = {
        {"seabed words", "NATSUR", RESARE, {encText(NATSUR, "4,1")}, true, true, "Sand,Mud"},
        {"12 adds an empty word", "NATSUR", RESARE, {encText(NATSUR, "4,12")}, true, true, "Sand,"},
        {"not numbers skipped", "NATSUR", RESARE, {encText(NATSUR, "x,9")}, true, true, "Rock"},
        {"a number", "NATSUR", RESARE, {encInt(NATSUR, 9)}, true, true, "Rock"},
        {"seabed off", "NATSUR", RESARE, {encText(NATSUR, "4,1")}, false, true, ""},
        {"seabed without labels", "NATSUR", BOYLAT, {encInt(NATSUR, 4)}, true, false, ""},
        {"no NATSUR", "NATSUR", RESARE, {}, true, true, ""},
        {"a name not looked up", "DRVAL1", RESARE, {encReal(DRVAL1, 3)}, true, true, "DRVAL1"},
        {"a buoy's name", "OBJNAM", BOYLAT, {encText(OBJNAM, "No 3")}, false, true, "No 3"},
        {"a buoy's name, labels off", "OBJNAM", BOYLAT, {encText(OBJNAM, "No 3")}, false, false, ""},
        {"other names, labels off", "OBJNAM", RESARE, {encText(OBJNAM, "Zone")}, false, false, ""},
        {"no name", "OBJNAM", RESARE, {}, false, true, ""},
        {"extended text",
         "OBJNAM",
         RESARE,
         {encText(KTEDSC, "Fl(2)R.5s"), encText(OBJNAM, "Zone")},
         false,
         true,
         "Fl(2)R.5s"},
        {"extended text, labels off", "OBJNAM", RESARE, {encText(KTEDSC, "Fl(2)R.5s")}, false, false, ""},
        {"format",
         "TE('%4.1lf',VERCLR,1,2,0,'15110',0,0,CHBLK,26)",
         RESARE,
         {encReal(VERCLR, 12.5)},
         false,
         true,
         "12.5"},
        {"format of NaN",
         "TE('%4.1lf',VERCLR,1,2,0,'15110',0,0,CHBLK,26)",
         RESARE,
         {encReal(VERCLR, NAN)},
         false,
         true,
         ""},
        {"format of a name",
         "TE('bn %s',OBJNAM,1,2,0,'15110',0,0,CHBLK,26)",
         RESARE,
         {encText(OBJNAM, "Zone")},
         false,
         true,
         "Zone"},
        {"format of a depth",
         "TE('%03.0lf deg',ORIENT,1,2,0,'15110',0,0,CHBLK,26)",
         RESARE,
         {encReal(ORIENT, 45)},
         false,
         true,
         "045 deg"},
    };
    for (const auto& k : cases) {
        const QString instruction = k.instruction.rfind("TE(", 0) == 0
                                        ? QString::fromStdString(k.instruction)
                                        : QString(tx).arg(QString::fromStdString(k.instruction));
        QSharedPointer<JubS52SymbologyTX> text;
        if (instruction.startsWith("TE("))
            text.reset(new JubS52SymbologyTE(instruction, c.assets));
        else
            text.reset(new JubS52SymbologyTX(instruction, c.assets));
        // The chart is shared by all rows, so both switches are set either way each time; setting
        // only the ones a row turns on would let the row before it decide.
        k.seabed ? c.view->enableNatureOfSeabed() : c.view->disableNatureOfSeabed();
        k.navaid ? c.view->enableNavaidLabels() : c.view->disableNavaidLabels();
        const JubVectorTilePtr tile = itemTile(c, 3, 3);
        text->PreRender(4, c.assets, encFeature(P, k.objl, k.values), geometry(P), tile, 1.0);
        const QList<JubRenderItem> items = itemsOf(tile);
        ASSERT_EQ(items.size(), k.text.empty() ? 0 : 1) << k.what;
        if (k.text.empty()) continue;
        ASSERT_TRUE(items[0].GetTextInfo()) << k.what;
        // Seabed numbers become words joined by commas: "4,1" reads "Sand,Mud". A number without a
        // word leaves its place empty, so "4,12" reads "Sand,", and an entry that is not a number
        // is dropped together with its comma.
        EXPECT_EQ(items[0].GetTextInfo()->text().toStdString(), k.text) << k.what;
        EXPECT_TRUE(items[0].HasEncText()) << k.what;
    }
}

TEST(S52Items, TextItemsCarryTheirLayout) {
    Chart c;
    const uint16_t OBJNAM = 116, BRIDGE = 11;
    const JubFeaturePtr named = encFeature(P, RESARE, {encText(OBJNAM, "Zone")});
    // The fields are chosen so that each differs from the other tests' usual values, which lets
    // the checks below tell them apart: body size 12, spacing 2, offsets 2 and -1, grouping 26.
    JubS52SymbologyTX tx("TX(OBJNAM,3,1,2,'15112',2,-1,CHBLK,26)", c.assets);
    JubVectorTilePtr tile = itemTile(c, 3, 3);
    tx.PreRender(4, c.assets, named, geometry(P), tile, 1.0);
    ASSERT_EQ(itemsOf(tile).size(), 1);
    const JubRenderItem item = itemsOf(tile)[0];
    const RenderTextInfoPtr info = item.GetTextInfo();
    EXPECT_EQ(info->textJustification(), JubTextJustificationType_Left);
    EXPECT_EQ(info->textVerticalJustification(), (byte)JubTextVerticalJustificationType_Bottom);
    EXPECT_EQ(info->brevanFontSize(), 12);
    EXPECT_EQ(info->fontSpacing(), 2);
    // Offsets count in body sizes: 2 * 12 = 24 across, and -1 * 12 = -12 down, which the item
    // stores with its sign turned as 12.
    EXPECT_EQ(info->horizontalOffset(), 24);
    EXPECT_EQ(info->vertifcalOffset(), 12);  // the item counts downwards
    // The same font object is passed on, not a copy of it.
    EXPECT_EQ(info->font(), tx.font());
    ASSERT_TRUE(info->fontPen() && info->outlinePen());
    // The theme's colour of the instruction's token, outlined in the colour of the sea.
    QColor chblk, depdw;
    ASSERT_TRUE(c.o.p->EncColour("CHBLK", chblk) && c.o.p->EncColour("DEPDW", depdw));
    EXPECT_EQ(info->fontPen()->color(), chblk);
    EXPECT_EQ(info->outlinePen()->color(), depdw);
    EXPECT_EQ(item.m_textGrouping, 26);
    EXPECT_EQ(item.m_featureType, JubFeatureTypes_ENC);
    EXPECT_EQ(item.m_featureId, 4);

    // Area texts take the even tiles, TE takes every tile.
    JubS52SymbologyTE te("TE('%s',OBJNAM,1,2,0,'15110',0,0,CHBLK,26)", c.assets);
    const JubFeaturePtr area = encFeature(A, RESARE, {encText(OBJNAM, "Zone")});
    const struct {
        int x, y;
        int tx, te;
    } tiles[] = {{2, 4, 1, 1}, {2, 5, 0, 1}};
    // The area lies in both tiles. TX labels it in row 4 and skips row 5, which keeps the text
    // from repeating, while TE labels it in both.
    for (const auto& t : tiles) {
        JubVectorTilePtr a = itemTile(c, t.x, t.y), b = itemTile(c, t.x, t.y);
        tx.PreRender(4, c.assets, area, geometry(A), a, 1.0);
        te.PreRender(4, c.assets, area, geometry(A), b, 1.0);
        EXPECT_EQ(itemsOf(a).size(), t.tx) << t.x << "," << t.y;
        EXPECT_EQ(itemsOf(b).size(), t.te) << t.x << "," << t.y;
    }

    // A turned symbol's angle reads left to right in its label; chart-up classes stay upright.
    JubS52SymbologySY sy("SY(BOYCAN01,ORIENT)", c.assets);
    // 114.59156 degrees are 2 radians, so the symbol stands at -2.0. A label at that angle would
    // be hard to read; a quarter turn is added, -2.0 + 1.5707963 = -0.4292037, and it reads from
    // left to right.
    const JubFeaturePtr turned = encFeature(P, RESARE, {encReal(ORIENT, 114.59156), encText(OBJNAM, "Zone")});
    const JubGeometryPtr shared = geometry(P);
    tile = itemTile(c, 3, 3);
    // The symbol is prepared before the text and with the same geometry object; the indices below
    // rely on the symbol's item being the first.
    sy.PreRender(4, c.assets, turned, shared, tile, 1.0);
    tx.PreRender(4, c.assets, turned, shared, tile, 1.0);
    ASSERT_EQ(itemsOf(tile).size(), 2);
    EXPECT_NEAR(itemsOf(tile)[0].GetRenderPositions()->at(0).m_angleRad, -2.0, 1e-6);
    EXPECT_NEAR(itemsOf(tile)[1].GetRenderPositions()->at(0).m_angleRad, -0.42920366, 1e-6);
    const JubFeaturePtr light = encFeature(L, LIGHTS, {encText(OBJNAM, "Zone")});
    tile = itemTile(c, 3, 3);
    // The line itself lies at -0.7853982, yet a light's label has to stay at 0.
    tx.PreRender(4, c.assets, light, geometry(L), tile, 1.0);
    ASSERT_EQ(itemsOf(tile).size(), 1);
    EXPECT_EQ(itemsOf(tile)[0].GetRenderPositions()->at(0).m_angleRad, 0.0f);

    // A bridge without positions shows its label at its stored point, strictly inside the tile.
    const JubGeometryPtr none(new JubLineGeometry(JubGeometryType_Line, {}));
    // The stored point counts the world's width as 2 to the power 32: 0x40000000 is a quarter and
    // 0x80000000 a half. At level 0 the tile is the whole world, so these are the fractions
    // expected. At level 1 a quarter of the world falls in column 0, so the tile in column 1 gets
    // no label.
    const struct {
        int x, y, level;
        // The stored values are signed 32-bit numbers, so a half has to be written with a cast and
        // comes out negative; the fraction of 0.5 shows that it is read back as unsigned.
        int xpos, ypos;
        bool placed;
        double fx, fy;
    } bridges[] = {
        {0, 0, 0, 0x40000000, (int)0x80000000u, true, 0.25, 0.5},
        {1, 0, 1, 0x40000000, 0x40000000, false, 0, 0},
        {0, 0, 0, 0, 0x40000000, false, 0, 0},  // on the edge
    };
    for (const auto& b : bridges) {
        const JubFeaturePtr bridge =
            encFeature(L, BRIDGE, {encText(OBJNAM, "Span"), encInt(65009, b.xpos), encInt(65010, b.ypos)});
        tile = itemTile(c, b.x, b.y, b.level);
        te.PreRender(4, c.assets, bridge, none, tile, 1.0);
        // Prepared on the same tile after TE: the count of one shows that TX adds no label when
        // the geometry has no positions, even though the bridge has a stored point.
        tx.PreRender(4, c.assets, bridge, none, tile, 1.0);  // TX wants positions
        ASSERT_EQ(itemsOf(tile).size(), b.placed ? 1 : 0) << b.x << "," << b.level;
        if (!b.placed) continue;
        const JubRenderPosition p = itemsOf(tile)[0].GetRenderPositions()->at(0);
        EXPECT_EQ(p.m_location.x, b.fx);
        EXPECT_EQ(p.m_location.y, b.fy);
    }
}

}  // namespace
