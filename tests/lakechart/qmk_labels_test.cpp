// Labelling after rotation and chart-info queries: the names table's rules, the passes switched
// by scale, name thresholds, shields, the abort, contour depth labels joined from their character
// records, the text angles; then the depth probe and the texts of a query.

#include "lakechart/qmk_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_ctext.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"

using tessix_test::appendLE32;
using tessix_test::LakeCard;
using tessix_test::LakeGlyph;
using tessix_test::LakeHeap;
using tessix_test::LakeTileRecord;
using tessix_test::lakeCTextRecord;
using tessix_test::lakeNameRecord;
using tessix_test::lakeObjectFile;
using tessix_test::lakePointRecord;
using tessix_test::TempDir;

namespace {

std::vector<U8> joinRecords(const std::vector<std::vector<U8>>& records) {
    std::vector<U8> b;
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

// The names table of one test.
struct Names {
    // Backs the global names table. Each constructor redirects the globals to its own slots, so
    // the object constructed last is the live one, and texts() of an earlier one has to be read
    // before that.
    std::vector<QMKNameSlot> slots;
    explicit Names(int max, int minDist = 100) : slots((size_t)max) {
        NamesOnScreenBuffer = slots.data();
        MaxNamesOnScreen = max;
        nNamesOnScreen = 0;
        MinDistBetweenShields = minDist;
    }
    // Clears the pointer before slots is freed, so no later test meets a dangling table; the
    // capacity and the shield distance are left as set.
    ~Names() {
        NamesOnScreenBuffer = nullptr;
        nNamesOnScreen = 0;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (int i = 0; i < nNamesOnScreen; i++) t.push_back(slots[(size_t)i].text);
        return t;
    }
};

TEST(LakeNamesTable, RulesOfAnOffer) {
    Names names(4);
    const MNMXCORL a = {0, 0, 50, 20};
    // The arguments after the box include the rank, 10 here, the colour and, before the text, a
    // shield style, 0 for a plain name. A higher rank takes over the slot of an overlapping name,
    // so slot 0 ends with the box and colour of "twenty"; an equal or lower rank is dropped.
    RoomForNameOnScreen(a, 10, 14, 1, 0, 0, "ten");
    RoomForNameOnScreen({40, 10, 90, 30}, 20, 14, 2, 0, 0, "twenty");  // overlaps, more important
    RoomForNameOnScreen({50, 20, 90, 30}, 20, 14, 3, 0, 0, "equal");   // touches: the first stays
    RoomForNameOnScreen({40, 10, 50, 20}, 5, 14, 4, 0, 0, "five");
    EXPECT_EQ(names.texts(), (std::vector<std::string>{"twenty"}));
    EXPECT_EQ(names.slots[0].box.xmn, 40);
    EXPECT_EQ(names.slots[0].colour, 2);

    // The same shield and text: dropped when the boxes are closer than twice the distance.
    Names shields(8);
    // Twice the distance is 200. The second box starts at 200 where the first ends at 50, a gap of
    // 150, and is dropped; the last starts at 300, a gap of 250, and stays. Another text or style
    // is not held to this distance.
    RoomForNameOnScreen({0, 0, 50, 20}, 0, 14, 0, 0, 5001, "35");
    RoomForNameOnScreen({200, 0, 250, 20}, 0, 14, 0, 0, 5001, "35");  // 150 apart
    RoomForNameOnScreen({200, 0, 250, 20}, 0, 14, 0, 0, 5001, "36");  // another text
    RoomForNameOnScreen({200, 100, 250, 120}, 0, 14, 0, 0, 5002, "35");  // another style
    RoomForNameOnScreen({300, 0, 350, 20}, 0, 14, 0, 0, 5001, "35");  // 250 apart
    EXPECT_EQ(shields.texts(), (std::vector<std::string>{"35", "36", "35", "35"}));
}

TEST(LakeNamesTable, LengthAndRoom) {
    Names names(400);
    RoomForNameOnScreen({0, 0, 1, 1}, 0, 14, 0, 0, 0, std::string(100, 'x').c_str());
    EXPECT_EQ(names.texts()[0], std::string(67, 'x'));
    // The boxes start 10 apart and are 1 wide, so none overlaps and capacity alone decides. With
    // the long name already in the table, texts 1 to 399 fill it and 400 finds no room.
    for (int i = 1; i <= 400; i++)
        RoomForNameOnScreen({10 * i, 0, 10 * i + 1, 1}, 0, 14, 0, 0, 0, std::to_string(i).c_str());
    EXPECT_EQ(nNamesOnScreen, 400);
    EXPECT_EQ(names.texts().back(), "399") << "the 401st name is dropped";
}

TEST(LakeNamesTable, BoxesAndAngles) {
    const MNMXCORL box = QMKNameBox(1000, 2000, 5, 14, 2.0);  // a = 2 x 0.5 x 14 x 3, b = 15 x 2
    EXPECT_EQ(box.xmn, 958);
    EXPECT_EQ(box.xmx, 1042);
    EXPECT_EQ(box.ymn, 1970);
    EXPECT_EQ(box.ymx, 2030);
    const int flip = FlipText;
    FlipText = 1;
    // Angles are tenths of a degree. Those strictly between 900 and 2700 would read upside down
    // and gain 1800; the bounds themselves stay, and a sum is not brought back into one turn, as
    // 2699 giving 4499 shows.
    struct {
        int angle, upright;
    } const labels[] = {{1000, 2800}, {900, 900}, {901, 2701}, {2699, 4499}, {2700, 2700}, {-10, 1790}, {0, 0}};
    for (const auto& c : labels) EXPECT_EQ(QMKUprightLabelAngle(c.angle), c.upright) << c.angle;
    FlipText = 0;
    EXPECT_EQ(QMKUprightLabelAngle(1000), 1000);
    FlipText = flip;
    // Tenths go in and whole degrees come out. Rotation is added before the turn to upright: 100
    // with rotation 90 is 10 + 90 = 100 degrees, turned to 280. An angle of 0 ignores the
    // rotation, and halves round up, 455 giving 46.
    struct {
        int angle, rotation, degrees;
    } const screen[] = {{0, 45, 0}, {450, 0, 45}, {455, 0, 46}, {454, 0, 45}, {1000, 0, 280}, {100, 90, 280},
                        {-100, 0, 350}, {2800, 0, 280}};
    for (const auto& c : screen)
        EXPECT_EQ(QMKScreenTextAngle(c.angle, c.rotation), c.degrees) << c.angle << " " << c.rotation;
}

// Colours the labelling draws in, 0x00BBGGRR.
constexpr int kChart = 0x0000F0, kLake = 0x00F000, kCity = 0xF00000, kDepth = 0x0500EC;
const std::vector<U8> kSymbolRgb = {200, 10, 10};

// A card around cell 36 of level 1 (grid id 2, 2500 m cells); C is the cell's centre. Fonts of
// one-pixel glyphs: every character drawn is one pixel of its colour.
class Labelling : public ::testing::Test {
protected:
    // Cell 36 is row 4, column 4 of 8 x 8: the grid's corner plus 4 x 2500 m plus half a cell, on
    // both axes.
    static constexpr int Cx = 411250, Cy = 5011250;
    TempDir dir;
    LakeHeap heap{16u << 20};
    std::string folder;
    ClChartInstance instance = {};
    ClPaletteBitmap output = {};
    std::vector<U8> pixels;
    // These initialisers run when the fixture is constructed, before SetUp changes a setting, so
    // TearDown can restore what the previous test left.
    int savedContour = DisplayContourText, savedHazard = ShowHazardAreas, savedHazardDepth = HazardDepth;
    int savedOffset = DepthOffset, savedUnit = g_eUnitType, savedMin = MinPopulation, savedMax = MaxNamesPerTile;

    void SetUp() override {
        // Order matters: the card is written before QMKToZvlInit reads it, and the fonts exist
        // before TextImagesInit is given the same folder.
        folder = tessix_test::writeLakeCard(dir.file("Tkmark"), LakeCard());
        ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
        std::vector<LakeGlyph> glyphs;
        for (int c = 32; c < 127; c++) glyphs.push_back({c, 1, 1, {0}});
        tessix_test::writeLakeFonts(folder, {14, 16}, glyphs);
        snprintf(instance.szChartPath, sizeof instance.szChartPath, "%s", folder.c_str());
        ASSERT_EQ(TextImagesInit(&instance.textImages, folder.c_str(), 14), clError_Success);
        std::vector<U8> bounds;
        for (int v : {400000, 5000000, 420000, 5020000}) appendLE32(bounds, (U32)v);
        write("QMctextX.bin", bounds);
        ChartTextColor = kChart;
        LakeTextColor = kLake;
        CityTextColor = kCity;
        // Blue comes first in this structure, so 5, 0, 236 is the same colour as kDepth, 0x0500EC.
        HazardDepthColor = {5, 0, 236, 0};
        ShowHazardAreas = 1;
        HazardDepth = 100000;  // every depth label in the hazard colour
        DisplayContourText = 1;
        DepthOffset = 0;
        g_eUnitType = 0;
    }
    void TearDown() override {
        TextImagesDestroy(&instance.textImages);
        DisplayContourText = savedContour;
        ShowHazardAreas = savedHazard;
        HazardDepth = savedHazardDepth;
        DepthOffset = savedOffset;
        g_eUnitType = savedUnit;
        MinPopulation = savedMin;
        MaxNamesPerTile = savedMax;
    }
    void write(const std::string& name, const std::vector<U8>& bytes) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, bytes));
        // Tests rewrite a file under the same name, so the read buffer and the current sub-file
        // are reset; otherwise data read earlier could be served again.
        ClearReadBuffer(0, -1);
        CurSubFileLev = -1;
    }
    // Each pixel holds index 1, the given colour, and index 0 stays an unused white. A default
    // symbol is therefore 3 x 3 = 9 pixels of one colour.
    void symbol(const std::string& name, const std::vector<U8>& rgb, int side = 3) {
        write(name, tessix_test::lakeBmp(side, side, std::vector<U8>((size_t)side * side, 1),
                                         {{255, 255, 255}, rgb}, 2));
    }
    // Labels a w x h output at metres per pixel m around (x, y): the pass's result.
    int label(double m, int w = 400, int h = 400, int x = Cx, int y = Cy, ClAbortCallback abort = nullptr,
              void* cookie = nullptr) {
        instance.dblBitmapScale = m;
        pixels.assign((size_t)w * h, 0);
        output = {};
        PaletteClear(&output.palette);
        int grey;
        // Grey takes the first entry of the cleared palette before the pass adds its colours, so
        // the background, all zeros, is not counted as a text colour.
        PaletteColorAdd(&output.palette, 0x404040, &grey);
        output.width = w;
        output.height = h;
        output.pixels = pixels.data();
        QMKPostRotationContext context = {};
        context.instance = &instance;
        context.output = output;
        context.centreEasting = x;
        context.centreNorthing = y;
        BmInit(&context.symbol);
        const int r = QMKPostRotationProcessing(&context, w, h, x, y, m, 0, 0, 1, 1, 0, 0, 0, 0, abort, cookie);
        BmDestroy(&context.symbol);
        // context.output is a copy that shares the pixel buffer but has its own palette. Without
        // this line count() would not find the colours the pass added.
        output.palette = context.output.palette;
        return r;
    }
    // Pixels of a colour (0x00BBGGRR).
    int count(int colour) const {
        int index = -1;
        for (int i = 0; i < output.palette.nColorCount; i++) {
            const ClColor& c = output.palette.colors[i];
            if ((c.ucRed | c.ucGreen << 8 | c.ucBlue << 16) == colour) index = i;
        }
        if (index < 0) return 0;
        int n = 0;
        for (U8 p : pixels) n += p == index;
        return n;
    }
    int symbolPixels() const { return count(kSymbolRgb[0] | kSymbolRgb[1] << 8 | kSymbolRgb[2] << 16); }
    // A contour-text file of sub-file A holding cell 36's records.
    void contourTexts(const std::vector<std::vector<U8>>& records) {
        write("QMctextA.bin", lakeObjectFile(2, {{36, joinRecords(records)}}));
    }
};

// XOffset of a position east of C in metres (2.5 m steps), and YOffset from the north edge.
int east(int metres) {
    // Offsets divide the 2500 m cell into 10000 parts of 0.25 m, so east(0) is 5000, the middle,
    // and east(-1000) is 1000.
    return (1250 + metres) * 4;
}
int below(int metresNorthOfC) {
    return (1250 - metresNorthOfC) * 4;
}

TEST_F(Labelling, PassesSwitchedByScale) {
    contourTexts({lakeCTextRecord(0, '1', east(0), below(0), 14, 0), lakeCTextRecord(1, '2', east(0), below(0), 14, 0)});
    write("QMpnts.bin", lakeObjectFile(2, {{36, joinRecords({lakePointRecord(1, 7, 0, east(0), east(600), ""),
                                                     lakePointRecord(2, 8, 0, east(0), east(-700), "T")})}}));
    symbol("QM7.bmp", kSymbolRgb);
    write("QMlnames.bin", lakeObjectFile(2, {{36, lakeNameRecord(100, 2, east(0), east(0), "L")}}));
    write("QMcities.bin", lakeObjectFile(2, {{36, lakeNameRecord(100, 1, east(0), east(1200), "C")}}));
    // The cases stand on both sides of each limit: depth labels below 5, symbols below 10, chart
    // texts below 20, lakes above 10, cities above 20. The limits are exclusive, so at exactly 10
    // neither symbols nor lakes are drawn, and at exactly 20 neither chart texts nor cities.
    struct {
        double m;
        int depth, symbol, chart, lake, city;
    } const cases[] = {{4.99, 2, 1, 1, 0, 0},   {5, 0, 1, 1, 0, 0},    {9.99, 0, 1, 1, 0, 0},
                       {10, 0, 0, 1, 0, 0},     {10.01, 0, 0, 1, 1, 0}, {19.99, 0, 0, 1, 1, 0},
                       {20, 0, 0, 0, 1, 0},     {20.01, 0, 0, 0, 1, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(label(c.m), 1) << c.m;
        EXPECT_EQ(count(kDepth), c.depth) << c.m;
        EXPECT_EQ(symbolPixels() > 0, c.symbol == 1) << c.m;
        EXPECT_EQ(count(kChart), c.chart) << c.m;
        EXPECT_EQ(count(kLake), c.lake) << c.m;
        EXPECT_EQ(count(kCity), c.city) << c.m;
    }
}

TEST_F(Labelling, NameThresholdsAboveFiftyMetres) {
    // Lakes of populations 13 and 14 and cities of 1 and 2, far enough apart at 60 m/pixel.
    write("QMlnames.bin", lakeObjectFile(2, {{36, joinRecords({lakeNameRecord(14, 2, east(-1000), east(0), "A"),
                                                       lakeNameRecord(13, 2, east(1000), east(0), "B")})}}));
    // The cities two cells north, clear of the lake names' boxes.
    write("QMcities.bin", lakeObjectFile(2, {{52, joinRecords({lakeNameRecord(2, 1, east(-1000), east(0), "C"),
                                                       lakeNameRecord(1, 1, east(1000), east(0), "D")})}}));
    // Above 50 a lake needs a population of 14 and a city 2, so A and C remain. At exactly 50
    // these limits do not apply and both names of each kind are drawn.
    ASSERT_EQ(label(60), 1);
    EXPECT_EQ(count(kLake), 1);
    EXPECT_EQ(count(kCity), 1);
    ASSERT_EQ(label(50), 1);
    EXPECT_EQ(count(kLake), 2);
    EXPECT_EQ(count(kCity), 2);
}

TEST_F(Labelling, PopulationWinsWhereverOffered) {
    // Overlapping lake names "BB" (90) and "S" (80): offered in either order, "BB" stays. Records of
    // a cell run in descending population, so "S" comes first from the cell west of "BB"'s.
    const auto big = lakeNameRecord(90, 2, east(1150), east(0), "BB");
    // Both names start at easting 412400, where they nearly coincide at 12 m per pixel. In the
    // second order "BB" moves to the west edge of cell 37, 412500, just over 8 pixels away and
    // still overlapping.
    const auto small = lakeNameRecord(80, 2, east(1150), east(10), "S");
    for (bool largerFirst : {true, false}) {
        if (largerFirst)
            write("QMlnames.bin", lakeObjectFile(2, {{36, joinRecords({big, small})}}));
        else
            write("QMlnames.bin", lakeObjectFile(2, {{36, small}, {37, lakeNameRecord(90, 2, 0, east(0), "BB")}}));
        ASSERT_EQ(label(12, 400, 400, 412000, Cy), 1);
        // "BB" alone is two pixels; "S" alone would be one and both together three.
        EXPECT_EQ(count(kLake), 2) << largerFirst;
    }
}

TEST_F(Labelling, Shields) {
    // Level 2 (grid id 3, 625 m cells) at 5 m/pixel: cell 594 has its corner at C.
    write("QM3S.bin", lakeObjectFile(3, {{594, joinRecords({lakePointRecord(1, -5001, 0, 1000, 5000, "35"),
                                                    lakePointRecord(2, -5002, 0, 9000, 5000, "135")})}}));
    // Each shield file has a colour of its own, so the colours found in the output tell which file
    // was picked for a text.
    const std::vector<U8> a1 = {1, 200, 1}, b1 = {2, 100, 2}, a2 = {3, 3, 150}, b2 = {4, 4, 250};
    symbol("sh5001a.bmp", a1, 9);
    symbol("sh5001b.bmp", b1, 9);
    symbol("sh5002a.bmp", a2, 9);
    symbol("sh5002b.bmp", b2, 9);
    const auto rgb = [](const std::vector<U8>& c) { return c[0] | c[1] << 8 | c[2] << 16; };
    ASSERT_EQ(label(5, 400, 400, 411562, 5011562), 1);
    EXPECT_GT(count(rgb(a1)), 0) << "two characters: the a shield";
    EXPECT_EQ(count(rgb(b1)), 0);
    EXPECT_EQ(count(rgb(a2)), 0);
    EXPECT_GT(count(rgb(b2)), 0) << "three characters: the b shield";
    EXPECT_EQ(count(0xFFFFFF), 2) << "style 5001: white text, no outline";
    EXPECT_EQ(count(kChart), 3) << "style 5002: the text colour, no outline";
}

int abortAtOnce(ClInstanceHandle, void* calls) {
    // The cookie is the test's counter, which shows how often the pass asked; a nonzero return
    // tells it to stop.
    ++*static_cast<int*>(calls);
    return 1;
}

TEST_F(Labelling, AbortAfterTheFirstSymbol) {
    // At 2 m per pixel 300 m is 150 pixels, so all three points lie inside the 400 pixel output,
    // and what is absent afterwards is absent because of the abort.
    write("QMpnts.bin", lakeObjectFile(2, {{36, joinRecords({lakePointRecord(1, 7, 0, east(-300), east(0), ""),
                                                     lakePointRecord(2, 7, 0, east(300), east(0), ""),
                                                     lakePointRecord(3, 8, 0, east(0), east(-300), "T")})}}));
    symbol("QM7.bmp", kSymbolRgb);
    int calls = 0;
    const long aborts = nPRTAborts;
    EXPECT_EQ(label(2, 400, 400, Cx, Cy, abortAtOnce, &calls), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(symbolPixels(), 9) << "exactly one symbol";
    EXPECT_EQ(count(kChart), 0) << "no names";
    EXPECT_EQ(nPRTAborts, aborts + 1);
}

TEST_F(Labelling, ContourLabelsJoinedFromTheirCharacters) {
    // Character index 0 begins a label and the following indices continue it; the characters of
    // one label share a position here.
    const auto rec = [](int index, char c, int metresEast, int metresNorth = 0) {
        return lakeCTextRecord(index, c, east(metresEast), below(metresNorth), 14, 0);
    };
    // At 1 m per pixel the filters are 300 m for the same depth and 48 m for another, so a second
    // label at 300 or 50 m stays and one at 200 or 40 m goes. A closing '!' exempts its label from
    // the 300 m filter and is not drawn itself. A depth of 0 after the offset gets no label: 12 -
    // 12 gives nothing, 12 - 11 one digit.
    struct {
        const char* what;
        std::vector<std::vector<U8>> records;
        int offset, pixels;
    } const cases[] = {
        {"one label", {rec(0, '1', 0), rec(1, '2', 0)}, 0, 2},
        {"same depth 200 m on: dropped", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '1', 200), rec(1, '2', 200)}, 0, 2},
        {"same depth 300 m on: kept", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '1', 300), rec(1, '2', 300)}, 0, 4},
        {"'!' last keeps it", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '1', 200), rec(1, '2', 200), rec(2, '!', 200)},
         0, 4},
        {"'!' first does not", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '!', 200), rec(1, '1', 200), rec(2, '2', 200)},
         0, 2},
        {"another depth 50 m on", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '1', 50), rec(1, '3', 50)}, 0, 4},
        {"another depth 40 m on", {rec(0, '1', 0), rec(1, '2', 0), rec(0, '1', 40), rec(1, '3', 40)}, 0, 2},
        {"five characters: dropped whole", {rec(0, '1', 0), rec(1, '2', 0), rec(2, '3', 0), rec(3, '4', 0), rec(4, '5', 0)},
         0, 0},
        {"four characters", {rec(0, '1', 0), rec(1, '2', 0), rec(2, '3', 0), rec(3, '4', 0)}, 0, 4},
        {"\"0\"", {rec(0, '0', 0)}, 0, 0},
        {"12 with offset -12", {rec(0, '1', 0), rec(1, '2', 0)}, -12, 0},
        {"12 with offset -11 shows 1", {rec(0, '1', 0), rec(1, '2', 0)}, -11, 1},
    };
    for (const auto& c : cases) {
        contourTexts(c.records);
        DepthOffset = c.offset;
        ASSERT_EQ(label(1, 1000, 1000), 1) << c.what;
        EXPECT_EQ(count(kDepth), c.pixels) << c.what;
    }
}

TEST_F(Labelling, ContourLabelOnTheNorthEdge) {
    contourTexts({lakeCTextRecord(0, '7', east(0), 0, 14, 0)});
    // The view is centred on the cell's north edge, where the record's offset 0 puts the label, so
    // the digit is expected in the middle of the output.
    ASSERT_EQ(label(1, 200, 200, Cx, Cy + 1250), 1);
    int row = -1, column = -1;
    int index = -1;
    for (int i = 0; i < output.palette.nColorCount; i++) {
        const ClColor& c = output.palette.colors[i];
        if ((c.ucRed | c.ucGreen << 8 | c.ucBlue << 16) == kDepth) index = i;
    }
    for (size_t i = 0; i < pixels.size(); i++) {
        if (pixels[i] != index) continue;
        // Rows are stored from the bottom up, and the single glyph pixel leaves one match to
        // convert.
        row = 199 - (int)(i / 200);  // from the top
        column = (int)(i % 200);
    }
    EXPECT_NEAR(column, 100, 2);
    EXPECT_NEAR(row, 100, 2);
}

TEST_F(Labelling, AreaOfAThousandPixelsHoldsFourHundredNames) {
    // 21 x 21 = 441 texts stand 45 pixels apart, more than the 30 pixel height of a name box at
    // this scale, so no two compete and the table's limit alone cuts them to 400.
    std::vector<std::vector<U8>> texts;
    for (int i = 0; i < 21; i++)
        for (int j = 0; j < 21; j++)
            texts.push_back(lakePointRecord(i * 21 + j, 1, 0, east(-490 + 45 * i), east(-490 + 45 * j),
                                            std::string{(char)('A' + i), (char)('A' + j)}));
    write("QMpnts.bin", lakeObjectFile(2, {{36, joinRecords(texts)}}));
    ASSERT_EQ(label(1, 1000, 1000), 1);
    EXPECT_EQ(count(kChart), 800) << "400 texts of two characters";
}

// Chart-info queries on the same card: the default card's depth layers start at level 7, so a
// one-level-deeper card is made with its tiles on the finest level.
class Query : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap{16u << 20};
    std::string folder;
    static constexpr int kSide = 16;
    void SetUp() override {
        LakeCard card;
        card.depthLayers = 2;  // levels 2 and up are depth layers
        folder = tessix_test::writeLakeCard(dir.file("Tkmark"), card);
        ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
        std::vector<U8> bounds;
        for (int v : {400000, 5000000, 420000, 5020000}) appendLE32(bounds, (U32)v);
        write("QM3X.bin", bounds);
        // Ids 100 to 103 index SymDep from minsym: 12, 20 and 30 are exact depths with a second
        // value of 0, while 10 to 20 is a range.
        minsym = 100;
        maxsym = 103;
        SymDep[0] = {12, 0};
        SymDep[1] = {20, 0};
        SymDep[2] = {10, 20};
        SymDep[3] = {30, 0};
        MaxNamesPerTile = 2147483647;
    }
    void TearDown() override {
        minsym = 0;
        maxsym = 0;
        MaxNamesPerTile = savedMax;
    }
    int savedMax = MaxNamesPerTile;
    void write(const std::string& name, const std::vector<U8>& bytes) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, bytes));
        ClearReadBuffer(0, -1);
        CurSubFileLev = -1;
    }
    // Cell 594 of level 2 (625 m, 16 x 16 pixels of 39.0625 m) as a tile: pixel (x, y) from the
    // south-west holds palette index values[(x, y)], other pixels the plain colour 0.
    void tile(const std::vector<std::pair<std::pair<int, int>, int>>& values) {
        std::vector<U8> px((size_t)kSide * kSide, 0);
        for (const auto& v : values) px[(size_t)v.first.second * kSide + (size_t)v.first.first] = (U8)v.second;
        std::vector<std::vector<U8>> colours = {{30, 20, 10}};
        for (int id = 100; id <= 103; id++) {
            // The id plus 32768 is split over red and green, with 254 in blue: 100 gives 32868,
            // 0x8064, so red 0x64 and green 0x80. Palette index 1 is id 100, and so on up to index
            // 4 for id 103.
            const int v = id + 32768;
            colours.push_back({(U8)(v & 0xFF), (U8)(v >> 8), 254});  // {r, g, b}
        }
        colours.resize(256, std::vector<U8>{0, 0, 0});
        write("QM3A.bin",
              tessix_test::lakeTileFile(kSide, {{594, tessix_test::lakeTilePack(tessix_test::lakeBmp(
                                                         kSide, kSide, px, colours, 256))}}, 4, 1));
    }
    std::vector<std::string> texts(int x, int y, double radius, double scale, int size = 64, int* kind = nullptr) {
        std::vector<std::string> out;
        QMKTextEnum* e = nullptr;
        if (!QMKBeginEnumObjectsText(x, y, radius, scale, &e)) return out;
        // One byte more than the size passed, for the terminator after a text cut to size. The
        // buffer is not cleared between calls, so a call that writes nothing shows the previous
        // text.
        std::vector<char> buffer((size_t)size + 1, 'z');
        while (QMKEnumNextObjectText(e, buffer.data(), size)) out.push_back(buffer.data());
        // The kind is read before the enumeration is ended, since e must not be used afterwards.
        if (kind) *kind = e->depthKind;
        QMKEndEnumObjectsText(e);
        return out;
    }
    static constexpr int X0 = 411250, Y0 = 5011250;  // the tile's south-west corner
    // The centre of tile pixel (x, y).
    static int px(int x) { return X0 + (int)(x * 39.0625 + 19); }
    static int py(int y) { return Y0 + (int)(y * 39.0625 + 19); }
};

TEST_F(Query, NearestExactDepth) {
    // Exact depths 20 at Manhattan distance 3 (probed first) and 30 at 2, 12 in the position's own
    // column (never probed), and a range under the position (8, 8). At 2.5 m/pixel a radius of
    // 30 m is 12 pixels: rings up to 5 tile pixels out.
    tile({{{8, 8}, 3}, {{9, 10}, 2}, {{7, 9}, 4}, {{8, 9}, 1}});
    // Index 1 is 12 feet, 2 is 20, 3 the range and 4 is 30. The 12 is one pixel north yet is not
    // found, as the rings leave out the position's own column; of the others, 30 at distance 1 + 1
    // beats 20 at 1 + 2. Kind 1 marks an exact depth, kind 2 a range.
    int kind = -1;
    EXPECT_EQ(texts(px(8), py(8), 30, 2.5, 64, &kind), (std::vector<std::string>{"30 feet "}));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(texts(px(8), py(9), 30, 2.5, 64, &kind), (std::vector<std::string>{"12 feet "})) << "distance 0";
    EXPECT_EQ(kind, 1);
    // 5 m is 2 pixels: no ring, the range at the position.
    EXPECT_EQ(texts(px(8), py(8), 5, 2.5, 64, &kind), (std::vector<std::string>{"10 to 20 feet "}));
    EXPECT_EQ(kind, 2);
    // Scale 0: the rings are bounded by the tile.
    EXPECT_EQ(texts(px(8), py(8), 20, 0), (std::vector<std::string>{"30 feet "}));
}

TEST_F(Query, NavigationAidsAfterTheDepth) {
    write("QM3A.bin", {});  // no depth: the aids come first
    write("QMpnts.bin", lakeObjectFile(2, {{36, joinRecords({lakePointRecord(5, 12, 0, 5000, 5000, ""),
                                                     lakePointRecord(6, 13, 2, 5000, 5000, ""),
                                                     lakePointRecord(7, 14, 0, 5000, 5000, "")})}}));
    // The key 6 is the second point's own number. That point takes its text from here and gives
    // "Long", although the list below has "X" for its code 13.
    write("QMtext.bin", lakeObjectFile(0, {{6, {'L', 'o', 'n', 'g'}}}));
    // An entry is a bar, the code, a comma and the text up to the carriage return.
    write("QMobjlst.txt", {'|', '1', '2', ',', 'B', 'u', 'o', 'y', '\r', '\n', '|', '1', '3', ',', 'X', '\r'});
    // Object 14 has no entry: its text is the buffer as it was.
    const auto got = texts(411250, 5011250, 100, 2.5, 64);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "Buoy");
    EXPECT_EQ(got[1], "Long");
    EXPECT_EQ(got[2], "Long");
    const auto cut = texts(411250, 5011250, 100, 2.5, 2);
    EXPECT_EQ(cut[0], "Bu");
}

TEST_F(Query, LargestLakeWhenZoomedOut) {
    // Out of four names in two cells one is returned, the one with the greatest population, 50,
    // even though it is not in the first cell.
    write("QMlnames.bin", lakeObjectFile(2, {{36, joinRecords({lakeNameRecord(30, 2, 5000, 5000, "Third"),
                                                       lakeNameRecord(20, 2, 5000, 5000, "")})},
                                             {37, joinRecords({lakeNameRecord(50, 2, 1000, 5000, "Largest"),
                                                       lakeNameRecord(0, 2, 1000, 5000, "Zero")})}}));
    // 10 m/pixel chooses level 1, below the depth layers.
    EXPECT_EQ(texts(412500, 5011250, 2000, 10), (std::vector<std::string>{"Largest"}));
    // The size counts characters without the terminator, so 4 leaves "Larg".
    EXPECT_EQ(texts(412500, 5011250, 2000, 10, 4), (std::vector<std::string>{"Larg"}));
}

}  // namespace
