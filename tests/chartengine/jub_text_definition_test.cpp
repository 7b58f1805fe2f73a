// Text definitions (block 776): the table, the fonts and pens a definition gives, and the text
// utilities that measure, anchor and draw labels, checked against python3-pil's DejaVu Sans.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QFontInfo>
#include <sstream>

#include "chartengine/render/jub_font_weight.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "chartengine/render/jub_text_utils.h"
#include "fixtures/run_program.h"
#include "render_test_util.h"

using namespace JubLib;
using chart_test::thrownText;
using tessix_test::Bytes;

namespace {

struct Definition {
    int32_t font = 1;
    int16_t color = 0, outline = 1;
    uint8_t outlineThickness = 0, justification = 0;
    int8_t horizontal = 0, vertical = 0;
    int16_t size = 0;
    int8_t spacing = 0;
    uint8_t style = 0;
};

std::vector<uint8_t> record(const Definition& d) {
    Bytes b;
    b.i32(d.font).u16((uint16_t)d.color).u16(0).u16(0).u16((uint16_t)d.outline);
    b.u8(d.outlineThickness).u8(0).u8(0).u8(0).u8(0).u8(0).u8(d.justification).u8(0);
    b.u8((uint8_t)d.horizontal)
        .u8((uint8_t)d.vertical)
        .u8(0)
        .u8(0)
        .u16((uint16_t)d.size)
        .u8((uint8_t)d.spacing);
    b.u8(d.style);
    return b;
}

std::vector<uint8_t> payload(const std::vector<Definition>& defs, int32_t recordSize = 28,
                             int32_t headerSize = 12) {
    Bytes b;
    b.i32(headerSize).u32(3).i32(recordSize).fill(headerSize > 12 ? headerSize - 12 : 0, 0xEE);
    for (const Definition& d : defs) b.raw(tessix_test::storedRecord(record(d), recordSize));
    return b;
}

JubTextDefinitionTable table(const std::vector<Definition>& defs, int32_t recordSize = 28) {
    return JubTextDefinitionTable(chart_test::block(JubBlockId_TextDefinitions, payload(defs, recordSize)));
}

class TextDefinitions : public ::testing::Test {
protected:
    void SetUp() override { chart_test::guiApp(); }
};

TEST(JubTextDefinitionTable, ReadsRecordsOfAnyStoredSize) {
    for (int32_t size : {24, 28, 40}) {
        Definition d;
        d.font = 5;
        d.style = 0x93;
        const JubTextDefinitionTable t = table({d, d, d}, size);
        EXPECT_EQ(t.Count(), 3) << size;
        EXPECT_EQ(t.NameIndex(), 3u);
        EXPECT_EQ(t.TextDefinitionSize(), size);
        EXPECT_EQ(t.TextDefinition(2).QuilletFont, 5);
        EXPECT_EQ(t.TextDefinition(2).FontStyle, size == 24 ? 0 : 0x93);
        // The records the label pass reads in place, a default one beyond them.
        EXPECT_EQ(t.Definition(2).QuilletFont, 5);
        EXPECT_EQ(&t.Definition(1), &t.Definition(1));
        for (const int outside : {3, -1}) EXPECT_EQ(t.Definition(outside).QuilletFont, 0);
    }
    const JubTextDefinitionTable empty = table({});
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FALSE(empty.GetFont(0, 0));
}

TEST(JubTextDefinitionTable, FaultyBlocks) {
    auto read = [](JubBlockId id, const std::vector<uint8_t>& bytes) {
        return thrownText([&] { JubTextDefinitionTable t(chart_test::block(id, bytes)); });
    };
    const char* const header = "Error reading Text Definition Block Header.";
    EXPECT_EQ(read(JubBlockId_TextDefinitions_OLD, payload({{}})), "Not a text definitions table block");
    EXPECT_EQ(read(JubBlockId_TextDefinitions, payload({{}}, 0)), header);
    EXPECT_EQ(read(JubBlockId_TextDefinitions, payload({{}}, -28)), header);
    EXPECT_EQ(read(JubBlockId_TextDefinitions, Bytes().i32(200).u32(3).i32(28).fill(40, 0)), header);
    EXPECT_EQ(read(JubBlockId_TextDefinitions, {12, 0, 0}), header);
    std::vector<uint8_t> cut = payload({{}, {}});
    cut.pop_back();
    EXPECT_EQ(read(JubBlockId_TextDefinitions, cut), "Error reading Text Definition.");
}

TEST_F(TextDefinitions, Fonts) {
    const struct {
        const char* name;
        Definition d;
        int ppm;
        int pointSize;
        QFont::Weight weight;
        bool italic;
    } cases[] = {
        {"entry 5", {5, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 22, QFont::Bold, false},
        {"entry 5, style without its flag", {5, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 0, 22, QFont::Normal, false},
        {"entry 4", {4, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 22, QFont::Normal, false},
        {"entry 29", {29, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 181, QFont::Bold, false},
        {"10 pt at 3780 ppm", {2, 0, 1, 0, 0, 0, 0, 10, 0, 0}, 3780, 13, QFont::Normal, false},
        {"10 pt at 4634 ppm", {2, 0, 1, 0, 0, 0, 0, 10, 0, 0}, 4634, 16, QFont::Normal, false},
        {"0x93", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0x93}, 0, 19, QFont::Bold, true},
        {"0x80", {3, 0, 1, 0, 0, 0, 0, 0, 0, 0x80}, 0, 19, QFont::Light, false},
        {"0x82", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0x82}, 0, 19, QFont::DemiBold, false},
        {"0x84", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0x84}, 0, 19, QFont::Black, false},
    };
    for (const auto& c : cases) {
        const QFontPtr font = table({c.d}).GetFont(0, c.ppm);
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->family(), "DejaVu Sans") << c.name;
        EXPECT_EQ(font->pointSize(), c.pointSize) << c.name;
        EXPECT_EQ(font->weight(), c.weight) << c.name;
        EXPECT_EQ(font->italic(), c.italic) << c.name;
    }
    // The system's text engine has the family.
    EXPECT_EQ(QFontInfo(*table({{}}).GetFont(0, 0)).family(), "DejaVu Sans");
    // The explicit size follows the display's dots per point when no resolution is given.
    EXPECT_NEAR(JubTextDefinitionTable::getDotsPerInch(), 1.3335, 0.001);
    Definition sized;
    sized.size = 10;
    EXPECT_EQ(table({sized}).GetFont(0, -1)->pointSize(), 13);

    Definition decorated;
    decorated.style = 0x80 | 16 | 32 | 64 | 1;
    decorated.spacing = -5;
    const QFontPtr f = table({decorated}).GetFont(0, 0);
    EXPECT_TRUE(f->italic() && f->underline() && f->overline());
    EXPECT_EQ(f->letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(f->letterSpacing(), -0.5);
    EXPECT_EQ(table({{}}).GetFont(0, 0)->letterSpacing(), 0.0);

    Definition bad;
    bad.style = 0x85;
    EXPECT_EQ(thrownText([&] { table({bad}).GetFont(0, 0); }), "Bad font style: 133");
    // Font entries outside the built-in table, and indexes outside the definitions, give none.
    for (int32_t entry : {-1, 30, 0x7FFFFFFF}) {
        Definition d;
        d.font = entry;
        EXPECT_FALSE(table({d}).GetFont(0, 0)) << entry;
    }
    EXPECT_FALSE(table({{}}).GetFont(1, 0));
    EXPECT_FALSE(table({{}}).GetFont(-1, 0));
}

TEST(JubFontWeight, LegacyScale) {
    const struct {
        int legacy;
        QFont::Weight weight;
    } cases[] = {{0, QFont::Thin},      {25, QFont::Light}, {50, QFont::Normal}, {63, QFont::DemiBold},
                 {75, QFont::Bold},     {87, QFont::Black}, {99, QFont::Black},  {70, QFont::Bold},
                 {61, QFont::DemiBold}, {-5, QFont::Thin},  {54, QFont::Medium}};
    for (const auto& c : cases) EXPECT_EQ(JubWeightFromLegacy(c.legacy), c.weight) << c.legacy;
    for (int legacy : {0, 12, 25, 50, 57, 63, 75, 81, 87})
        EXPECT_EQ(JubLegacyFromWeight(JubWeightFromLegacy(legacy)), legacy);
}

TEST(JubTextDefinitionTable, Pens) {
    const JubColorTablePtr colours(
        new JubColorTable({QColor(Qt::black), QColor(Qt::white), QColor(Qt::red)}));
    Definition plain, outlined, badColour, badOutline;
    outlined.outlineThickness = 3;
    outlined.color = 2;
    badColour.color = 3;
    badOutline.outlineThickness = 1;
    badOutline.outline = -1;
    const JubTextDefinitionTable t = table({plain, outlined, badColour, badOutline});
    const QPenPtr pen = t.GetPen(1, colours);
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->color(), QColor(Qt::red));
    EXPECT_TRUE(pen->isCosmetic());
    EXPECT_EQ(pen->widthF(), 0.0);
    EXPECT_EQ(pen->capStyle(), Qt::SquareCap);
    EXPECT_EQ(pen->joinStyle(), Qt::BevelJoin);
    EXPECT_NE(pen, t.GetPen(1, colours));
    EXPECT_FALSE(t.GetOutlinePen(0, colours));
    ASSERT_TRUE(t.GetOutlinePen(1, colours));
    EXPECT_EQ(t.GetOutlinePen(1, colours)->color(), QColor(Qt::white));
    EXPECT_EQ(t.GetOutlinePen(1, colours)->widthF(), 0.0);
    EXPECT_FALSE(t.GetPen(2, colours));
    EXPECT_FALSE(t.GetOutlinePen(3, colours));
    EXPECT_FALSE(t.GetPen(4, colours));
    EXPECT_FALSE(t.GetPen(0, JubColorTablePtr()));
}

TEST_F(TextDefinitions, Anchors) {
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    const QFontMetricsPtr metrics(new QFontMetrics(font));
    const struct {
        uint8_t justification;
        int8_t horizontal, vertical;
        int x;
    } cases[] = {{0, 0, 0, 0}, {1, 3, 5, 17}, {2, -2, 0, 43}};
    for (const auto& c : cases) {
        JubTextDefinitionStruct d;
        d.TextJustification = c.justification;
        d.HorizontalOffset = c.horizontal;
        d.VerticalOffset = c.vertical;
        const JubPixelPoint p = JubTextUtils::GetTextAnchor("x", QRect(10, 0, 41, 12), metrics, d);
        EXPECT_EQ(p.x, c.x) << (int)c.justification;
        EXPECT_EQ(p.y, c.vertical - metrics->ascent() / 2);
    }
    JubTextDefinitionStruct bad;
    bad.TextJustification = 3;
    EXPECT_EQ(thrownText([&] { JubTextUtils::GetTextAnchor("x", metrics, bad); }),
              "invalid text justification");
    JubTextDefinitionStruct centred;
    centred.TextJustification = 1;
    const QRect r = JubTextUtils::GetTextRectangle("Depth", metrics, 0);
    EXPECT_EQ(JubTextUtils::GetTextAnchor("Depth", metrics, centred).x, r.width() / 2);
    EXPECT_EQ(JubTextUtils::GetTextRectangle("Depth", metrics, 3), r.adjusted(-3, -3, 3, 3));
}

TEST(JubTextUtils, StringStrip) {
    const struct {
        const char *source, *delimiter, *result;
    } cases[] = {{"|abc|", "|", "abc"}, {"abc", "|", "abc"}, {"ab|cd", "|", "cd"}, {"|a|b|", "|", "a|b"},
                 {"", "|", ""},         {"x'y'z", "'", "y"}, {"A|b", "a", "A|b"}};
    for (const auto& c : cases)
        EXPECT_EQ(JubTextUtils::StringStrip(c.source, c.delimiter), c.result) << c.source;
}

TEST(JubTextUtils, ToQtAlignment) {
    const struct {
        byte horizontal, vertical;
        int flags;
    } cases[] = {{0, 0, 0x41}, {1, 1, 0x84}, {2, 2, 0x22}, {3, 2, 0x20}, {1, 9, 0x04}, {255, 255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JubTextUtils::ToQtAlignment(c.horizontal, c.vertical), c.flags) << (int)c.horizontal;
}

TEST_F(TextDefinitions, TextImages) {
    QFont font("DejaVu Sans");
    font.setPixelSize(24);
    const QFontPtr f(new QFont(font));
    const QFontMetricsPtr metrics(new QFontMetrics(font));
    const QPenPtr black(new QPen(Qt::black)), white(new QPen(Qt::white));
    const JubQImagePtr plain = JubTextUtils::getTextImage("Wreck 12", f, metrics, black, QPenPtr());
    const JubQImagePtr outlined = JubTextUtils::getTextImage("Wreck 12", f, metrics, black, white);
    const QRect r = JubTextUtils::GetTextRectangle("Wreck 12", metrics, 0);
    EXPECT_EQ(plain->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(plain->size(), QSize(r.right() - 2 * r.left() + 1, r.height()));
    EXPECT_EQ(outlined->size(), plain->size() + QSize(2, 2));
    const QRect ink = chart_test::inkBox(*plain), halo = chart_test::inkBox(*outlined);
    EXPECT_EQ(halo.adjusted(1, 1, -1, -1).size(), ink.size());
    EXPECT_EQ(qAlpha(plain->pixel(0, 0)), 0);

    const JubQImagePtr boxed = JubTextUtils::getTextImage("Wreck", f, black, white, QRectF(0, 0, 120.7, 40.2),
                                                          JubTextUtils::ToQtAlignment(1, 1));
    EXPECT_EQ(boxed->size(), QSize(120, 40));
    const QRect centred = chart_test::inkBox(*boxed);
    EXPECT_NEAR(centred.center().x(), 60, 2);
    // No image beyond the size limit, and none of no size.
    EXPECT_TRUE(JubTextUtils::getTextImage("x", f, black, white, QRectF(0, 0, 5000, 10), 0)->isNull());
    EXPECT_TRUE(JubTextUtils::getTextImage("x", f, black, white, QRectF(0, 0, 0.5, 10), 0)->isNull());
}

// PIL draws DejaVu Sans from the same font file, fully hinted: the plain and the outlined
// (stroke 1) ink boxes agree within one pixel.
TEST_F(TextDefinitions, InkAgreesWithPil) {
    const char* const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!tessix_test::haveProgram("/usr/bin/python3") || !QFile::exists(fontFile))
        GTEST_SKIP() << "python3 or DejaVu Sans missing";
    const char* const script = R"(
import sys
from PIL import Image, ImageDraw, ImageFont
font = ImageFont.truetype(sys.argv[1], int(sys.argv[2]))
for text in sys.argv[3:]:
    for stroke in (0, 1):
        img = Image.new('L', (1200, 200), 0)
        ImageDraw.Draw(img).text((100, 50), text, font=font, fill=255, stroke_width=stroke, stroke_fill=255)
        l, t, r, b = img.point(lambda v: 255 if v > 32 else 0).getbbox()
        print(r - l, b - t)
)";
    const std::vector<std::string> texts = {"Wreck 12", "Depth contour", "Ag|y", "4.5"};
    for (int px : {14, 24, 40}) {
        std::vector<std::string> argv = {"/usr/bin/python3", "-c", script, fontFile, std::to_string(px)};
        argv.insert(argv.end(), texts.begin(), texts.end());
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0);
        std::istringstream in(out);
        QFont font("DejaVu Sans");
        font.setPixelSize(px);
        font.setHintingPreference(QFont::PreferFullHinting);  // as PIL's FreeType renders
        const QFontPtr f(new QFont(font));
        const QFontMetricsPtr metrics(new QFontMetrics(font));
        const QPenPtr black(new QPen(Qt::black));
        for (const std::string& text : texts) {
            for (const QPenPtr& outline : {QPenPtr(), black}) {
                int w = 0, h = 0;
                in >> w >> h;
                const QRect ink = chart_test::inkBox(
                    *JubTextUtils::getTextImage(QString::fromStdString(text), f, metrics, black, outline));
                EXPECT_NEAR(ink.width(), w, 1) << text << " at " << px << (outline ? " outlined" : "");
                EXPECT_NEAR(ink.height(), h, 1) << text << " at " << px << (outline ? " outlined" : "");
            }
        }
    }
}

}  // namespace
