// S-52 instructions: the argument parser, the factory, the look-ups and what the area, line and
// symbol instructions prepare, over the themed sample chart and a dictionary of our own.

#include "chartengine/features/jub_s52_symbology.h"

#include <gtest/gtest.h>
#include <math.h>

#include <QtGui/QPainter>

#include "chart_test_util.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "fixtures/run_program.h"
#include "presentation_test_util.h"

namespace {

using namespace JubLib;
using chart_test::thrownText;
using namespace presentation_test;

// Instruction texts by index; counts the look-ups.
class TextDictionary : public JubDictionaryInterface {
public:
    // The bounds check makes an index outside the list an empty text instead of a failure, so a
    // record with a wild index reaches the instruction parser as "".
    explicit TextDictionary(QStringList texts) : m_texts(texts) {}
    QString Lookup(Int32 index) override {
        m_lookups++;
        return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
    }
    Int32 Count() override { return m_texts.size(); }
    DictionaryLanguage Language() override { return DictionaryLanguage_English; }
    QString GetText(Int32 index) override { return Lookup(index); }
    // An index above the Int32 range turns negative in the cast and so ends in the empty text too.
    QString GetText(UInt32 index) override { return Lookup((Int32)index); }
    QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
    QByteArray GetBytes(UInt32 index) override { return Lookup((Int32)index).toUtf8(); }
    // Each getter goes through Lookup, so this counts a fetch whichever overload the code under
    // test picks. Tests compare it before and after a call to prove that no text was read.
    int m_lookups = 0;

private:
    QStringList m_texts;
};

// Keeps the dictionary under its own type beside the assets built on it, because the look-up
// counter cannot be reached through the dictionary interface.
struct Bare {
    QSharedPointer<TextDictionary> dictionary;
    JubRenderAssetsPtr assets;
};

// No theme is selected and no view options are set here, so this suits tests of parsing, the
// factory and the store. Tests that need patterns, symbols or colours take Themed instead.
Bare bare(const QStringList& texts) {
    Bare b;
    b.dictionary.reset(new TextDictionary(texts));
    b.assets.reset(new JubRenderAssets(JubPresentationPtr(new JubPresentation(b.dictionary))));
    return b;
}

JubS52SymbologyStruct record(byte command, UInt32 index) {
    JubS52SymbologyStruct r;
    r.Command = command;
    r.InstructionIndex = index;
    return r;
}

// The themed chart's presentation (theme "_USA") in render assets with view options.
struct Themed {
    // Must stay declared before assets: members are initialised in the order of declaration, and
    // the initialiser of assets reads o.p.
    Opened o = open(themed().path);
    JubRenderAssetsPtr assets{new JubRenderAssets(o.p)};
    Themed() { assets->m_viewOptions.reset(new JubViewOptions); }
};

// The position of a token among the chart's colour names is also its position in the theme's
// table. With a misspelt token the search ends at names.size(), and at() throws for an index past
// the table instead of reading beyond it.
QColor usaColour(const std::string& token) {
    const auto& names = themed().chart.colourNames;
    const size_t i = std::find(names.begin(), names.end(), token) - names.begin();
    return argb(theme("_USA").colours.at(i));
}

// The cut runs from the first opening parenthesis to the last closing one after it, which is how
// the inner pair of '(%s)' survives and the stray one in "x)SY(A,B" is ignored. Either outer
// parenthesis may be missing. Commas split even inside quotes, blanks are kept, and an empty text
// gives one empty argument, not an empty list, so callers that count arguments see 1.
TEST(JubS52Symbology, ParseKeepsEverythingBetweenTheOuterParentheses) {
    const struct {
        const char* text;
        QStringList args;
    } cases[] = {
        {"SY()", {""}},
        {"", {""}},
        {"LS(DASH,1,CHGRD)", {"DASH", "1", "CHGRD"}},
        {"LS(DASH, 1, CHGRD)", {"DASH", " 1", " CHGRD"}},
        {"TX('a,b',1)", {"'a", "b'", "1"}},
        {"DASH,1,CHGRD", {"DASH", "1", "CHGRD"}},
        {"SY(BOYCAN01", {"BOYCAN01"}},
        {"x)SY(A,B", {"A", "B"}},
        {"TE('(%s)',OBJNAM)", {"'(%s)'", "OBJNAM"}},
        {"AC(,)", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(JubS52Symbology::parse(c.text), c.args) << c.text;
}

// Both look-ups compare the whole text with its case and blanks. A miss is an ordinary answer,
// LineStyle_None or 65535, not an exception, so callers have to test for it.
TEST(JubS52Symbology, LineStylesAndAcronymsAreExact) {
    const std::pair<const char*, LineStyle> styles[] = {
        {"SOLD", LineStyle_Solid}, {"DOTT", LineStyle_Dotted}, {"DASH", LineStyle_Dashed},
        {"sold", LineStyle_None},  {" SOLD", LineStyle_None},  {"", LineStyle_None}};
    for (const auto& s : styles) EXPECT_EQ(JubS52LineStyle::Get(s.first), s.second) << s.first;
    const std::pair<const char*, int> acronyms[] = {
        {"OBJNAM", 116}, {"ORIENT", 117},   {"NATSUR", 113},   {"LITVIS", 108}, {"VERCLR", 181},
        {"VERCSA", 184}, {"VERCOP", 183},   {"VERCCL", 182},   {"ELEVAT", 90},  {"COMCHA", 77},
        {"VERLEN", 186}, {"orient", 65535}, {"DRVAL1", 65535}, {"", 65535}};
    for (const auto& a : acronyms)
        EXPECT_EQ(TextToAttribute::toJubEncAttributeAcronym(a.first), a.second) << a.first;
}

TEST(JubS52Symbology, FactoryMakesTheClassOfTheCommand) {
    // The position in this list is the InstructionIndex that the cases below use. None of the
    // names marked NONE can be found, which gives the pattern and symbol commands something to
    // refuse.
    Bare b = bare({"AC(DEPVS)", "LS(SOLD,1,CHBLK)", "LC(NONE)", "TE('%s',OBJNAM,1,1,2,'15110',0,0,CHBLK,26)",
                   "TX(OBJNAM,1,1,2,'15110',0,0,CHBLK,26)", "CS(DEPARE02)", "AP(NONE)", "SY(NONE)"});
    const struct {
        byte command;
        UInt32 index;
        int type;  // -1: empty pointer
        const char* thrown;
    } cases[] = {
        {0, 0, -1, ""},
        {9, 0, -1, ""},
        {255, 0, -1, ""},
        {1, 0, 1, ""},
        {3, 1, 3, ""},
        {4, 2, 4, ""},
        {6, 3, 6, ""},
        {7, 4, 7, ""},
        {8, 5, 8, ""},
        {2, 6, 0, "Invalid pattern."},
        {5, 7, 0, "Invalid symbol/unable to find symbol. NONE"},
        // The command alone chooses the class: an area colour record of a line text.
        {3, 0, 0, "Invalid LS instructionAC(DEPVS)"},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, since the instructions made by earlier rows have already moved
        // the counter.
        const int before = b.dictionary->m_lookups;
        JubS52SymbologyPtr made;
        const std::string thrown =
            thrownText([&] { made = JubS52SymbologyFactory::Create(record(c.command, c.index), b.assets); });
        EXPECT_EQ(thrown, c.thrown) << (int)c.command;
        if (c.type < 0) {
            EXPECT_TRUE(made.isNull()) << (int)c.command;
            // An unknown command has to be turned away before its text is fetched; a look-up here
            // would mean that the factory reads the dictionary first and decides afterwards.
            EXPECT_EQ(b.dictionary->m_lookups, before) << (int)c.command;
        } else if (!*c.thrown) {
            // Rows that expect an exception stop at the comparison above, so their type of 0 is
            // never compared with anything.
            ASSERT_FALSE(made.isNull()) << (int)c.command;
            EXPECT_EQ(made->Type(), c.type);
        }
    }
    // The cast proves the concrete class, which Type() alone would not, and gives access to the
    // arguments. The procedure name comes out as the sole argument, without its parentheses.
    const auto cs = JubS52SymbologyFactory::Create(record(8, 5), b.assets).dynamicCast<JubS52SymbologyCS>();
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->arguments(), QStringList{"DEPARE02"});
    EXPECT_EQ(thrownText([&] { JubS52SymbologyFactory::Create(record(1, 0), JubRenderAssetsPtr()); }),
              "Object is not initialized yet!");
}

TEST(JubS52Symbology, AreaColourBrushes) {
    Themed t;
    // The second argument is kept as the transparency and must not disturb the colour, so both
    // instructions share one colour index and, once pre-rendered, equal brushes.
    JubS52SymbologyAC plain("AC(DEPVS)", t.assets), withSecond("AC(DEPVS,2)", t.assets);
    EXPECT_EQ(withSecond.transparency(), 2);
    EXPECT_EQ(plain.colourIndex(), withSecond.colourIndex());
    plain.PreRender(0, t.assets, {}, {}, {}, 1.0);
    withSecond.PreRender(0, t.assets, {}, {}, {}, 1.0);
    const auto brush = plain.GetBrush(1.0, t.assets, {}, true);
    ASSERT_TRUE(brush);
    // Pre-rendered: opaque even when transparency is asked for later.
    EXPECT_EQ(brush->color(), usaColour("DEPVS"));
    EXPECT_EQ(brush->style(), Qt::SolidPattern);
    EXPECT_EQ(*withSecond.GetBrush(1.0, t.assets, {}, true), *brush);

    // Built from a token instead of an instruction text, and deliberately not pre-rendered: here
    // the last argument of GetBrush does count, giving alpha 64 when it is true and 255 when it is
    // false. The 50 does not show up in transparency(), which stays 0.
    JubS52SymbologyAC fresh(t.assets, "DEPVS", 50);
    EXPECT_EQ(fresh.transparency(), 0);
    EXPECT_EQ(fresh.GetBrush(1.0, t.assets, {}, true)->color().alpha(), 64);
    // Without this the second request could be answered with a brush kept from the first, and the
    // alpha of 255 would not be tested on a new one.
    fresh.ClearPrerenderedAssets();
    EXPECT_EQ(fresh.GetBrush(1.0, t.assets, {}, false)->color().alpha(), 255);

    // An unknown token is colour 0, not an error.
    EXPECT_EQ(JubS52SymbologyAC("AC(NOSUCH)", t.assets).colourIndex(), 0);
    EXPECT_EQ(thrownText([&] { JubS52SymbologyAC(JubRenderAssetsPtr(), "DEPVS", 0); }),
              "Render assets missing");
}

TEST(JubS52Symbology, AreaPatternKeepsItsPixelSizeUnderAScaledPainter) {
    Themed t;
    EXPECT_EQ(thrownText([&] { JubS52SymbologyAP("AP(DIAMOND1,2)", t.assets); }), "Invalid AP instruction");
    // Empty parentheses parse to one empty argument, so the count is right and it is the name that
    // fails; two arguments fail on the count with a different message.
    EXPECT_EQ(thrownText([&] { JubS52SymbologyAP("AP()", t.assets); }), "Invalid pattern.");
    EXPECT_EQ(thrownText([&] { JubS52SymbologyAP(t.assets, "NOSUCH"); }), "Invalid pattern.");
    EXPECT_EQ(thrownText([&] { JubS52SymbologyAP(JubRenderAssetsPtr(), "DIAMOND1"); }),
              "Render assets missing");

    JubS52SymbologyAP ap("AP(DIAMOND1)", t.assets);
    EXPECT_EQ(ap.name(), "DIAMOND1");
    QImage device(40, 40, QImage::Format_ARGB32_Premultiplied);
    {
        // Nothing pre-rendered: the fallback colour.
        QPainter painter(&device);
        EXPECT_EQ(ap.FillBrush(painter).color(), QColor(121, 229, 159));
    }
    // The scale passed here goes into the tile itself: 10 units at scale 2 make 20 pixels.
    // FillBrush then has to undo the painter's scale, or the pattern would be enlarged twice.
    ap.PreRender(0, t.assets, {}, {}, {}, 2.0);
    const QImage tile = ap.GetBrush(2.0, t.assets, {}, true)->textureImage();
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(ap.viewBox(), QRect(0, 0, 20, 20));  // a 10 by 10 pattern at scale 2

    device.fill(Qt::transparent);
    {
        QPainter painter(&device);
        painter.scale(2, 2);
        // The rectangle is in painter units: 20 by 20 at scale 2 covers the whole 40 by 40 device,
        // so no transparent border is left to upset the comparison.
        painter.fillRect(QRectF(0, 0, 20, 20), ap.FillBrush(painter));
    }
    int differing = 0;
    for (int y = 0; y < device.height(); y++)
        for (int x = 0; x < device.width(); x++)
            differing += device.pixel(x, y) != tile.convertToFormat(device.format()).pixel(x % 20, y % 20);
    EXPECT_EQ(differing, 0);

    // A theme with its own pattern table names the same document.
    ASSERT_TRUE(t.o.p->SelectTheme("Small-Icons", t.o.source));
    // A new instruction, made after the theme change, so that the name is resolved against the
    // table now in force. It is not pre-rendered: GetBrush makes the tile on demand, and it must
    // equal the one from the first theme.
    JubS52SymbologyAP themed("AP(DIAMOND1)", t.assets);
    EXPECT_EQ(themed.GetBrush(2.0, t.assets, {}, true)->textureImage(), tile);
    JubS52SymbologyLC line("LC(LS_DASH)", t.assets);
    line.PreRender(0, t.assets, {}, {}, {}, 1.0);
    EXPECT_TRUE(line.image());
}

TEST(JubS52Symbology, SimpleLinePens) {
    Themed t;
    JubS52SymbologyLS dash("LS(DASH,2,CHBLK)", t.assets);
    dash.PreRender(0, t.assets, {}, {}, {}, 1.0);
    const auto pen = dash.GetPen(1.0, t.assets, {});
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->width(), 2);
    EXPECT_EQ(pen->capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen->joinStyle(), Qt::RoundJoin);
    // Qt measures dash patterns in pen widths, so at width 2 this is a dash of 7.2 and a gap of
    // 3.6. The numbers stay the same for any width, as the width 4 pen further down shows.
    EXPECT_EQ(pen->dashPattern(), (QList<qreal>{3.6, 1.8}));
    EXPECT_EQ(pen->color(), usaColour("CHBLK"));

    const struct {
        const char* text;
        LineStyle style;
        int width;
        Qt::PenStyle pen;
    } cases[] = {{"LS(SOLD,1,CHBLK)", LineStyle_Solid, 1, Qt::SolidLine},
                 {"LS(DOTT,3,CHBLK)", LineStyle_Dotted, 3, Qt::DotLine},
                 {"LS(DASH,x,CHBLK)", LineStyle_Dashed, 0, Qt::CustomDashLine},
                 {"LS(sold,1,CHBLK)", LineStyle_None, 1, Qt::SolidLine}};  // the presentation's pen
    // GetPen is called without PreRender, so the pen is made on request. A width that is not a
    // number becomes 0, and an unknown style still yields a usable solid pen, so neither is
    // refused.
    for (const auto& c : cases) {
        JubS52SymbologyLS ls(c.text, t.assets);
        EXPECT_EQ(ls.style(), c.style) << c.text;
        const auto p = ls.GetPen(1.0, t.assets, {});
        EXPECT_EQ(p->width(), c.width) << c.text;
        EXPECT_EQ(p->style(), c.pen) << c.text;
    }
    // Three arguments are required, no more and no fewer. The message carries the full instruction
    // directly after the wording, with no blank between them.
    for (const char* bad : {"LS(SOLD,1)", "LS(SOLD,1,CHBLK,2)", "LS()"})
        EXPECT_EQ(thrownText([&] { JubS52SymbologyLS(bad, t.assets); }),
                  std::string("Invalid LS instruction") + bad);
    EXPECT_EQ(thrownText([&] { JubS52SymbologyLS(JubRenderAssetsPtr(), 1, 1, "CHBLK"); }),
              "Invalid render assets");

    // Procedures style pens of their own.
    JubS52SymbologyLS fromArgs(t.assets, LineStyle_Dashed, 4, "CHRED");
    QSharedPointer<QPen> own(new QPen(Qt::blue));
    fromArgs.SetPenStyle(own);
    EXPECT_EQ(own->width(), 4);
    EXPECT_EQ(own->color(), QColor(Qt::blue));
    EXPECT_EQ(own->dashPattern(), (QList<qreal>{3.6, 1.8}));
}

TEST(JubS52Symbology, ComplexLineImages) {
    Themed t;
    EXPECT_EQ(thrownText([&] { JubS52SymbologyLC("LC(NAVARE51,1)", t.assets); }),
              "Invalid LC instructionLC(NAVARE51,1)");
    EXPECT_EQ(thrownText([&] { JubS52SymbologyLC(t.assets, "NOSUCH"); }), "Invalid line pattern nameNOSUCH");

    // The two ways of making a line differ on an unknown name. From a name alone it throws, as
    // above; from an instruction text it succeeds with index 0xFFFF, and PreRender then quietly
    // leaves the image empty. Code that draws must therefore check image().
    JubS52SymbologyLC undefined("LC(NOSUCH)", t.assets);
    EXPECT_EQ(undefined.lineIndex(), 0xFFFF);
    undefined.PreRender(0, t.assets, {}, {}, {}, 1.0);
    EXPECT_FALSE(undefined.image());

    // NAVARE51 is 16 by 4: its right half with half a unit above, 8 by 4.5 units.
    JubS52SymbologyLC lc("LC(NAVARE51)", t.assets);
    lc.PreRender(0, t.assets, {}, {}, {}, 2.0);
    ASSERT_TRUE(lc.image());
    // 8 by 4.5 units at scale 2 give 16 by 9 pixels. The symbol scale factor multiplies this
    // again, to 32 by 18, once the image is made anew.
    EXPECT_EQ(lc.image()->size(), QSize(16, 9));
    // Changing a view option does not invalidate an image already made. Whoever changes it has to
    // call ClearPrerenderedAssets before the next PreRender, otherwise the old size stays in use.
    t.assets->viewOptions()->setSymbolScaleFactor(2.0f);
    lc.PreRender(0, t.assets, {}, {}, {}, 2.0);
    EXPECT_EQ(lc.image()->size(), QSize(16, 9));  // kept until dropped
    lc.ClearPrerenderedAssets();
    lc.PreRender(0, t.assets, {}, {}, {}, 2.0);
    EXPECT_EQ(lc.image()->size(), QSize(32, 18));

    QSharedPointer<QPen> pen(new QPen);
    lc.SetPenStyle(pen);
    EXPECT_EQ(pen->capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen->joinStyle(), Qt::RoundJoin);
}

// Procedures ask first instead of catching; the answer must be what making it would throw.
TEST(JubS52Symbology, AskingForAPatternOrLineAnswersWhatMakingItThrows) {
    Themed t;
    // Assets that exist but hold no presentation are a separate case from a null pointer, and
    // refusal() has to cope with both without throwing.
    const JubRenderAssetsPtr noPresentation(new JubRenderAssets);
    const struct {
        const char* name;
        JubRenderAssetsPtr assets;
    } cases[] = {{"DIAMOND1", t.assets}, {"NAVARE51", t.assets},       {"NOSUCH", t.assets},
                 {"", t.assets},         {"DIAMOND1", noPresentation}, {"NAVARE51", JubRenderAssetsPtr()}};
    // Each name is tried both as a pattern and as a line. Where making the object succeeds,
    // thrownText gives an empty string, so an empty refusal means yes. A check added to one of the
    // constructors needs its counterpart in refusal(), or this loop fails.
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(JubS52SymbologyAP::refusal(c.assets, name).toStdString(),
                  thrownText([&] { JubS52SymbologyAP(c.assets, name); }))
            << c.name;
        EXPECT_EQ(JubS52SymbologyLC::refusal(c.assets, name).toStdString(),
                  thrownText([&] { JubS52SymbologyLC(c.assets, name); }))
            << c.name;
    }
}

TEST(JubS52Symbology, SymbolOrientationPlacementAndOrder) {
    Themed t;
    // Orientation needs exactly two arguments, the second being ORIENT to the letter. Lower case,
    // a leading blank or a third argument switch it off without an error, and the symbol is still
    // made.
    EXPECT_TRUE(JubS52SymbologySY("SY(BOYCAN01,ORIENT)", t.assets).useOrientation());
    for (const char* off :
         {"SY(BOYCAN01)", "SY(BOYCAN01,orient)", "SY(BOYCAN01, ORIENT)", "SY(BOYCAN01,ORIENT,1)"})
        EXPECT_FALSE(JubS52SymbologySY(off, t.assets).useOrientation()) << off;
    EXPECT_GE(JubS52SymbologySY("SY(LIGHTS11)", t.assets).symbolIndex(), 0);
    EXPECT_EQ(thrownText([&] { JubS52SymbologySY("SY(NOSUCH,ORIENT)", t.assets); }),
              "Invalid symbol/unable to find symbol. NOSUCH");

    // Degrees become negated radians and are not brought back into a half turn: 270 gives about
    // -4.71, not +1.57.
    EXPECT_NEAR(JubS52SymbologySY::OrientationAngle(90), -M_PI / 2, 1e-6);
    EXPECT_EQ(JubS52SymbologySY::OrientationAngle(0), 0.0f);
    EXPECT_NEAR(JubS52SymbologySY::OrientationAngle(270), -3 * M_PI / 2, 1e-6);

    const struct {
        int x, y, level;
        bool placed;
    } tiles[] = {{3, 4, 3, true}, {3, 3, 3, false}, {3, 4, 10, true}, {-5, 4, 3, true}, {-6, 4, 3, false}};
    // A tile takes the symbol when x + y is odd, which makes a chequerboard: 3 + 4 = 7 does, 3 + 3
    // = 6 does not. The level plays no part in the two rows for (3, 4). The sum -5 + 4 = -1 counts
    // as odd as well, although its remainder by 2 is -1 in C++, so a test for a remainder of 1
    // would lose it.
    for (const auto& c : tiles)
        EXPECT_EQ(JubS52SymbologySY::PlacesAreaSymbolOn(JubTileId(c.x, c.y, c.level)), c.placed)
            << c.x << "," << c.y;

    // Codes with no rank of their own fall to 0, and so does 0xFFFF.
    const std::pair<UInt16, int> orders[] = {{75, 2}, {144, 1}, {39, 1}, {17, 0}, {0xFFFF, 0}};
    for (const auto& o : orders) EXPECT_EQ(JubS52SymbologySY::RenderOrder(o.first), o.second) << o.first;
}

TEST(JubS52Symbology, TextInstructions) {
    Themed t;
    JubS52SymbologyTX tx("TX(OBJNAM,1,2,3,'15112',2,-1,CHBLK,26)", t.assets);
    EXPECT_EQ(tx.text(), "OBJNAM");
    // This constructor does not derive the acronym from the text, even though OBJNAM is a known
    // one; the acronym has to be passed in.
    EXPECT_EQ(tx.acronym(), JubEncAttributeAcronym_UNKNOWN);
    EXPECT_EQ(tx.horizontalJustification(), 1);
    EXPECT_EQ(tx.verticalJustification(), 2);
    EXPECT_EQ(tx.characterSpacing(), 3);
    EXPECT_EQ(tx.characterSpecification().m_size, 12);
    // Offsets are given in units of the character size and stored multiplied by it: 2 * 12 = 24
    // and -1 * 12 = -12. The size is what follows the first three digits of '15112'.
    EXPECT_EQ(tx.xoffset(), 24);
    EXPECT_EQ(tx.yoffset(), -12);
    EXPECT_EQ(tx.colourIndex(), t.o.p->EncColourIndex("CHBLK"));
    EXPECT_EQ(tx.textGrouping(), 26);
    ASSERT_TRUE(tx.font());
    EXPECT_EQ(tx.font()->family(), "DejaVu Sans");
    // One font for the whole process, whatever resolution later callers have.
    t.assets->m_dpiImage = QImage(1, 1, QImage::Format_ARGB32);
    t.assets->m_dpiImage.setDotsPerMeterX(20000);
    // Font pointers are compared, not font values: a second font that merely looked the same would
    // fail.
    EXPECT_EQ(JubS52SymbologyTX("TX('x',1,1,2,'15110',0,0,CHBLK,26)", t.assets).font(), tx.font());

    const struct {
        const char* text;
        const char* format;
        const char* attribute;
    } formats[] = {{"TE('bn %s',OBJNAM,1,1,2,'15110',0,0,CHBLK,26)", "%s", "OBJNAM"},
                   {"TE('%4.1lf m','VERCLR',1,1,2,'15110',0,0,CHBLK,26)", "%4.1lf m", "VERCLR"},
                   {"TE('bnx%d',COMCHA,1,1,2,'15110',0,0,CHBLK,26,9)", "%d", "COMCHA"},
                   {"TE('',OBJNAM,1,1,2,'15110',0,0,CHBLK,26)", "", "OBJNAM"},
                   {"TE('b',OBJNAM,1,1,2,'15110',0,0,CHBLK,26)", "b", "OBJNAM"}};
    // 'bn %s' loses what stands before the percent sign, while the " m" after '%4.1lf' stays, and
    // 'b', having no percent sign, is kept whole. Quotes around the attribute are removed as well.
    // The row ending in 9 shows that a surplus argument is accepted.
    for (const auto& f : formats) {
        JubS52SymbologyTE te(f.text, t.assets);
        EXPECT_EQ(te.format(), f.format) << f.text;
        EXPECT_EQ(te.text(), f.attribute) << f.text;
        EXPECT_EQ(te.Type(), JubS52SymbologyCommand_TE);
    }
    // Offsets wrap into their 8 bits however large the card's number.
    EXPECT_EQ(JubS52SymbologyTX("TX(x,1,1,2,'15110',2111111111111111111,0,CHBLK,26)", t.assets).xoffset(),
              -58);

    // Each text lacks its last argument: eight where TX needs nine, nine where TE needs ten. The
    // message quotes the instruction when no acronym is passed and omits it when one is.
    const char* const shortTx = "TX(OBJNAM,1,2,3,'15112',2,-1,CHBLK)";
    const char* const shortTe = "TE('%s',OBJNAM,1,2,3,'15112',2,-1,CHBLK)";
    EXPECT_EQ(thrownText([&] { JubS52SymbologyTX(shortTx, t.assets); }),
              std::string("Invalid TX instruction") + shortTx);
    EXPECT_EQ(thrownText([&] { JubS52SymbologyTX(shortTx, t.assets, JubEncAttributeAcronym_OBJNAM); }),
              "Invalid TX instruction");
    EXPECT_EQ(thrownText([&] { JubS52SymbologyTE(shortTe, t.assets); }),
              std::string("Invalid TE instruction") + shortTe);
    EXPECT_EQ(thrownText([&] { JubS52SymbologyTE(shortTe, t.assets, JubEncAttributeAcronym_OBJNAM); }),
              "Invalid TE instruction");
    // The acronym passed in wins over the attribute named in the text, which would have been
    // OBJNAM.
    EXPECT_EQ(JubS52SymbologyTE("TE('%s',OBJNAM,1,1,2,'15110',0,0,CHBLK,26)", t.assets,
                                JubEncAttributeAcronym_VERCLR)
                  .acronym(),
              JubEncAttributeAcronym_VERCLR);
}

TEST(JubS52Symbology, TextCodes) {
    const struct {
        const char* chars;
        int style, weight, width, size;
    } specs[] = {{"'15110'", 1, 5, 1, 10}, {"'15112'", 1, 5, 1, 12}, {"'26320'", 2, 6, 1, 20},
                 {"'14x'", 1, 4, 1, 10},   {"'1'", 1, 5, 1, 10},     {"''", 0, 5, 1, 10},
                 {"'151ab'", 1, 5, 1, 0},  {"'151300'", 1, 5, 1, 44}};  // 300 kept in 8 bits
    // A specification that is too short falls back to size 10, while a size that is present but
    // not a number becomes 0. For '151300' the size 300 is stored as 300 - 256 = 44.
    for (const auto& c : specs) {
        const TextCharacterSpecification s = JubS52SymbologyTX::ReadCharacterSpecification(c.chars);
        EXPECT_EQ(s.m_style, c.style) << c.chars;
        EXPECT_EQ(s.m_weight, c.weight) << c.chars;
        EXPECT_EQ(s.m_width, c.width) << c.chars;
        EXPECT_EQ(s.m_size, c.size) << c.chars;
    }
    const std::pair<int, const char*> words[] = {{1, "Mud"},   {4, "Sand"},   {9, "Rock"},   {10, ""},
                                                 {11, "Lava"}, {14, "Coral"}, {17, "Shell"}, {18, "Boulder"},
                                                 {0, ""},      {255, ""}};
    // Codes without a word, such as 0, 10 and 255, give an empty text, so the caller can pass a
    // raw attribute value without checking its range.
    for (const auto& w : words) EXPECT_EQ(JubS52SymbologyTX::toNatureOfSeabedAbbreviated(w.first), w.second);
    const int horizontal[] = {0, 1, 2, 0, 0};  // Left, Centered, Right, Left, Left
    const int vertical[] = {2, 0, 1, 2, 2};    // Top, Bottom, Centered, Top, Top
    // The codes of the instruction are not the enum values: vertical code 1 is value 0. Codes 0, 3
    // and 4 take the defaults.
    for (int code = 0; code < 5; code++) {
        EXPECT_EQ(JubS52SymbologyTX::toJubTextJustification(code), horizontal[code]) << code;
        EXPECT_EQ(JubS52SymbologyTX::toJubTextVerticalJustification(code), vertical[code]) << code;
    }
    // Beyond a quarter turn in either direction, pi/2 is taken off towards zero: 2.0 - 1.5708 =
    // 0.4292. Angles within that range, like 1.5, come back unchanged.
    EXPECT_EQ(JubS52SymbologyTX::FoldAngle(2.0f), 0.42920366f);
    EXPECT_EQ(JubS52SymbologyTX::FoldAngle(-2.0f), -0.42920366f);
    EXPECT_EQ(JubS52SymbologyTX::FoldAngle(1.5f), 1.5f);
}

// Formats of texts shown with their values, against python's % formatting of the same values.
TEST(JubS52Symbology, TextFormatsMatchPython) {
    const struct {
        const char* format;
        int kind;  // 1 text, 2 integer, 5 number
        const char* text;
        double value;
    } cases[] = {
        {"%03.0lf deg", 5, "", 45}, {"%4.1lf", 5, "", 12.5},
        {"%4.1lf m", 4, "", 3.25},  {"%5.1lf kn", 5, "", -0.04},
        {"%+.2e", 5, "", 1234.5},   {"%G", 5, "", 1e-10},
        {"%f", 5, "", INFINITY},    {"%s", 1, "Harbour", 0},
        {"Nr %s", 1, "17", 0},      {"%8s|", 1, "ab", 0},
        {"%-6s|", 1, "ab", 0},      {"ch %s", 1, "16", 0},
        {"%d", 2, "", 45},          {"%-6d|", 2, "", -3},
        {"%05i", 3, "", 42},        {"%x", 2, "", 255},
        {"%#x", 2, "", 255},        {"%ld m", 2, "", 7},
        {"%o", 2, "", 8},           {"%%%d", 2, "", 5},
        {"%3d%%", 2, "", 99},       {"(%s)", 1, "Mud", 0},
    };
    // One line per case with tabs between format, kind and value, so no format or text in the
    // table may contain a tab or a line break.
    std::string input;
    for (const auto& c : cases) {
        const bool text = c.kind == 1;
        // Seventeen significant digits carry a double through text unchanged, so Python formats
        // exactly the value that FormatValue gets.
        input += std::string(c.format) + "\t" +
                 (text          ? "s"
                  : c.kind <= 3 ? "i"
                                : "f") +
                 "\t" + (text ? c.text : QString::number(c.value, 'g', 17).toStdString()) + "\n";
    }
    std::string out;
    const int status =
        tessix_test::runProgram({"/usr/bin/python3", "-c",
                                 "import sys\n"
                                 "for line in sys.stdin.read().splitlines():\n"
                                 "    f, k, v = line.split('\\t')\n"
                                 "    v = v if k == 's' else int(float(v)) if k == 'i' else float(v)\n"
                                 "    print(f % v)\n"},
                                input, &out);
    // Stops the test here, since without the program's output every comparison below would fail
    // and hide the real cause.
    ASSERT_EQ(status, 0) << out;
    // Split at line breaks alone, so the padding blanks that some formats produce stay part of the
    // expected text.
    const QStringList expected = QString::fromStdString(out).split('\n');
    for (size_t i = 0; i < std::size(cases); i++) {
        const auto& c = cases[i];
        EXPECT_EQ(JubS52SymbologyTE::FormatValue(c.format, c.kind, c.text, (qint32)c.value, c.value),
                  expected.value((int)i))
            << c.format;
    }
}

TEST(JubS52Symbology, TextFormatsThatDoNotFitShowTheTextAlone) {
    const struct {
        const char* format;
        int kind;
    } cases[] = {{"%s%s", 1}, {"%n", 2},  {"%s %n", 1}, {"%*d", 2}, {"%5$s", 1},  {"%d", 1},
                 {"%s", 2},   {"%f", 2},  {"%d", 5},    {"%ls", 1}, {"%100d", 2}, {"%.100f", 5},
                 {"%", 1},    {"deg", 5}, {"%Lf", 5},   {"%p", 2},  {"%c", 2},    {"%s\0%s", 1}};
    // The integer passed is 12 and the text "12.5", so the result shows that the fallback is the
    // text and not a number printed some other way. Refused are a second conversion, a star or
    // positional argument, a conversion that does not suit the kind, a three-digit width or
    // precision, and a format with no conversion at all.
    for (const auto& c : cases)
        EXPECT_EQ(JubS52SymbologyTE::FormatValue(c.format, c.kind, "12.5", 12, 12.5), "12.5") << c.format;
    // printf would end the format at the NUL.
    EXPECT_EQ(JubS52SymbologyTE::FormatValue(QString("%s") + QChar(0) + "%s", 1, "12.5", 0, 0), "12.5");
    // NaN numbers show nothing; long results are bounded.
    EXPECT_EQ(JubS52SymbologyTE::FormatValue("%4.1lf", 5, "nan", 0, NAN), "");
    // A width of 99 is still accepted, where 100 is refused above. It does not shorten a longer
    // text, so the limit on the result has to cut the 2000 characters.
    EXPECT_EQ(JubS52SymbologyTE::FormatValue("%99s", 1, QString(2000, 'x'), 0, 0).size(), 511);
}

TEST(JubS52SymbologyStore, OneObjectPerPresentationIndexAndCommand) {
    const auto store = JubS52SymbologyStore::instance();
    ASSERT_EQ(store, JubS52SymbologyStore::instance());
    // The store is shared by the whole process, so entries left by other tests have to go before
    // anything is counted or compared.
    store->Clear();
    Bare a = bare({"LS(SOLD,1,CHBLK)", "AC(DEPVS)", "AP(NONE)"}), b = bare({"LS(SOLD,1,CHBLK)"});
    // Through a const reference Get can find but not make: a missing entry throws instead of being
    // created.
    const JubS52SymbologyStore& readOnly = *store;
    EXPECT_EQ(thrownText([&] { readOnly.Get(record(3, 0), a.assets); }), "Instruction not part of the store");
    store->ClearPrerenderedAssets();  // nothing to do

    const auto first = store->Get(record(3, 0), a.assets);
    ASSERT_TRUE(first);
    EXPECT_EQ(store->Get(record(3, 0), a.assets), first);
    EXPECT_EQ(readOnly.Get(record(3, 0), a.assets), first);
    // One look-up for three calls: the store has to recognise the entry by its key, before it
    // fetches the text.
    EXPECT_EQ(a.dictionary->m_lookups, 1);
    // Another chart's dictionary, or another command on the same index, is another instruction.
    EXPECT_NE(store->Get(record(3, 0), b.assets), first);
    // The line text is accepted as an area colour instruction, because an unknown token there
    // means colour 0. That makes it possible to ask for the same index under two commands.
    EXPECT_EQ(thrownText([&] { store->Get(record(1, 0), a.assets); }), "");
    EXPECT_EQ(store->Get(record(1, 0), a.assets)->Type(), JubS52SymbologyCommand_AC);

    // Empty entries are kept and not made again.
    EXPECT_TRUE(store->Get(record(0, 1), a.assets).isNull());
    const int lookups = a.dictionary->m_lookups;
    EXPECT_TRUE(store->Get(record(0, 1), a.assets).isNull());
    // The real proof that the empty entry is stored, as a const Get throws for anything that is
    // not.
    EXPECT_TRUE(readOnly.Get(record(0, 1), a.assets).isNull());
    EXPECT_EQ(a.dictionary->m_lookups, lookups);

    // A refused instruction is not stored: the next Get tries again.
    const int before = store->count();
    EXPECT_EQ(thrownText([&] { store->Get(record(2, 2), a.assets); }), "Invalid pattern.");
    EXPECT_EQ(thrownText([&] { store->Get(record(2, 2), a.assets); }), "Invalid pattern.");
    EXPECT_EQ(store->count(), before);

    // Dropping pre-rendered assets reaches every object and skips empty entries. The themed
    // chart's dictionary holds the line's name, which reads as a complex line instruction.
    Themed t;
    // The search ends at Count() if the name is missing.
    Int32 name = 0;
    while (name < t.o.p->Dictionary()->Count() && t.o.p->Dictionary()->GetText(name) != "NAVARE51") name++;
    const auto lc = store->Get(record(4, (UInt32)name), t.assets).dynamicCast<JubS52SymbologyLC>();
    ASSERT_TRUE(lc);
    lc->PreRender(0, t.assets, {}, {}, {}, 1.0);
    EXPECT_TRUE(lc->image());
    store->ClearPrerenderedAssets();
    EXPECT_FALSE(lc->image());

    store->Clear();
    EXPECT_EQ(store->count(), 0);
    // Clear drops the store's own reference and nothing more; instructions still held by a caller
    // stay usable.
    EXPECT_EQ(first->Type(), JubS52SymbologyCommand_LS);  // still held
    // Comparing addresses is meaningful because first is still alive, so its memory cannot have
    // been given to the new object.
    EXPECT_NE(store->Get(record(3, 0), a.assets), first);
    store->Clear();
}

TEST(JubS52SymbologyStore, AGonePresentationMatchesNoNewOne) {
    const auto store = JubS52SymbologyStore::instance();
    store->Clear();
    // Held outside the block so that the instruction outlives its presentation, and its address
    // cannot be reused and make the comparison below fail by chance.
    JubS52SymbologyPtr old;
    {
        Bare a = bare({"LS(SOLD,1,CHBLK)"});
        old = store->Get(record(3, 0), a.assets);
    }
    // Whatever address the next presentation gets, the old entry is not handed to it.
    for (int i = 0; i < 8; i++) {
        Bare b = bare({"LS(DASH,2,CHBLK)"});
        EXPECT_NE(store->Get(record(3, 0), b.assets), old);
    }
    store->Clear();
}

}  // namespace
