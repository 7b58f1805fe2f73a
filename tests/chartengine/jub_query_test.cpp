// The point query and its items on a chart of point objects, the C interface's getters over a
// query result (cut rules, station rules, icon records), and the tide and current texts.
#include "chartengine/query/jub_query.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "chart_test_util.h"
#include "chartengine/capi/jub_quillet_query_state.h"
#include "chartengine/files/jub_file_with_background.h"
#include "fixtures/chart_points.h"
#include "fixtures/test_paths.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// These tests change process-wide state behind JubCapi() and JubCapiQuery() and do not restore it.
// TideAndCurrentTexts leaves a time zone of UTC-5, for example, while ExtremesWithinTheLocalDay
// counts on a shift of 0.
TESSIX_PROCESS_PER_TEST(QuilletQuery);

// A string attribute is stored as an index into the chart's text table, so this puts the text in
// the table and only its 4-byte index in the record. The returned reference allows further calls
// to be chained.
Bytes& str(Bytes& b, PointChartSpec& spec, const std::string& text) {
    return b.u32(spec.texts.add(text));
}

// Writes a chart of four points, one for each way an item can get its name, and opens it. dir is
// declared before set so that it is destroyed after it: the chart is let go before its folder
// object.
struct ItemChart {
    TempDir dir;
    PointChartSpec spec;
    JubFileWithBackgroundPtr set;
    ItemChart() {
        spec.level = 10;
        // The tables are looked up by ENC code, so a text has to stand at the position of its
        // code. The other entries are left empty.
        spec.objectDescriptions.assign(200, "");
        spec.objectDescriptions[17] = "Buoy, lateral";
        spec.objectDescriptions[159] = "Wreck";
        spec.attributeDescriptions.assign(200, "");
        spec.attributeDescriptions[116] = "Object name";
        spec.attributeDescriptions[158] = "Textual description";
        spec.attributeDescriptions[75] = "Colour";
        // The wreck has a name attribute and the buoy none, the general feature is named by a text
        // of its own, and the station refers to a station by index.
        DefinitionRecord wreck, buoy, general, station;
        wreck.featureType = buoy.featureType = 10;
        wreck.sourceId = 159, buoy.sourceId = 17;
        wreck.attributes = {{116, kAttrEnc | kAttrString, 4}};
        general.featureNameIndex = (int32_t)spec.texts.add("general_feature");
        // Seven attributes, each taking another path into the item: texts, one marked with a 3, a
        // NaN, an empty text, a depth and two whose labels come from ENC codes. The checks in the
        // first test depend on this list.
        general.attributes = {{158, kAttrEnc | kAttrString, 4},
                              {spec.texts.add("Colour"), kAttrString, 4},
                              {spec.texts.add("Hidden"), kAttrString, 4, 3},
                              {spec.texts.add("Range"), kAttrSingle, 4},
                              {spec.texts.add("Empty"), kAttrString, 4},
                              {spec.texts.add("Shallow"), kAttrJubShallow, 4},
                              {75, kAttrEnc | kAttrString, 4}};
        station.featureType = 7;
        station.attributes = {{spec.texts.add("Index"), kAttrObjectIndex, 4}};
        // This has to run before the definitions are copied into the spec on the next line, since
        // later changes to these variables would not reach the chart.
        for (DefinitionRecord* d : {&wreck, &buoy, &general, &station}) d->point = 3, d->queryFlags = 1;
        spec.definitions = {wreck, buoy, general, station};
        // Values are stored without any tags, 4 bytes each, so they must be written in the order
        // of the attribute lists above. One left out would shift all that follow it.
        Bytes w, g, s;
        str(w, spec, "Mary Rose");
        str(g, spec, "Long text");
        str(g, spec, "red");
        str(g, spec, "secret");
        g.f32(std::nanf(""));
        str(g, spec, "");
        g.i32(123456);
        str(g, spec, "green");
        s.i32(0);
        // Each feature is the index of its definition and its attribute bytes. The buoy's
        // definition has no attributes, so its bytes are empty.
        spec.features = {{0, w.data()}, {1, {}}, {2, g.data()}, {3, s.data()}, {2, {}}};
        spec.features.pop_back();
        // The points lie 0.0001 degrees of latitude apart, roughly 11 m. The query position
        // 50.00015 is halfway between the second and the third.
        const double at[4][2] = {{50.0, -1.0}, {50.0001, -1.0}, {50.0002, -1.0}, {50.0003, -1.0}};
        for (int i = 0; i < 4; i++) spec.points.push_back({at[i][0], at[i][1], i});
        const std::string path = dir.file("items.jub");
        EXPECT_TRUE(pointChart(spec).write(path));
        set = JubFileWithBackground::Create();
        set->SetBasemap(QString::fromStdString(path));
    }
    // An empty set of types means no filter by type. The empty assets pointer is what
    // DefaultAssetsLiveUntilAQueryEnds relies on when it runs a query.
    JubQueryItemsPtr query(JubQueryFlags flags, const QSet<int>& types = {}) {
        JubLocation at(50.00015, -1.0);
        return set->Query(1e-6, 14, at, 0, 0, flags, 0, types, JubRenderAssetsPtr());
    }
};

// Returns the first item of that name or null. The pointer leads into the vector, so it is good
// only as long as the caller keeps the items.
const JubQueryItem* named(const JubQueryItemsPtr& items, const QString& name) {
    for (const JubQueryItem& i : *items)
        if (i.name == name) return &i;
    return nullptr;
}

// Checks how stored attributes are spread over the fields of an item: some become the name, the
// depth or the pop-up text, some are dropped, and the rest are listed.
TEST(QueryItems, NamesAttributesAndDepthFromTheChart) {
    ItemChart chart;
    const JubQueryItemsPtr items = chart.query(JubQueryFlags_FindNearest);
    ASSERT_EQ(items->size(), 4u);
    const JubQueryItem* wreck = named(items, "Mary Rose");
    ASSERT_TRUE(wreck);
    EXPECT_EQ(wreck->description, "Wreck");
    // The name attribute has been used up as the item's name and is not listed a second time.
    EXPECT_TRUE(wreck->attributes.empty());
    EXPECT_EQ(wreck->resultType, wreck->name);
    // 1e-5 degrees is about 1 m of latitude, wide enough for the rounding of stored positions and
    // still well below the 11 m between neighbouring points.
    EXPECT_NEAR(wreck->latitude, 50.0, 1e-5);
    EXPECT_NEAR(wreck->longitude, -1.0, 1e-5);
    // NaN stands for no depth, so that a depth of 0 remains a real value.
    EXPECT_TRUE(std::isnan(wreck->depth));
    // Without a name attribute, the description of the ENC object serves as the name.
    EXPECT_TRUE(named(items, "Buoy, lateral"));
    const JubQueryItem* general = named(items, "general_feature");
    ASSERT_TRUE(general);
    // The stored integer counts ten-thousandths: 123456 / 10000 = 12.3456.
    EXPECT_DOUBLE_EQ(general->depth, 12.3456);
    EXPECT_EQ(general->popUp, "secret");
    // Of the seven attributes the NaN and the empty text are dropped, the shallow value became the
    // depth and the marked one the pop-up. The three left are ordered by label, not as stored:
    // "Long text" comes first in the record and last here.
    ASSERT_EQ(general->attributes.size(), 3u);
    EXPECT_EQ(general->attributes[0], JubQueryItemAttribute("Colour", "red"));
    EXPECT_EQ(general->attributes[1].description, "green");
    EXPECT_EQ(general->attributes[2], JubQueryItemAttribute("Textual description", "Long text"));
    EXPECT_EQ(general->iconIndex, -1);
    EXPECT_TRUE(general->ToString().startsWith("general_feature (No Icon);  Lat=50.0002"));
    const JubQueryItem* station = named(items, "Feature 3");
    // The list was asserted to hold four items, so back() has one to return when no item goes by
    // that name.
    if (!station) station = &items->back();
    // Index 0 is a real station, the first one, and must not be taken to mean that there is none.
    EXPECT_EQ(station->objectIndex, 0);
    EXPECT_EQ(station->featureType, JubFeatureTypes_TideStation);

    // Equality leaves out position, credit and icon, and takes NaN depths as equal.
    JubQueryItem copy = *wreck;
    copy.latitude = 1, copy.dataCredit = "x", copy.objectIndex = 9;
    EXPECT_TRUE(copy == *wreck);
    copy.label = "y";
    EXPECT_FALSE(copy == *wreck);
}

TEST(QueryItems, FlagsTypesAndRadii) {
    ItemChart chart;
    EXPECT_EQ(chart.query(JubQueryFlags_ChartInfo)->size(), 4u);
    EXPECT_EQ(chart.query(JubQueryFlags_CursorSnap)->size(), 0u);  // no definition carries it
    // The station is the only one of the four points with one of these types.
    EXPECT_EQ(chart.query(JubQueryFlags_FindNearest, {7, 8, 9})->size(), 1u);
    JubLocation at(50.00015, -1.0);
    // A NaN radius gives an empty result and no exception. The pointer is still valid, since it is
    // dereferenced here.
    EXPECT_TRUE(chart.set->Query(std::nan(""), 14, at, 0, 0, JubQueryFlags_FindNearest, 0, {}, {})->empty());
    JubLocation east(50.00015, 359.0);  // the same place
    EXPECT_EQ(chart.set->Query(1e-6, 14, east, 0, 0, JubQueryFlags_FindNearest, 0, {}, {})->size(), 4u);
    // The results fit 2 - log2(radius) with the fraction cut towards zero: 2^-10 gives 12, 6 gives
    // -0.58 and so 0, and 100 gives -4.64 and so -4. The level is capped at 30, which is also the
    // answer for zero and negative radii.
    const struct {
        double radius;
        int level;
    } levels[] = {{std::ldexp(1.0, -10), 12}, {6.0, 0}, {0.0, 30}, {-1.0, 30}, {1e-30, 30}, {100.0, -4}};
    for (const auto& c : levels) EXPECT_EQ(JubQuery::LevelFromRadius(c.radius), c.level) << c.radius;
}

// A definition with a display category the chart does not name is hidden: a chart-information
// query leaves it out, a find-nearest one does not; the category mask tests find-nearest
// categories only.
TEST(QueryItems, VisibilityOnlyForChartInformation) {
    TempDir dir;
    PointChartSpec spec;
    spec.level = 10;
    DefinitionRecord hidden, shown;
    hidden.point = shown.point = 3;
    hidden.queryFlags = shown.queryFlags = 1;
    // The category on the first definition is what hides it. The find-nearest categories 4 and 8
    // are separate bits, so that a mask can pick out either feature.
    hidden.categories = 1, hidden.findNearestCategories = 4;
    shown.findNearestCategories = 8;
    spec.definitions = {hidden, shown};
    spec.features = {{0, {}}, {1, {}}};
    spec.points = {{50.0, -1.0, 0}, {50.0001, -1.0, 1}};
    ASSERT_TRUE(pointChart(spec).write(dir.file("v.jub")));
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->SetBasemap(QString::fromStdString(dir.file("v.jub")));
    // A mask of 0 switches the category test off. 4 picks the hidden feature alone, 12 is 4 + 8
    // and finds both, and 16 shares no bit with either. The last row shows that an extra flag
    // beside chart information does not lift the visibility rule.
    const struct {
        JubQueryFlags flags;
        UInt32 mask;
        size_t found;
    } cases[] = {{JubQueryFlags_ChartInfo, 0, 1},    {JubQueryFlags_FindNearest, 0, 2},
                 {JubQueryFlags_FindNearest, 4, 1},  {JubQueryFlags_FindNearest, 12, 2},
                 {JubQueryFlags_FindNearest, 16, 0}, {(JubQueryFlags)(JubQueryFlags_ChartInfo | 2), 0, 1}};
    for (const auto& c : cases) {
        JubLocation at(50.00005, -1.0);
        EXPECT_EQ(set->Query(1e-6, 14, at, 0, 0, c.flags, c.mask, {}, {})->size(), c.found)
            << (int)c.flags << " " << c.mask;
    }
}

// The default assets are shared: a second call gets the same object even when it passes another
// file. The end of a query drops them, and the next call makes new ones.
TEST(QueryItems, DefaultAssetsLiveUntilAQueryEnds) {
    ItemChart chart;
    const JubRenderAssetsPtr first = JubQuery::GetDefaultRenderAssets(chart.set);
    EXPECT_EQ(JubQuery::GetDefaultRenderAssets(JubFileWithBackground::Create()), first);
    chart.query(JubQueryFlags_ChartInfo);
    EXPECT_NE(JubQuery::GetDefaultRenderAssets(chart.set), first);
}

// ---- the C interface over a result

JubQueryItem item(const QString& name, int type = 0) {
    JubQueryItem i;
    i.name = i.resultType = name;
    i.featureType = (JubFeatureTypes)type;
    return i;
}

// Puts a result in place as if a search had found it, with no chart involved. The icon list and
// its counter must be reset as well, or the getters could hand out icons that belong to the items
// before.
void setResult(std::vector<JubQueryItem> items) {
    JubCapiQuery().m_QueryResult.reset(new std::vector<JubQueryItem>(std::move(items)));
    JubCapiQuery().m_itemIcon.clear();
    JubCapiQuery().m_QueryIconIndex = 0;
}

// Each text is put together with its label first and cut afterwards, so the label counts towards
// the 254 characters.
TEST(QuilletQuery, TextGettersCutAt254) {
    JubQueryItem longName = item(QString(300, 'n'));
    longName.attributes = {{QString(253, 't'), "value"}, {"", "only value"}, {"Depth", "3 m"}};
    longName.description = "Pier";
    longName.dataCredit = QString(300, 'c');
    setResult({longName, item("Harbour", 7), item("Combined", 9), item("Flow", 8),
               item(QString::fromUtf8("Caf\u00e9 \u2603"))});
    // 99 is a value that no getter here should return, so a length that was not written would be
    // noticed.
    U32 length = 99;
    // "Name: " takes 6 of the 254 characters, which leaves 248 for the name.
    EXPECT_EQ(std::string(bGetVossartInfoName(0, &length)), "Name: " + std::string(248, 'n'));
    EXPECT_EQ(length, 254u);
    // The 253 letters and the colon already make 254, so the blank and the value are cut off
    // completely.
    EXPECT_EQ(std::string(bGetVossartInfoAttrib(0, 0, &length)), std::string(253, 't') + ":");
    EXPECT_EQ(length, 254u);
    struct Case {
        std::function<char*(U32*)> get;
        std::string want;
    };
    // An attribute without a label gives the bare value, and an item or attribute past the end
    // gives an empty text. Type 7 changes the label to "Station ID", and type 9 has no type text.
    // The snowman does not exist in Latin-1 and becomes a question mark.
    const Case cases[] = {
        {[](U32* l) { return bGetVossartInfoAttrib(0, 1, l); }, "only value"},
        {[](U32* l) { return bGetVossartInfoAttrib(0, 2, l); }, "Depth: 3 m"},
        {[](U32* l) { return bGetVossartInfoAttrib(0, 3, l); }, ""},
        {[](U32* l) { return bGetVossartInfoAttrib(1, 0, l); }, ""},
        {[](U32* l) { return bGetVossartInfoDescription(0, l); }, "Description: Pier"},
        {[](U32* l) { return bGetVossartInfoCredit(0, l); }, std::string(254, 'c')},
        {[](U32* l) { return bGetVossartInfoName(1, l); }, "Station ID: Harbour"},
        {[](U32* l) { return bGetVossartInfoFeatureType(1, l); }, "TIDE STATION"},
        {[](U32* l) { return bGetVossartInfoFeatureType(3, l); }, "CURRENT STATION"},
        {[](U32* l) { return bGetVossartInfoFeatureType(2, l); }, ""},
        {[](U32* l) { return bGetVossartInfoName(4, l); }, "Name: Caf\xe9 ?"},  // Latin-1
        {[](U32* l) { return bGetVossartInfoName(5, l); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        length = 99;
        EXPECT_EQ(std::string(c.get(&length)), c.want);
        // The length is counted in bytes of the Latin-1 text, so the accented letter counts as
        // one.
        EXPECT_EQ(length, c.want.size());
    }
    EXPECT_EQ(u32GetQueryResultCount(), 5u);
    // No chart set: false, and the previous answer is gone.
    EXPECT_FALSE(bProximitySearch(10, 10, 100, 1, 0));
    EXPECT_EQ(u32GetQueryResultCount(), 0u);
}

// Gives out icon records until they run out, and checks that a record stays with its item and that
// the pixels arrive in the order and layout of the ICON structure.
TEST(QuilletQuery, IconRecordsOnePerItem) {
    QImage image(3, 2, QImage::Format_ARGB32);
    // Red, green, blue and alpha all depend on the position, so swapped channels or rows change
    // the numbers checked below.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) image.setPixel(x, y, qRgba(10 * x + y, 100 + y, 200 - x, 128 + y));
    std::vector<JubQueryItem> items(300, item("Buoy"));
    for (JubQueryItem& i : items) i.icon.reset(new QImage(image));
    items[1].icon.reset();
    setResult(items);
    ICON* first = pGetIcon(0);
    ASSERT_TRUE(first);
    // Asking again must return the same record and not use up another one.
    EXPECT_EQ(pGetIcon(0), first);
    EXPECT_EQ(first->nWidth, 3);
    EXPECT_EQ(first->nHeight, 2);
    EXPECT_EQ((int)first->eCompression, (int)ICON_PNG_IMAGE32);
    const uint32_t* pixels = static_cast<const uint32_t*>(first->pBitmap);
    // Bottom row first; 0xAARRGGBB becomes 0xAABBGGRR.
    EXPECT_EQ(pixels[0], (uint32_t)(129u << 24 | 200u << 16 | 101u << 8 | 1u));
    EXPECT_EQ(pixels[5], (uint32_t)(128u << 24 | 198u << 16 | 100u << 8 | 20u));
    EXPECT_FALSE(pGetIcon(1));
    EXPECT_FALSE(pGetIcon(-1));
    U32 count = 7;
    double lat = 0, lon = 0;
    // The items are numbered 0 to 299, so 300 is past the end. The call returns false and leaves
    // the count untouched.
    EXPECT_FALSE(pGetVossartInfoAtIndex(300, &count, &lat, &lon));
    EXPECT_EQ(count, 7u);
    // Counting starts at 1 for the record item 0 already has, and item 1 is skipped because it has
    // no icon. Once JubQueryIconCount records are out, further items get null.
    int handed = 1;
    for (int i = 2; i < 300; i++) handed += pGetIcon(i) ? 1 : 0;
    EXPECT_EQ(handed, JubQueryIconCount);
    // Running out of records does not recycle old ones: item 0 still has the record it was given
    // first.
    EXPECT_EQ(pGetIcon(0), first);
}

// python3-pil flips the icon and writes it as red, green, blue, alpha bytes: the ICON's bytes.
TEST(QuilletQuery, IconBytesAgreeWithPil) {
    TempDir dir;
    QImage image(5, 3, QImage::Format_ARGB32);
    // The alpha values are 60, 120 and 180, so no pixel is opaque and a mistake in handling
    // transparency would show in the colours.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            image.setPixel(x, y, qRgba(40 * x, 90 * y, 255 - 30 * x - y, 60 + 60 * y));
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("icon.png"))));
    JubQueryItem i = item("Icon");
    i.icon.reset(new QImage(image));
    setResult({i});
    const ICON* icon = pGetIcon(0);
    ASSERT_TRUE(icon);
    // The script is passed to the shell inside double quotes, so it may use only single quotes
    // itself.
    const std::string script =
        "from PIL import Image\n"
        "im = Image.open('" +
        dir.file("icon.png") +
        "').convert('RGBA')\n"
        "open('" +
        dir.file("icon.rgba") +
        "', 'wb').write("
        "im.transpose(Image.FLIP_TOP_BOTTOM).tobytes())\n";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"" + script + "\"").c_str()), 0);
    const std::string pil = readFile(dir.file("icon.rgba"));
    // The size is asserted first, 5 x 3 pixels of 4 bytes, so that the comparison below covers the
    // whole icon and nothing beyond it.
    ASSERT_EQ(pil.size(), 5u * 3 * 4);
    EXPECT_EQ(memcmp(pil.data(), icon->pBitmap, pil.size()), 0);
}

// chart_dump query against a brute-force search over chart_gen's own points (python3-pyproj), and
// the station texts against Python's datetime and % formatting.
TEST(QuilletQuery, ChartDumpQueryAgreesWithBruteForce) {
    // The script does the comparing and reports through its exit status. It gets the paths of both
    // programs so that it can make the charts and query them itself.
    const std::string script = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/query_check.py";
    EXPECT_EQ(
        std::system(("/usr/bin/python3 " + script + " " + CHART_GEN_BIN + " " + CHART_DUMP_BIN).c_str()), 0);
}

// The plain C program and chart_dump query print the same items and day series.
TEST(QuilletQuery, PlainCProgramAgreesWithTheTool) {
    TempDir dir;
    std::string generated;
    ASSERT_EQ(runProgram({CHART_GEN_BIN, "points", dir.path()}, "", &generated), 0);
    // Cuts an output down to the lines both programs share: everything before the first "found "
    // goes, and after that only lines with one of the listed beginnings stay. On a last line
    // without a newline, end is npos and substr simply runs to the end of the text.
    const auto items = [](const std::string& out) {
        std::string kept;
        size_t at = out.find("found ");
        while (at != std::string::npos && at < out.size()) {
            const size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            for (const char* lead : {"item ", "  ", "found ", "tide series ", "current series "})
                if (line.rfind(lead, 0) == 0) {
                    kept += line + "\n";
                    break;
                }
            at = end == std::string::npos ? end : end + 1;
        }
        return kept;
    };
    // The last position lies just past 180 degrees, so the date line is covered as well.
    for (const char* at : {"49.99,-4.01", "10.0,10.0003", "0.0,180.0001"}) {
        SCOPED_TRACE(at);
        // lon has to be taken here, before the next line cuts lat down to the part in front of the
        // comma.
        std::string lat = at, lon = lat.substr(lat.find(',') + 1);
        lat = lat.substr(0, lat.find(','));
        std::string tool, program;
        // Both programs get the same clock and zone. 1338519600 is 03:00 UTC on 1 June 2012, which
        // at UTC-5 is still 10 PM on 31 May, so the local day differs from the UTC day.
        runProgram({CHART_DUMP_BIN, "query", dir.path(), "--at", at, "--radius", "400", "--mpp", "2", "--tz",
                    "-18000", "--now", "1338519600", "--units", "metric"},
                   "", &tool);
        ASSERT_EQ(runProgram({CAPI_QUERY_BIN, dir.path(), lat, lon, "400", "2", "-18000", "1338519600"}, "",
                             &program),
                  0);
        // Without this check two outputs holding no items at all would count as agreeing.
        EXPECT_NE(items(tool).find("item 1 "), std::string::npos) << tool;
        if (lat == "10.0") {
            // 241 values fit one day in six-minute steps with both ends included: 24 x 10 + 1.
            EXPECT_NE(items(program).find("tide series 241:"), std::string::npos) << program;
        }
        EXPECT_EQ(items(program), items(tool));
    }
}

// The formatters write into the caller's buffer and return the length of the text. Units and time
// zone come from the global state set here, so they apply to every call that follows until they
// are changed.
TEST(QuilletQuery, TideAndCurrentTexts) {
    JubCapiQuery().m_s32TimeZoneShiftinSeconds = -18000;
    JubCapi().m_eDepthUnit = Jub_Meter;
    JubCapi().m_eSpeedUnit = Jub_Knots;
    // 2012-06-02 02:05 UTC is 09:05 PM the day before at UTC-5.
    const JubDateTime t(1338602700000LL);
    char buffer[256] = {0};
    // The height counts ten-thousandths of a metre, so 12300 is 1.23 m. The returned 19 is the
    // length of the text below.
    EXPECT_EQ(s32FormatTidenow(buffer, t, JubHeight(12300)), 19);
    EXPECT_STREQ(buffer, "Now: 09:05 PM 1.23m");
    const JubDateTime morning(1338553800000LL), afternoon(morning + 22500000);
    // The slack formatter adds to the text already in the buffer: the first call writes the label
    // and a time, the second only appends its time. The buffer therefore has to start out empty.
    memset(buffer, 0, sizeof buffer);
    s32FormatCurrentSlack(buffer, morning);
    // The return value is the length of the whole text and not of the part just added: 8 for the
    // label, 8 for the first time and 9 for a blank and the second.
    EXPECT_EQ(s32FormatCurrentSlack(buffer, afternoon), 25);
    EXPECT_STREQ(buffer, "Slack:  07:30 AM 01:45 PM");
    JubCapi().m_eSpeedUnit = Jub_MilesPerHour;
    JubCapi().m_eDepthUnit = Jub_Feet;
    struct Case {
        // A plain function pointer, so the lambdas in the list below must not capture anything.
        int (*build)(char*);
        const char* want;
    };
    // Made static so that the lambdas can use it without a capture, since a capturing lambda does
    // not convert to a function pointer.
    static const JubDateTime at = t;
    // The speed goes in as knots: 2 x 1.1508 is 2.3 mph. The height 10050 is 1.005 m, or 3.30 ft.
    // A last argument of 0 gives a high tide and 1 a low one, and for currents 1 gives the ebb.
    for (const Case& c : {
             Case{[](char* b) { return s32FormatCurrentnow(b, at, 2.0f, 135); },
                  "Now: 09:05 PM 2.3mph 135 T"},
             Case{[](char* b) { return s32FormatTideExtreme(b, at, JubHeight(10050), 0); },
                  "High Tide: 09:05 PM 3.30ft"},
             Case{[](char* b) { return s32FormatCurrentEbbFlood(b, at, 2.0f, 270, 1); },
                  "Ebb Max: 09:05 PM 2.3mph 270 T"},
             Case{[](char* b) { return s32FormatTideExtreme(b, at, JubHeight(123456789), 1); },
                  "Low Tide: 09:05 PM 40504.20ft"},
         }) {
        memset(buffer, 0, sizeof buffer);
        EXPECT_EQ(c.build(buffer), (int)strlen(c.want));
        EXPECT_STREQ(buffer, c.want);
    }
    // A full buffer stays within 254 characters.
    memset(buffer, 0, sizeof buffer);
    // Uncut, the text would be 16 characters for the first call and 9 for each of the other 39,
    // 367 in all, more than the buffer can hold.
    for (int i = 0; i < 40; i++) s32FormatCurrentSlack(buffer, morning);
    EXPECT_EQ(strlen(buffer), 254u);
    // A null buffer is accepted and reported as a text of length 0.
    EXPECT_EQ(s32FormatCurrentSlack(nullptr, morning), 0);
    // Times as UTC, before 1970 too.
    EXPECT_EQ(JubDateTime(1338508800000LL + 3723000).toString(), "2012-06-01 01:02:03");
    // One second before the epoch must give the last second of 1969. Dividing a negative count of
    // milliseconds is where rounding the wrong way would show.
    EXPECT_EQ(JubDateTime(-1000).toString(), "1969-12-31 23:59:59");
    EXPECT_EQ(JubDateTime(-1000).toQDateTime().offsetFromUtc(), 0);
    EXPECT_EQ(JubDateTime(-1000).toQDateTime().toMSecsSinceEpoch(), -1000);
}

// ---- the C interface over charts of point objects and stations

// Each point is a feature of its type (0, or a tide 7, current 8 or combined 9 station) whose
// object index names its station.
struct TypedPoint {
    double lat, lon;
    int type, station;
};

// Builds a chart from typed points. Every definition has a single attribute, the station index,
// including the type 0 that is no station.
PointChartSpec typedPoints(const std::vector<TypedPoint>& points) {
    PointChartSpec spec;
    DefinitionRecord plain;
    plain.point = 3, plain.queryFlags = 1;
    plain.attributes = {{spec.texts.add("Index"), kAttrObjectIndex, 4}};
    // The order of this list fixes the definition numbers 0 to 3, which the loop below works out
    // from the type.
    for (int type : {0, 7, 8, 9}) {
        plain.featureType = type;
        spec.definitions.push_back(plain);
    }
    for (const TypedPoint& p : points) {
        Bytes v;
        v.i32(p.station);
        // Type 0 uses definition 0, and types 7, 8 and 9 become 1, 2 and 3 by subtracting 6. Any
        // other type would point to the wrong definition or to none.
        spec.features.push_back({(uint32_t)(p.type == 0 ? 0 : p.type - 6), v.data()});
        spec.points.push_back({p.lat, p.lon, (int)spec.features.size() - 1});
    }
    return spec;
}

// The C interface over the charts of these folders, the view at a position at 2 m a pixel.
void openFolders(const std::vector<std::string>& folders, double lat, double lon) {
    vInitQt();
    vInitJubChart();
    // Each path is copied because the interface is given a pointer to characters that can be
    // written to.
    for (std::string path : folders) vAddMapFilePath(&path[0]);
    // The folders have to be added before this call, which is where they are turned into the
    // charts in use. The view is set up after it.
    vUpdateJubChartSource();
    SetViewSize(800, 480);
    SetViewPosition(lat, lon);
    SetViewScale(2.0);
    vSetJubViews();
}

// 100 m of ground at 60 degrees is 200 m of Mercator: points 40 m and 99 m east and 99 m west
// are found, 101 m east is not.
TEST(QuilletQuery, GroundRadiusAtSixtyDegrees) {
    TempDir dir;
    // A degree of longitude is 111319.49 m at the equator and shrinks with the cosine of the
    // latitude, which is 0.5 at 60 degrees.
    const double degree = 111319.49079327357 * 0.5;  // ground metres a degree of longitude at 60
    std::vector<TypedPoint> points;
    for (double east : {40.0, 99.0, -99.0, 101.0}) points.push_back({60.0, east / degree, 0, 0});
    PointChartSpec spec = typedPoints(points);
    ASSERT_TRUE(pointChart(spec).write(dir.file("north.jub")));
    openFolders({dir.path()}, 60.0, 0.0);
    EXPECT_TRUE(bProximitySearch(60.0, 0.0, 100.0, 2.0, 0));
    ASSERT_EQ(u32GetQueryResultCount(), 3u);
    double lat = 0, lon = 0;
    U32 attributes = 9;
    // The first item is the point 40 m to the east, the nearest one and also the first written.
    // The attribute count of 9 set above must be overwritten with 0.
    pGetVossartInfoAtIndex(0, &attributes, &lat, &lon);
    EXPECT_NEAR(lat, 60.0, 1e-6);
    EXPECT_NEAR(lon * degree, 40.0, 1.5);  // root units in single precision
    EXPECT_EQ(attributes, 0u);
    // A radius below zero, or none, holds nothing: refused, and the last answer is gone.
    for (double radius : {-100.0, -0.5, (double)NAN, -(double)INFINITY}) {
        EXPECT_FALSE(bProximitySearch(60.0, 0.0, radius, 2.0, 0)) << radius;
        EXPECT_EQ(u32GetQueryResultCount(), 0u) << radius;
    }
}

// One day of extremes around 2012-06-01 12:00 UTC (zone shift 0) with the height now 1 m: none
// within 24 hours of midnight, exactly one, and a last one with nothing after it (low, being below
// the height now). A combined station is current, tide-like, and has no texts of its own.
TEST(QuilletQuery, ExtremesWithinTheLocalDay) {
    // d is midnight UTC at the start of 1 June 2012 in milliseconds. All the times below are given
    // as hours from it.
    const int64_t hour = 3600000, d = 1338508800000LL;
    TideChain tides;
    tides.texts = {"None", "One", "Last"};
    // The first series holds heights for all three stations: 1201 values six minutes apart cover
    // 120 hours, from two days before d to three days after. The three that follow are the
    // extremes, one series for each station.
    tides.series = {
        encodeHeights(d - 48 * hour, 360000, std::vector<int32_t>(1201, 10000), 10),
        encodeExtremes(
            {{d - 4 * hour, 20000, true}, {d + 26 * hour, 2000, false}, {d + 32 * hour, 20000, true}}, 60000,
            10),
        encodeExtremes(
            {{d - 4 * hour, 20000, true}, {d + 10 * hour, 2000, false}, {d + 30 * hour, 20000, true}}, 60000,
            10),
        encodeExtremes(
            {{d - 4 * hour, 2000, false}, {d + 8 * hour, 20000, true}, {d + 14 * hour, 5000, false}}, 60000,
            10)};
    for (uint32_t i = 0; i < 3; i++) {
        StationRecord r;
        // All stations share height series 0. The extremes start at series 1, so station i uses
        // series 1 + i.
        r.name = i, r.interval = 0, r.extremes = 1 + i;
        tides.stations.push_back(r);
    }
    TempDir dir;
    PointChartSpec spec =
        typedPoints({{10.0, 10.0, 7, 0}, {10.0, 10.01, 7, 1}, {10.0, 10.02, 7, 2}, {10.0, 10.03, 9, 2}});
    spec.tides = tides;
    ASSERT_TRUE(pointChart(spec).write(dir.file("tides.jub")));
    openFolders({dir.path()}, 10.0, 10.0);
    vSetDepthUnit(Jub_Meter);
    bSetVossartGPSTimeInSec((U32)((d + 12 * hour) / 1000));
    // The returned value and the number of lines are separate answers: with a single extreme the
    // call returns 0 and still fills in one line. Callers have to go by the count.
    const struct {
        double lon;
        BOOLEAN result;
        std::vector<std::string> lines;
    } cases[] = {
        {10.0, 0, {}},
        {10.01, 0, {"Low Tide: 10:00 AM 0.20m"}},
        {10.02, 1, {"High Tide: 08:00 AM 2.00m", "Low Tide: 02:00 PM 0.50m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon);
        ASSERT_TRUE(bProximitySearch(10.0, c.lon, 50, 2.0, 0));
        ASSERT_EQ(u32GetQueryResultCount(), 1u);
        BOOLEAN tide = 0;
        // The station is looked up from the latest search, so this call comes after the search and
        // before the texts are asked for.
        EXPECT_TRUE(bFindTideStation(&tide));
        EXPECT_TRUE(tide);
        VOSSARTINFO now, highLow[6];
        U32 count = 9;
        EXPECT_EQ(bGetVossartInfoTide(0, &now, highLow, &count), c.result);
        EXPECT_STREQ(now.cTemp, "Now: 12:00 PM 1.00m");
        ASSERT_EQ(count, c.lines.size());
        for (U32 k = 0; k < count; k++) EXPECT_EQ(highLow[k].cTemp, c.lines[k]);
    }
    ASSERT_TRUE(bProximitySearch(10.0, 10.03, 50, 2.0, 0));
    BOOLEAN tide = 0;
    EXPECT_TRUE(bFindTideStation(&tide));
    EXPECT_TRUE(tide);
    U32 length = 9, count = 9;
    EXPECT_STREQ(bGetVossartInfoFeatureType(0, &length), "");
    EXPECT_EQ(length, 0u);
    VOSSARTINFO now, highLow[6];
    // A leftover length that the call has to clear: a combined station returns true but leaves
    // both the text length and the count at 0.
    now.s32InfoLength = 5;
    EXPECT_TRUE(bGetVossartInfoTide(0, &now, highLow, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(now.s32InfoLength, 0);
}

// Two charts with stations: an item's station comes from the item's own chart (the last file,
// one station, level 1 m), station 0 included, and never from another chart that happens to hold
// as many stations (the first file, two stations, level 3 m); the day series too.
TEST(QuilletQuery, StationsComeFromTheItemsOwnChart) {
    const int64_t d = 1338508800000LL;
    // Builds count stations that all share one height series, so a wrong chart shows in the height
    // and a wrong index in whether a station is found at all.
    const auto stations = [&](int32_t height, int count) {
        TideChain t;
        t.texts = {"Station"};
        std::vector<int32_t> heights;  // nearly level: equal neighbours would end the series
        // The values alternate between the height and 10 more, a difference of 1 mm, which
        // disappears in the two decimals of the text.
        for (int i = 0; i < 1201; i++) heights.push_back(height + (i % 2) * 10);
        t.series = {encodeHeights(d - 2 * 86400000LL, 360000, heights, 10)};
        StationRecord r;
        r.interval = 0;
        t.stations.assign((size_t)count, r);
        return t;
    };
    TempDir first, last;
    // This chart has stations but no points, so no item can come from it. It is there only to be
    // picked by mistake.
    PointChartSpec other = typedPoints({});
    other.tides = stations(30000, 2);
    ASSERT_TRUE(pointChart(other).write(first.file("a.jub")));
    // The second point names station 1, which this chart does not have. The other chart does, so a
    // lookup in the wrong file would succeed.
    PointChartSpec own = typedPoints({{10.0, 10.0, 7, 0}, {10.0, 10.01, 7, 1}});
    own.tides = stations(10000, 1);
    ASSERT_TRUE(pointChart(own).write(last.file("b.jub")));
    openFolders({first.path(), last.path()}, 10.0, 10.0);
    // Both charts must be open, with the one under test last, or the checks below would prove
    // nothing about choosing between them.
    ASSERT_EQ(JubCapi().m_pJubFileWithBackground->fileCount(), 2);
    ASSERT_EQ(JubCapi().m_pJubFileWithBackground->file(1)->GetTideStationCount(), 1);
    vSetDepthUnit(Jub_Meter);
    bSetVossartGPSTimeInSec((U32)(d / 1000));
    BOOLEAN tide = 0;
    VOSSARTINFO now, highLow[6];
    U32 count = 0;
    ASSERT_TRUE(bProximitySearch(10.0, 10.0, 50, 2.0, 0));
    EXPECT_TRUE(bFindTideStation(&tide));
    bGetVossartInfoTide(0, &now, highLow, &count);
    // The other chart's stations would give 3.00m here.
    EXPECT_STREQ(now.cTemp, "Now: 12:00 AM 1.00m");
    // The call fills a whole day into the caller's array and is given no capacity, so the array
    // must have room for JUB_DAY_SERIES_MAX values.
    std::vector<VOSSARTTIDE> series(JUB_DAY_SERIES_MAX);
    int size = 0;
    EXPECT_TRUE(bGetVossartTideInfo((int)(d / 1000), 0, series.data(), &size));
    ASSERT_EQ(size, JUB_DAY_SERIES_MAX);
    EXPECT_NEAR(series[0].fTideHight, 1.0f, 0.01);
    EXPECT_NEAR(series[240].fTideHight, 1.0f, 0.01);

    ASSERT_TRUE(bProximitySearch(10.0, 10.01, 50, 2.0, 0));
    // The index is past the end of the item's own chart, so there is no station. The calls below
    // must also clear what the successful search left in their outputs.
    EXPECT_FALSE(bFindTideStation(&tide));
    now.s32InfoLength = 5;
    EXPECT_FALSE(bGetVossartInfoTide(0, &now, highLow, &count));
    EXPECT_EQ(now.s32InfoLength, 0);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(bGetVossartTideInfo((int)(d / 1000), 0, series.data(), &size));
    EXPECT_EQ(size, 0);
}

// A chart whose tiles can no longer be read: the search fails, and the answer of the search
// before it is gone with it.
TEST(QuilletQuery, EngineFailureLeavesNoAnswer) {
    TempDir dir;
    PointChartSpec spec = typedPoints({{10.0, 10.0, 7, 0}, {10.0, 10.0001, 0, 0}});
    spec.tides = sampleStations(1338508800000LL);
    ASSERT_TRUE(pointChart(spec).write(dir.file("gone.jub")));
    openFolders({dir.path()}, 10.0, 10.0);
    // A successful search comes first, so that there is an answer and a station which the failing
    // one has to remove.
    ASSERT_TRUE(bProximitySearch(10.0, 10.0, 50, 2.0, 0));
    EXPECT_EQ(u32GetQueryResultCount(), 2u);
    BOOLEAN tide = 0;
    EXPECT_TRUE(bFindTideStation(&tide));
    // Cuts the file to 600 bytes while the chart is open. The chart stays loaded, but the tiles
    // the next search needs can no longer be read.
    ASSERT_EQ(truncate(dir.file("gone.jub").c_str(), 600), 0);
    // The failure comes back as false and no exception leaves the C interface.
    EXPECT_FALSE(bProximitySearch(10.0, 10.0, 50, 2.0, 0));
    EXPECT_EQ(u32GetQueryResultCount(), 0u);
    // The station found before must be gone too, not only the items, or tide texts could still be
    // asked for a result that no longer exists.
    EXPECT_FALSE(bFindTideStation(&tide));
    U32 length = 9;
    EXPECT_STREQ(bGetVossartInfoName(0, &length), "");
    EXPECT_EQ(length, 0u);
}

}  // namespace
