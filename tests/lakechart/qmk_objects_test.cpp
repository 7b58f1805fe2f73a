// Point objects and names of a lake card: item kinds and their texts, the query square, name
// limits, the index jump over empty cells, the shield level by scale, damaged files; then the
// object texts of "text.bin", the depth label formats, the crowding filter and the depth under a
// tile pixel.

#include "lakechart/qmk_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"

using tessix_test::LakeCard;
using tessix_test::LakeHeap;
using tessix_test::LakeTileRecord;
using tessix_test::lakeNameRecord;
using tessix_test::lakeObjectFile;
using tessix_test::lakePointRecord;
using tessix_test::putLE32;
using tessix_test::TempDir;

namespace {

// Packs records back to back with nothing between them, which is how several of them share one
// cell. Their order is kept, and the name tests depend on that, because they list a cell's names
// in descending population.
std::vector<U8> join(const std::vector<std::vector<U8>>& records) {
    std::vector<U8> b;
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

// Takes the characters without a terminating zero, so a text's length is exactly the size of its
// group: "five" gives 4 bytes.
std::vector<U8> textOf(const std::string& s) {
    return std::vector<U8>(s.begin(), s.end());
}

// The default card's level 1 (grid id 2): 8 x 8 cells of 2500 m from (400000, 5000000). Cell 36
// has its south-west corner at (410000, 5010000).
class LakeObjects : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    std::string folder;
    int savedMin = MinPopulation, savedMax = MaxNamesPerTile, savedWant = WantExtendedText;
    // The limits are opened wide so that a test sees every name unless it sets its own. If the
    // card does not open, the ASSERT skips the test body, but TearDown still runs; the saved
    // values are taken when the fixture is constructed, so they are valid even then.
    void SetUp() override {
        folder = tessix_test::writeLakeCard(dir.file("Tkmark"), LakeCard());
        ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
        MinPopulation = 0;
        MaxNamesPerTile = 2147483647;
    }
    // WantExtendedText is put back too, although SetUp leaves it alone, because some tests change
    // it. These are globals and would otherwise carry over into the next test.
    void TearDown() override {
        MinPopulation = savedMin;
        MaxNamesPerTile = savedMax;
        WantExtendedText = savedWant;
    }
    // The name is appended directly, so folder has to end with a separator. A failed ASSERT here
    // leaves only this helper and the calling test runs on.
    void write(const std::string& name, const std::vector<U8>& bytes) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, bytes));
        ClearReadBuffer(0, -1);  // a card's files never change while it is open
    }
    // "kind/value/text" of every item; names with their population.
    std::vector<std::string> items(int x, int y, double half, double scale, int kind, int* begun = nullptr) {
        std::vector<std::string> out;
        QMKObjectEnum* e = nullptr;
        const int ok = QMKBeginEnumObjects(x, y, half, scale, kind, &e);
        if (begun) *begun = ok;
        // A refused query must leave no enumerator behind, so there is nothing to end on this
        // path.
        if (!ok) {
            EXPECT_EQ(e, nullptr);
            return out;
        }
        // Names come from their own step function, whatever the sign of the kind, and an
        // enumerator has to be advanced with the function that suits its kind.
        const bool names = kind == 11 || kind == 12 || kind == -11 || kind == -12;
        QMKObject* o;
        while (names ? QMKEnumNextName(e, &o) : QMKEnumNextObject(e, &o)) {
            // The text is taken by textLen and not up to a zero byte. A negative length would turn
            // into a huge count here, so the enumerator must already have limited it.
            out.push_back(std::to_string(o->kind) + "/" + std::to_string(o->value) + "/" +
                          std::string(o->text, (size_t)o->textLen));
            // Each object handed out belongs to the caller. Keeping one would show up in the tests
            // that compare the free memory before and after.
            cl_free(o);
        }
        // One more step after the end must give 0 again. It yields no object, so nothing is freed,
        // and it has to come before the enumerator is released.
        EXPECT_EQ(names ? QMKEnumNextName(e, &o) : QMKEnumNextObject(e, &o), 0) << "the end stays the end";
        QMKEndEnumObjects(e);
        return out;
    }
    // Looks through the slots in use for an exact match. The key is written in lower case without
    // the extension, as "qmtext" for QMtext.bin.
    bool slotOpen(const char* key) {
        for (int i = 0; i < NumOpenedFiles; i++)
            if (std::string(OpenedFiles[i]) == key) return true;
        return false;
    }
};

TEST_F(LakeObjects, KindsAndTheirTexts) {
    // The first argument is the id that leads to a group of text.bin: 77 finds "Long seven" and 88
    // "Long eight". The third tells the records with a long text apart: 2 stays a symbol (kind 3),
    // 1 becomes a label (kind 4). The record with value -5001 must appear under neither kind,
    // although it carries a text.
    write("QMpnts.bin", lakeObjectFile(2, {{36, join({lakePointRecord(1, 5, 0, 5000, 5000, ""),
                                                     lakePointRecord(2, 6, 0, 5000, 5000, "Dock"),
                                                     lakePointRecord(77, 7, 2, 5000, 5000, ""),
                                                     lakePointRecord(4, -5001, 0, 5000, 5000, "35"),
                                                     lakePointRecord(88, 8, 1, 5000, 5000, "")})}}));
    write("QMtext.bin", lakeObjectFile(0, {{77, textOf("Long seven")}, {88, textOf("Long eight")}}));
    struct {
        int kind;
        int extended;
        std::vector<std::string> want;
    } const cases[] = {
        {3, 1, {"3/5/", "3/7/Long seven"}},  // a symbol keeps its long text
        {-3, 1, {"3/5/", "3/7/"}},           // a negative kind fetches none
        {4, 1, {"4/6/Dock", "4/8/Long eight"}},
        {4, 0, {"4/6/Dock", "4/8/"}},  // the labelling wants inline texts only
    };
    items(411250, 5011250, 500, 10, 3);  // the read cache is made on first use
    const long room = ClFreeMemorySize();
    for (const auto& c : cases) {
        ClearReadBuffer(0, -1);
        WantExtendedText = c.extended;
        EXPECT_EQ(items(411250, 5011250, 500, 10, c.kind), c.want) << "kind " << c.kind << " " << c.extended;
        // The first case has already read text.bin, so this holds only because the ClearReadBuffer
        // call at the top of the loop also gives up the slot opened then.
        if (c.kind == -3) {
            EXPECT_FALSE(slotOpen("qmtext")) << "kind -3 never opens text.bin";
        }
        EXPECT_EQ(ClFreeMemorySize(), room);
    }
}

TEST_F(LakeObjects, QueryEdges) {
    // The record lies on the south-west corner of cell 36.
    write("QMpnts.bin", lakeObjectFile(2, {{36, lakePointRecord(1, 5, 0, 0, 0, "")}}));
    // The record is at (410000, 5010000) and all four sides of the square count as inside. With
    // half 1000, x = 411000 starts the square exactly at 410000, while 411001 starts it at 410001
    // and misses. From the other side, 409000 ends it at 410000, where it merely touches cell 36,
    // so that cell has to be visited too; 408999 ends at 409999.
    struct {
        int x, y;
        size_t n;
    } const cases[] = {{411000, 5011000, 1}, {411001, 5011000, 0}, {411000, 5011001, 0}, {409000, 5009000, 1},
                       {408999, 5009000, 0}};
    for (const auto& c : cases) EXPECT_EQ(items(c.x, c.y, 1000, 10, 3).size(), c.n) << c.x << " " << c.y;
}

TEST_F(LakeObjects, NameLimits) {
    // Cell 36 and cell 37 (its east neighbour); records in descending population.
    write("QMlnames.bin",
          lakeObjectFile(2, {{36, join({lakeNameRecord(1000, 1, 5000, 5000, "Town"),
                                        lakeNameRecord(100, 2, 5000, 5000, "Big", "07"),
                                        lakeNameRecord(50, 2, 5000, 5000, "Mid"),
                                        lakeNameRecord(10, 2, 5000, 5000, "Small")})},
                             {37, lakeNameRecord(80, 2, 5000, 5000, "Other")}}));
    // The square spans x from 410500 to 414500 and so takes in both cells' centres. A minimum of
    // 60 cuts cell 36 off at Mid (50) but must still go on to Other (80) in cell 37. The per-tile
    // limit counts for each cell separately, and Town does not use it up: with a limit of 1, Big
    // still comes out although Town stands before it.
    struct {
        int minPopulation, perTile;
        std::vector<std::string> want;
    } const cases[] = {
        {0, 2147483647, {"12/2/Big", "12/2/Mid", "12/2/Small", "12/2/Other"}},
        {60, 2147483647, {"12/2/Big", "12/2/Other"}},
        {90, 2147483647, {"12/2/Big"}},
        {2000, 2147483647, {}},
        {0, 1, {"12/2/Big", "12/2/Other"}},
    };
    for (const auto& c : cases) {
        MinPopulation = c.minPopulation;
        MaxNamesPerTile = c.perTile;
        EXPECT_EQ(items(412500, 5011250, 2000, 10, 12), c.want) << c.minPopulation << " " << c.perTile;
    }
    MinPopulation = 0;
    MaxNamesPerTile = 2147483647;
    // The same Town record that kind 12 passes over is delivered as kind 11 once it is in the
    // cities file.
    write("QMcities.bin", lakeObjectFile(2, {{36, lakeNameRecord(1000, 1, 5000, 5000, "Town")}}));
    EXPECT_EQ(items(412500, 5011250, 2000, 10, 11), (std::vector<std::string>{"11/1/Town"}));

    QMKObjectEnum* e;
    ASSERT_EQ(QMKBeginEnumObjects(411250, 5011250, 100, 10, 12, &e), 1);
    QMKObject* o;
    ASSERT_EQ(QMKEnumNextName(e, &o), 1);
    EXPECT_EQ(o->priority, 100);
    // The code is the number read from the text "07".
    EXPECT_EQ(o->code, 7);
    // An offset of 5000 is half a cell, 1250 m here, so x is 410000 + 1250.
    EXPECT_EQ(o->x, 411250);
    EXPECT_EQ(o->y, 5011250);
    cl_free(o);
    QMKEndEnumObjects(e);
}

TEST_F(LakeObjects, NameLengthsStayInTheirField) {
    const std::string longName(70, 'n');
    // The stored length is given apart from the name. The name has 70 letters, so a result of 67
    // for a claimed 80 comes from the field's limit and not from the name running out. A negative
    // length still yields the item, with an empty text.
    struct {
        int textLen;
        size_t want;
    } const cases[] = {{3, 3}, {67, 67}, {80, 67}, {-5, 0}};
    for (const auto& c : cases) {
        write("QMlnames.bin", lakeObjectFile(2, {{36, lakeNameRecord(5, 2, 5000, 5000, longName, "01", c.textLen)}}));
        const auto got = items(411250, 5011250, 100, 10, 12);
        // Must be an ASSERT, since the next check reads got[0].
        ASSERT_EQ(got.size(), 1u) << c.textLen;
        EXPECT_EQ(got[0].size() - 5, c.want) << c.textLen;  // "12/2/" before the text
    }
}

TEST_F(LakeObjects, EmptyCellsAreSkippedThroughTheIndex) {
    // Cell 63 is the last of the 8 x 8, and the query below covers the whole level from 400000 to
    // 420000, so 63 empty cells come before it.
    write("QMpnts.bin", lakeObjectFile(2, {{63, lakePointRecord(1, 9, 0, 5000, 5000, "")}}));
    // The counter runs on from earlier reads, so only its growth during the query is tested.
    const int blocks = readloc[18];
    EXPECT_EQ(items(410000, 5010000, 10000, 10, 3), (std::vector<std::string>{"3/9/"}));
    EXPECT_LE(readloc[18] - blocks, 3) << "one lookup jumps to the first indexed cell";
}

TEST_F(LakeObjects, ShieldLevelFollowsTheScale) {
    // Level 0 (grid id 1): 10000 m cells, 40 m/pixel; level 2 (grid id 3): 625 m cells, 2.5 m/pixel.
    write("QM1S.bin", lakeObjectFile(1, {{0, lakePointRecord(1, -5001, 0, 5000, 5000, "1")}}));
    // Level 2 has 32 cells to a row, so cell 264 is row 8, column 8, with its corner at 8 x 625 =
    // 5000 m. That is (405000, 5005000), the centre of level 0's cell 0 as well: both shields
    // stand on one point and only the scale decides which is returned.
    write("QM3S.bin", lakeObjectFile(3, {{264, lakePointRecord(1, -5002, 0, 0, 0, "3")}}));
    // A scale equal to a level's own still belongs to that level, and scales beyond either end use
    // the outermost one. At 39 nothing is found: the shield of the coarser level does not stand
    // in. The stored -5001 comes out as the positive 5001.
    struct {
        double scale;
        std::vector<std::string> want;
    } const cases[] = {{1000, {"13/5001/1"}}, {40, {"13/5001/1"}}, {39, {}}, {2.5, {"13/5002/3"}},
                       {1, {"13/5002/3"}}};
    for (const auto& c : cases) EXPECT_EQ(items(405000, 5005000, 600, c.scale, 13), c.want) << c.scale;
}

TEST_F(LakeObjects, DamagedFiles) {
    const std::vector<U8> good = lakeObjectFile(2, {{36, lakePointRecord(1, 5, 0, 5000, 5000, "")}});
    // The damage falls into two groups. A bad or absent file end makes the begin call fail, while
    // a bad group is noticed only during reading, so the query begins and simply ends early.
    std::vector<U8> tooWide = good, noLevel = good, pastEnd = good, extraBytes;
    putLE32(tooWide, tooWide.size() - 16, 65);
    putLE32(noLevel, noLevel.size() - 20, 9);
    putLE32(pastEnd, 4, 100000);  // the first group's length
    {
        std::vector<U8> r = lakePointRecord(1, 5, 0, 5000, 5000, "");
        // The zeros are added before the file is built, so the group's length includes them. They
        // must not come out as a second item.
        r.resize(r.size() + 10, 0);
        extraBytes = lakeObjectFile(2, {{36, r}});
    }
    struct {
        const char* what;
        std::vector<U8> bytes;
        int begun;
        size_t items;
    } const cases[] = {{"good", good, 1, 1},
                       {"short file", std::vector<U8>(10, 0), 0, 0},
                       {"index blocks of 66 entries", tooWide, 0, 0},
                       {"grid id of no level", noLevel, 0, 0},
                       {"group past the end", pastEnd, 1, 0},
                       {"bytes after the last record", extraBytes, 1, 1}};
    write("QMpnts.bin", good);
    items(411250, 5011250, 500, 10, 3);  // the read cache is made on first use
    const long room = ClFreeMemorySize();
    for (const auto& c : cases) {
        write("QMpnts.bin", c.bytes);
        // The -1 shows whether items() really reported a result, as neither outcome has that
        // value.
        int begun = -1;
        EXPECT_EQ(items(411250, 5011250, 500, 10, 3, &begun).size(), c.items) << c.what;
        EXPECT_EQ(begun, c.begun) << c.what;
        // Also holds for the files that are refused, so a failed begin has to release whatever it
        // had allocated.
        EXPECT_EQ(ClFreeMemorySize(), room) << c.what;
    }
    ASSERT_EQ(remove((folder + "QMpnts.bin").c_str()), 0);
    // Without this, blocks still held in the cache could answer for the removed file.
    ClearReadBuffer(0, -1);
    int begun = -1;
    items(411250, 5011250, 500, 10, 3, &begun);
    EXPECT_EQ(begun, 0) << "missing file";
}

TEST_F(LakeObjects, LongTexts) {
    write("QMpnts.bin", lakeObjectFile(2, {{36, join({lakePointRecord(5, 1, 2, 5000, 5000, ""),
                                                     lakePointRecord(6, 2, 2, 5000, 5000, ""),
                                                     lakePointRecord(7, 3, 2, 5000, 5000, "")})}}));
    std::vector<U8> texts = lakeObjectFile(0, {{5, textOf("five")}, {6, textOf("six")}, {7, textOf("seven")}}, 4, 1);
    // Object 6's text claims to run past the file's end, object 7's is empty: neither gives a text.
    // Each group is followed by the 8-byte end of its chain.
    size_t at = 0;
    // Walks the groups in file order by their original lengths, since patching a length moves no
    // bytes. The groups start at 0, 20 (8 + 4 + 8) and 39 (20 + 8 + 3 + 8), and the length field
    // lies 4 bytes into each.
    for (int id : {5, 6, 7}) {
        const size_t length = id == 5 ? 4 : id == 6 ? 3 : 5;
        if (id == 6) putLE32(texts, at + 4, 1000000);
        if (id == 7) putLE32(texts, at + 4, 0);
        at += 8 + length + 8;  // the group and its chain's end
    }
    write("QMtext.bin", texts);
    WantExtendedText = 1;
    // A text that can't be read costs only the text; the symbol itself is still delivered.
    EXPECT_EQ(items(411250, 5011250, 500, 10, 3), (std::vector<std::string>{"3/1/five", "3/2/", "3/3/"}));
}

TEST(LakeDepthLabels, Formats) {
    const int metric = isMetricEncoded, unit = g_eUnitType;
    // Without metric encoding the depth is in feet: 10 gives 3.0 metres in unit 1 and 1.7 fathoms
    // in unit 2. With it the depth counts quarter metres: 13 is 3.25 m, and 40 is 10 m, shown as
    // 32.8 feet or 5.5 fathoms. Quarter metres shown as metres drop needless decimals ("3"),
    // whereas converted values keep one ("3.0").
    struct {
        int metric, unit, depth;
        const char* want;
    } const cases[] = {{0, 0, 12, "12"},  {0, 1, 10, "3.0"},  {0, 2, 10, "1.7"},  {0, 3, 10, "10.0"},
                       {1, 1, 10, "2.5"}, {1, 1, 12, "3"},    {1, 1, 13, "3.25"}, {1, 2, 40, "5.5"},
                       {1, 0, 40, "32.8"}};
    for (const auto& c : cases) {
        isMetricEncoded = c.metric;
        g_eUnitType = c.unit;
        char text[32];
        FormatDepthLabel(c.depth, text, sizeof text);
        EXPECT_STREQ(text, c.want) << c.metric << " " << c.unit << " " << c.depth;
    }
    isMetricEncoded = metric;
    g_eUnitType = unit;
}

TEST(LakeDepthLabels, CrowdingFilter) {
    // Has to exist before the cl_malloc below and outlive the matching cl_free.
    LakeHeap heap;
    const MNMXCORL bounds = ZvlImageBounds;
    const int same = SameDepthFilter, diff = DiffDepthFilter, filter = DoFilter;
    ZvlImageBounds = {0, 0, 1000, 1000};
    SameDepthFilter = 300;
    DiffDepthFilter = 48;
    TextInImageBuffer = static_cast<QMKTextInImage*>(cl_malloc(sizeof(QMKTextInImage) * QMK_MAX_TEXT_IN_IMAGE));
    nTextInImage = 0;
    // The steps build on each other: each is compared with the texts kept so far, and 1 means the
    // text is to be dropped. A distance equal to the limit is far enough, as the step at exactly
    // 300 m shows.
    struct {
        int depth, x, y, want;
    } const steps[] = {
        {10, 100, 100, 0},   // the first stays
        {10, 200, 100, 1},   // same depth 100 m off
        {10, 400, 100, 0},   // same depth 300 m off
        {20, 100, 150, 0},   // another depth 50 m off
        {30, 100, 140, 1},   // another depth 40 m off
        {10, 1500, 100, 0},  // outside the image: kept, not remembered
        {10, 1500, 150, 0},
    };
    for (const auto& s : steps) EXPECT_EQ(FilterNearbyText(s.depth, s.x, s.y), s.want) << s.x << " " << s.y;
    // The three remembered are (100, 100), (400, 100) and (100, 150). Dropped texts take no entry,
    // and neither do those outside the image, which is why the two at x = 1500 don't crowd each
    // other at 50 m.
    EXPECT_EQ(nTextInImage, 3);
    DoFilter = 0;
    // The same text was dropped in the second step; with the filter off it passes.
    EXPECT_EQ(FilterNearbyText(10, 200, 100), 0);
    DoFilter = filter;
    cl_free(TextInImageBuffer);
    TextInImageBuffer = nullptr;
    nTextInImage = 0;
    ZvlImageBounds = bounds;
    SameDepthFilter = same;
    DiffDepthFilter = diff;
}

TEST(LakeDepthLabels, DepthUnderATilePixel) {
    const S16 lo = minsym, hi = maxsym;
    const int offset = DepthOffset, debug = Dbug;
    // Symbol ids 100 to 102 are valid and index SymDep from minsym, so id 101 uses SymDep[1]. Id
    // 103, used below, lies just outside.
    minsym = 100;
    maxsym = 102;
    SymDep[0] = {12, 0};   // a contour line
    SymDep[1] = {10, 20};  // an area between two depths
    SymDep[2] = {15, 15};
    // Builds a palette colour that carries a symbol id: 100 + 32768 = 32868 is split into a high
    // byte of 128 and a low byte of 100. The blue value, 254 or 255, decides between "(SR)" and
    // "(OV)" in the debug text.
    const auto symbol = [](int id, U8 blue) {
        const int v = id + 32768;
        return CL_RGBQUAD{blue, (U8)(v >> 8), (U8)(v & 0xFF), 0};
    };
    std::vector<U8> memory(sizeof(QMKImageTile) + 16);
    QMKImageTile* tile = reinterpret_cast<QMKImageTile*>(memory.data());
    *tile = QMKImageTile();
    tile->TileWidth = tile->TileHeight = 4;
    U8 pixels[16];
    // Each pixel holds its own index, so the pixel at (x, y) uses palette entry y * 4 + x: (3, 0)
    // tests entry 3 and (0, 1) entry 4.
    for (int i = 0; i < 16; i++) pixels[i] = (U8)i;
    tile->pixels = pixels;
    tile->palette[0] = {30, 20, 10, 0};
    tile->palette[1] = OrvidaColorIn;
    tile->palette[2] = symbol(100, 254);
    tile->palette[3] = symbol(101, 255);
    tile->palette[4] = symbol(102, 254);
    tile->palette[5] = symbol(103, 254);
    tile->palette[6] = {255, 255, 255, 0};
    tile->palette[7] = StandardResColorIn;
    // The result is 2 on a contour line, 1 on an area or a plain colour, and 0 for the two special
    // colours, an id out of range or a point off the tile. The offset is added to the depth and
    // stops at zero: 12 - 20 gives "0 feet ". Equal depths, 15 and 15, are written as one.
    struct {
        int x, y, offset, debug, want;
        const char* text;
    } const cases[] = {{0, 0, 0, 0, 1, ""},
                       {1, 0, 0, 0, 0, ""},
                       {2, 0, 0, 0, 2, "12 feet "},
                       {2, 0, -12, 0, 2, "0 feet "},
                       {2, 0, -20, 0, 2, "0 feet "},
                       {2, 0, 0, 1, 2, "12 feet (SR)"},
                       {3, 0, 0, 0, 1, "10 to 20 feet "},
                       {3, 0, 0, 1, 1, "10 to 20 feet (OV)"},
                       {0, 1, 0, 0, 1, "15 feet "},
                       {1, 1, 0, 0, 0, ""},
                       {2, 1, 0, 0, 1, ""},
                       {3, 1, 0, 0, 0, ""},
                       {4, 0, 0, 0, 0, ""},
                       {0, -1, 0, 0, 0, ""}};
    for (const auto& c : cases) {
        DepthOffset = c.offset;
        Dbug = c.debug;
        CL_RGBQUAD colour = {};
        // Starts non-empty so that the cases expecting "" prove the text was cleared, even when
        // the result is 0.
        char text[64] = "x";
        EXPECT_EQ(GetTileElevAtPoint(c.x, c.y, tile, &colour, text), c.want) << c.x << "," << c.y;
        EXPECT_STREQ(text, c.text) << c.x << "," << c.y;
    }
    minsym = lo;
    maxsym = hi;
    DepthOffset = offset;
    Dbug = debug;
}

}  // namespace
