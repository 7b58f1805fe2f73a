// The presentation of a chart: the block chain with its themes, theme selection, the tables read
// from single blocks, icons against python3-pil crops of their sheets, glyph atlases and SVG icons.
#include "chartengine/render/jub_presentation.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <filesystem>
#include <fstream>

#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/files/jub_exception.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/test_runtime.h"
#include "presentation_test_util.h"

using namespace JubLib;
using chart_test::block;
using chart_test::qbytes;
using chart_test::qpath;
using chart_test::thrownText;
using tessix_test::Bytes;

using presentation_test::argb;
using presentation_test::open;
using presentation_test::Opened;
using presentation_test::theme;
using presentation_test::themed;
using presentation_test::uuidOf;

// No SelectTheme call is made here, so each value checked is the state that opening the chart
// leaves behind. The later theme tests start from this same state: "_USA" current and the changed
// flag down.
TEST(JubPresentationChain, FirstNamedBlockFixesTheThemeAndEveryAcceptedBlockIsKept) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    // The chain opens with the texture map of "_USA"; the colour tables come later, another first.
    EXPECT_EQ(p.currentTheme(), "_USA");
    EXPECT_EQ(p.ColorTable()->Color(1), argb(theme("_USA").colours[1]));
    EXPECT_EQ(p.CurrentIconTable()->uuid(), uuidOf(theme("_USA").uuid));
    ASSERT_TRUE(p.TextDefinitionTable());
    EXPECT_EQ(p.GetTextDefinitionCount(), 4);
    // Fixing the theme while the chart opens does not count as a change. The flag goes up on a
    // SelectTheme call that moves to another theme, as RequestsMatchThemeNamesInQStringOrder
    // shows.
    EXPECT_FALSE(p.themeChanged());

    EXPECT_EQ(p.EncColourCount(), 8);
    EXPECT_EQ(p.EncColourIndex("LANDA"), 2);
    // An unknown colour name gives 0, which is also a real position in a table of 8. A caller
    // cannot tell a miss from the first colour by the index alone.
    EXPECT_EQ(p.EncColourIndex("NOTHERE"), 0);
    EXPECT_EQ(p.GetPointDefinitionCount(), 3);
    EXPECT_EQ(p.GetLineDefinitionCount(), 3);
    EXPECT_EQ(p.GetAreaDefinitionCount(), 3);
    // Background index 2 (LANDA); colour 0 is never a background.
    EXPECT_EQ(p.GetChartBackgroundColor(), argb(theme("_USA").colours[2]));
    // A null brush is accepted at this point. What is pinned is that a brush which does exist
    // carries a valid colour.
    ASSERT_TRUE(p.GetChartBackgroundBrush() == nullptr || p.GetChartBackgroundBrush()->color().isValid());
    EXPECT_EQ(p.GetDepthSoundingTextIndex(), 1);
    EXPECT_FALSE(p.hasDefaultTextIndex());
    ASSERT_TRUE(p.EncMarinerSettings());
    EXPECT_EQ(p.EncMarinerSettings()->SafetyDepth(), 12.0);
    EXPECT_EQ(p.EncMarinerSettings()->DeepContour(), 40.0);
    EXPECT_TRUE(p.EncMarinerSettings()->ShowLightDescriptions());
    EXPECT_TRUE(p.EncMarinerSettings()->TwoShades());
    EXPECT_FALSE(p.EncMarinerSettings()->ShallowPattern());
    // These are asserted, not just expected, because the lines below dereference two of the
    // dictionaries and would crash on a null one.
    ASSERT_TRUE(p.EncObjectAcronymDictionary() && p.EncAttributeAcronymDictionary() && p.SvgDictionary() &&
                p.EncObjectDescriptionDictionary() && p.EncAttributeDescriptionDictionary());
    EXPECT_EQ(p.EncObjectAcronymDictionary()->Lookup(1), "LIGHTS");
    EXPECT_EQ(p.EncAttributeAcronymDictionary()->Lookup(0), "COLOUR");
    EXPECT_FALSE(p.EncAssetLookupDictionary());
    EXPECT_TRUE(p.EncAttributeEnums());
    EXPECT_TRUE(p.GetContourIntervals());
    // The first ENC symbol block of palette 1 fills the table; later ones are ignored.
    EXPECT_EQ(p.SvgSymbolDefinitions()->Count(), (int)themed().chart.symbols.size());
    // 0xFFFFFFFF is GetIndex's answer for a name it does not hold. Cast to int it is -1, the value
    // GetSvgVectorPattern gives for "NOSUCH" in the next test.
    EXPECT_EQ(p.SvgSymbolDefinitions()->GetIndex("IGNORED1"), 0xFFFFFFFFu);
    EXPECT_EQ(p.SvgLinesDefinitions()->Count(), 4);
    EXPECT_EQ(p.SvgPatternDefinitions()->Count(), 2);

    // The loop runs past both ends of the accepted ids and over the gaps between them. 770, 775,
    // 782, 783 and 793 to 799 must all be refused, so an id let in by a widened range shows up
    // here with its number.
    for (int id = 760; id <= 805; id++) {
        const bool accepted =
            (id >= 768 && id <= 781 && id != 770 && id != 775) || (id >= 784 && id <= 792) || id == 800;
        EXPECT_EQ(p.CheckBlockId((JubBlockId)id), accepted) << id;
    }
}

// Follows the definitions of the current theme to finished pens, brushes and SVG indexes. It
// covers two kinds of miss: a colour index outside its table gives a null pointer, while a
// definition index outside its table throws.
TEST(JubPresentationChain, PensBrushesAndLookupsOfTheCurrentTheme) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    const auto& usa = theme("_USA");
    // Thickness 1 is a cosmetic pen; 2 at 0.01 is 5.12 wide, dashed 4 2 1 twice by the patterns
    // that came before the line definitions.
    EXPECT_EQ(p.GetPen(0, 1.0f)->widthF(), 0.0);
    const QPenPtr cable = p.GetPen(1, 0.01f);
    ASSERT_TRUE(cable);
    // The width is compared with a tolerance because the scale is passed as a float, and 0.01 has
    // no exact binary form.
    EXPECT_NEAR(cable->widthF(), 5.12, 1e-6);
    EXPECT_EQ(cable->color(), argb(usa.colours[4]));
    EXPECT_EQ(cable->style(), Qt::CustomDashLine);
    // Qt reads a dash pattern as pairs of dash and gap, so it needs an even number of entries.
    // Three entries are therefore laid out twice: dash 4, gap 2, dash 1, gap 4, dash 2, gap 1.
    EXPECT_EQ(cable->dashPattern(), (QList<qreal>{4, 2, 1, 4, 2, 1}));
    EXPECT_EQ(cable->capStyle(), Qt::FlatCap);
    EXPECT_EQ(cable->joinStyle(), Qt::RoundJoin);
    const QPenPtr under = p.LineDefinitions()->GetBackgroundPen(1, p.ColorTable(), 0.01f);
    ASSERT_TRUE(under);
    EXPECT_EQ(under->dashPattern(), (QList<qreal>{6, 3}));
    // Colours the table lacks give nothing rather than a read outside it.
    EXPECT_FALSE(p.GetPen(2, 1.0f));
    EXPECT_FALSE(p.AreaDefinitions()->GetBrush(2, p.ColorTable()));
    EXPECT_EQ(p.AreaDefinitions()->GetBrush(0, p.ColorTable())->color(), argb(usa.colours[2]));
    // There are 8 ENC colours, numbered 0 to 7, so 8 is the first index past the end. 0xFFFFFFFF,
    // tried on the next line, is the largest index that can be passed.
    EXPECT_FALSE(p.GetEncPen(8));
    EXPECT_FALSE(p.GetEncBrush(0xFFFFFFFFu, 255));
    EXPECT_EQ(p.GetEncPen(3)->widthF(), 0.0);
    // The second argument becomes the alpha of the brush, while red, green and blue come from ENC
    // colour 5.
    EXPECT_EQ(p.GetEncBrush(5, 0x40)->color(), QColor(0xC0, 0x45, 0xD1, 0x40));
    // The indexes tried are the counts checked in the test above, 4 texts and 3 lines, so each is
    // one past the last entry. The area table words its message differently from the other two,
    // and the texts are compared letter by letter.
    EXPECT_EQ(thrownText([&] { p.GetTextDefinition(4); }), "Index is out of bounds.");
    EXPECT_EQ(thrownText([&] { p.GetLineDefinition(3); }), "Index is out of bounds.");
    EXPECT_EQ(thrownText([&] { p.GetAreaDefinition(-1); }), "Index is out of range.");
    EXPECT_TRUE(p.GetPointDefinition(1).LinkTextAndIcon());

    // "_USA" has only a point symbol table: lines and patterns come from the ENC definitions.
    const UInt32 boycan = p.SvgSymbolDefinitions()->SvgIndex(QString("BOYCAN01"));
    // The theme has a point table, so the name leads to the SVG index of the symbol. On the next
    // line, with no line table, the result is the position in the line definitions instead. The
    // two numbers are not interchangeable.
    EXPECT_EQ(p.GetSvgVectorSymbol(QString("BOYCAN01")), (int)boycan);
    EXPECT_EQ(p.GetSvgVectorLine("LS_DASH"), (int)p.SvgLinesDefinitions()->GetIndex("LS_DASH"));
    EXPECT_EQ(p.GetSvgVectorPattern("NOSUCH"), -1);
    // GetSvgText takes the SVG index found above, not the position of the symbol in its
    // definitions.
    EXPECT_EQ(p.GetSvgText(boycan).left(4), "<svg");
}

// A request need not equal a theme name: a theme matches when the request begins or ends with its
// name. One presentation serves all the cases, so each starts from the theme the case before it
// left.
TEST(JubPresentationThemes, RequestsMatchThemeNamesInQStringOrder) {
    Opened o = open(themed().path);
    // Neighbouring rows must lead to different themes. Asking again for the current theme leaves
    // themeChanged down, so a row repeating the theme of the row above would fail the check in the
    // loop.
    struct Case {
        const char* request;
        const char* theme;
        int type;
    } cases[] = {
        // Both "Small-Icons" (prefix) and "_USA" (suffix) match: 'S' sorts before '_'.
        {"Small-Icons_Small-Text_Day_USA", "Small-Icons", 1},
        {"Large-Icons_Small-Text_Day_International", "Large-Icons_Small-Text_Day", 5},
        {"Large-Icons_Large-Text_Day_International", "Large-Icons_Large-Text_Day", 21},
        {"Large-Icons_Large-Text_Night_International", "Large-Icons_Large-Text_Night", 22},
        {"Large-Icons_Small-Text_Night_USA", "_USA", 1},
        {"Anything_Night_International", "", 1},
    };
    for (const Case& c : cases) {
        // The flag stays up until it is reset. Without this line the first change would satisfy
        // the themeChanged check of every later row.
        o.p->resetThemeChanged();
        // The call succeeds even for "Anything_Night_International", which no theme name matches:
        // such a request falls to the unnamed theme.
        EXPECT_TRUE(o.p->SelectTheme(QString(c.request), o.source)) << c.request;
        EXPECT_EQ(o.p->currentTheme(), c.theme) << c.request;
        // The type follows the theme that was chosen, not the words of the request.
        // "Large-Icons_Small-Text_Night_USA" ends up at "_USA" and gets type 1, the same as the
        // unnamed theme.
        EXPECT_EQ(o.p->themeType(), c.type) << c.request;
        EXPECT_TRUE(o.p->themeChanged()) << c.request;
        // The unnamed theme takes the first table of each kind: "Small-Icons"' colours.
        const std::string own = *c.theme ? c.theme : "Small-Icons";
        EXPECT_EQ(o.p->ColorTable()->Color(0), argb(theme(own).colours[0])) << c.request;
    }
    // The last row left the unnamed theme selected, and that theme has no entry among the names,
    // hence -1.
    EXPECT_EQ(o.p->themeNameIndex(), -1);
}

// Selects a theme, takes hold of what it has loaded and then asks for the same theme in other
// words. Equal pointers afterwards prove that nothing was read again, and the last part shows that
// a real switch does drop the caches.
TEST(JubPresentationThemes, ReselectionOnlyRenewsTheBackgroundBrush) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    ASSERT_TRUE(p.SelectTheme(QString("Large-Icons_Large-Text_Night"), o.source));
    EXPECT_EQ(p.CurrentIconTable()->uuid(), uuidOf(theme("Large-Icons_Large-Text_Night").uuid));
    EXPECT_TRUE(p.isNightTheme());
    // The flag is up from the selection above. It has to be lowered here for the check after the
    // second request to prove anything.
    p.resetThemeChanged();
    const QUuid uuid = uuidOf(theme("Large-Icons_Large-Text_Night").uuid);
    const JubQImagePtr icon = p.GetIconImage(o.source, uuid, 0);
    const QBrushPtr brush = p.GetChartBackgroundBrush();
    const JubColorTablePtr colours = p.ColorTable();
    // The assets are a single shared instance, so its counter may already have moved. Only the
    // difference from this reading has a meaning.
    const int clears = JubS52SymbologyAssets::instance()->clearCount();
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->color(), argb(theme("Large-Icons_Large-Text_Night").colours[2]));

    // The request begins with the night theme's name and also ends with "_USA". 'L' sorts before
    // '_', so the night theme wins, and it is already the current one.
    ASSERT_TRUE(p.SelectTheme(QString("Large-Icons_Large-Text_Night_USA"), o.source));
    EXPECT_FALSE(p.themeChanged());
    EXPECT_EQ(p.GetIconImage(o.source, uuid, 0), icon);
    EXPECT_EQ(p.ColorTable(), colours);
    // The brush is the exception: it is made anew on each selection, so code that keeps the old
    // pointer does not see the new brush.
    EXPECT_NE(p.GetChartBackgroundBrush(), brush);
    EXPECT_EQ(JubS52SymbologyAssets::instance()->clearCount(), clears);

    // By UUID: an unknown one changes nothing, the null UUID is the unnamed theme.
    EXPECT_FALSE(p.SelectTheme(QUuid::createUuid(), o.source));
    EXPECT_EQ(p.currentTheme(), "Large-Icons_Large-Text_Night");
    EXPECT_TRUE(p.SelectTheme(uuidOf(theme("Small-Icons").uuid), o.source));
    EXPECT_EQ(p.currentTheme(), "Small-Icons");
    // A switch to another theme clears the symbology assets. The check asks for more clears, not
    // for exactly one.
    EXPECT_GT(JubS52SymbologyAssets::instance()->clearCount(), clears);
    EXPECT_NE(p.GetIconImage(o.source, uuid, 0), icon);  // the caches went with the switch
    EXPECT_TRUE(p.SelectTheme(QUuid(), o.source));
    EXPECT_EQ(p.currentTheme(), "");
}

// Moves from a theme with tables for all three kinds of symbol to one with a point table only, to
// show that the line table of the old theme is not carried over.
TEST(JubPresentationThemes, ThemeWithoutLineAndAreaTablesLoadsItsPointTable) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    ASSERT_TRUE(p.SelectTheme(QString("Small-Icons"), o.source));
    // Kept for the comparison after the switch, which must put another set of tables in place and
    // not go on using this one.
    const JubVectorSymbolTablesPtr full = p.VectorSymbolTables();
    EXPECT_TRUE(full->GetTable(JubVectorSymbolType_Line) && full->GetTable(JubVectorSymbolType_Area));
    const int svgLine = p.GetSvgVectorLine("LS_DASH");
    // With a line table in the theme the name gives an SVG index. After the switch to "_USA" the
    // same call gives the position in the line definitions.
    EXPECT_EQ((UInt32)svgLine, p.SvgLinesDefinitions()->SvgIndex(QString("LS_DASH")));
    ASSERT_TRUE(p.SelectTheme(QString("_USA"), o.source));
    EXPECT_NE(p.VectorSymbolTables(), full);
    EXPECT_TRUE(p.VectorSymbolTables()->GetTable(JubVectorSymbolType_Point));
    EXPECT_FALSE(p.VectorSymbolTables()->GetTable(JubVectorSymbolType_Line));
    EXPECT_EQ(p.GetSvgVectorLine("LS_DASH"), (int)p.SvgLinesDefinitions()->GetIndex("LS_DASH"));
    // This overload takes a position in the symbol definitions, not a name, which is why GetIndex
    // is asked first.
    EXPECT_GT(p.GetSvgVectorSymbol((int)p.SvgSymbolDefinitions()->GetIndex("BOYCAN01")), 0u);
}

// The ENC symbols of the theme's palette: night and dusk themes read the chart's symbol blocks of
// their palettes (same names, same indexes), day themes the day ones; a chart without symbols of a
// palette keeps its day symbols.
TEST(JubPresentationThemes, NightAndDuskThemesTakeTheirPaletteSymbols) {
    tessix_test::TempDir dir;
    const std::string path = dir.file("enc_tiles.jub");
    ASSERT_TRUE(tessix_test::encTileChart(presentation_test::kFixtures).writer.write(path));
    Opened o = open(path);
    JubPresentation& p = *o.p;
    // The index is taken once and used after each switch, so it has to stay the same in every
    // palette. It is asserted to be non-negative because the lambda below casts it to unsigned.
    const int index = p.GetSvgVectorSymbol(QString("ISODGR01"));
    ASSERT_GE(index, 0);
    // Draws the symbol again on each call, under whatever theme is current by then, and reads its
    // middle pixel without alpha. A failed drawing gives 0, which does not match the day colour
    // 0xE040E0.
    auto centre = [&] {
        const JubQImagePtr image = p.GetIconImageFromSvg((unsigned)index, 1.0f, true, true);
        return image ? image->pixel(image->width() / 2, image->height() / 2) & 0xFFFFFF : 0u;
    };
    // The day document's magenta is nearest to CHMGD; the other palettes hold that token's colour.
    const auto chmgd = [](tessix_test::S52Palette palette) {
        // Alpha is masked off here as well, so that both sides of the comparison are plain red,
        // green and blue.
        return tessix_test::s52Colour("CHMGD", palette) & 0xFFFFFF;
    };
    EXPECT_EQ(p.colourPalette(), EncColorPalette_Day);
    EXPECT_EQ(centre(), 0xE040E0u);
    // The order matters: day comes after dusk to show that the symbols of a palette do not linger,
    // and night comes last because the check after the loop expects a night theme.
    const struct {
        const char* theme;
        EncColorPaletteId palette;
        QRgb colour;
    } cases[] = {
        {"Small-Icons_Small-Text_Night_USA", EncColorPalette_Night, chmgd(tessix_test::S52Palette::Night)},
        {"Large-Icons_Large-Text_Dusk", EncColorPalette_Dusk, chmgd(tessix_test::S52Palette::Dusk)},
        {"Large-Icons_Small-Text_Day_International", EncColorPalette_Day, 0xE040E0},
        {"Large-Icons_Small-Text_Night_USA", EncColorPalette_Night, chmgd(tessix_test::S52Palette::Night)},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(p.SelectTheme(QString(k.theme), o.source)) << k.theme;
        EXPECT_EQ(p.colourPalette(), k.palette) << k.theme;
        EXPECT_EQ(p.GetSvgVectorSymbol(QString("ISODGR01")), index) << k.theme;
        EXPECT_EQ(centre(), k.colour) << k.theme;
    }
    EXPECT_TRUE(p.isNightTheme());

    // The themed sample has symbol blocks of palettes 1 and 2 only: its night theme draws the day
    // ones.
    Opened themes = open(themed().path);
    ASSERT_TRUE(themes.p->SelectTheme(QString("Large-Icons_Large-Text_Night"), themes.source));
    // The palette reported is that of the symbols in use, not the one the theme's name calls for,
    // so a night theme can report day here.
    EXPECT_EQ(themes.p->colourPalette(), EncColorPalette_Day);
    EXPECT_GE(themes.p->GetSvgVectorSymbol(QString("BOYCAN01")), 0);
}

// Damages a block that only one theme needs, then switches to that theme. SelectTheme must throw
// and leave the old theme whole, with no mix of new colours and old texts.
TEST(JubPresentationThemes, AFailedReadLeavesTheWholePreviousTheme) {
    tessix_test::TempDir dir;
    const std::string path = dir.file("broken.jub");
    // The themed sample is shared with other tests, so a copy is damaged and the sample itself
    // stays as it is.
    std::filesystem::copy_file(themed().path, path);
    // The night theme's text definitions get a definition size of 0 (after the 16-byte block
    // header, HeaderSize and ThemeNameIndex); only a switch to that theme reads them.
    const int handle = themed().chart.textDefinitionBlocks[4];
    {
        // The stream lives in a block of its own so that it is flushed and closed before the chart
        // is opened below.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(themed().chart.writer.offsetOf(handle) + 16 + 8);
        // The length is given explicitly because these are zero bytes, and writing them as a C
        // string would stop before the first one.
        f.write("\0\0\0\0", 4);
    }
    Opened o = open(path);
    JubPresentation& p = *o.p;
    // Equal pointers after the failed switch show that the old tables were never replaced, which
    // is stronger than finding equal contents.
    const JubColorTablePtr colours = p.ColorTable();
    const JubTextDefinitionTablePtr texts = p.TextDefinitionTable();
    EXPECT_EQ(thrownText([&] { p.SelectTheme(QString("Large-Icons_Large-Text_Night"), o.source); }),
              "Error reading Text Definition Block Header.");
    EXPECT_EQ(p.currentTheme(), "_USA");
    // 0 is the type the presentation had before any selection. The night theme would have given
    // 22.
    EXPECT_EQ(p.themeType(), 0);
    EXPECT_FALSE(p.themeChanged());
    EXPECT_EQ(p.ColorTable(), colours);
    EXPECT_EQ(p.TextDefinitionTable(), texts);
    // The failure does not spoil the presentation: a theme whose blocks are intact can still be
    // selected afterwards.
    EXPECT_TRUE(p.SelectTheme(QString("Small-Icons"), o.source));
}

TEST(JubPresentationTables, ColourTableBytes) {
    // The payload is a 4-byte name index, then 4 bytes a colour in the order blue, green, red,
    // alpha. With 13 bytes, the 9 after the index hold two whole colours.
    const JubColorTable t(block(JubBlockId_ColorTable, {7, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4, 9}));
    EXPECT_EQ(t.NameIndex(), 7);
    EXPECT_EQ(t.Count(), 2);  // one trailing byte ignored
    EXPECT_EQ(t.Color(0), QColor(0x30, 0x20, 0x10, 0x40));
    // Index 2 is one past the end and gives an invalid QColor, not an exception, so callers have
    // to test isValid.
    EXPECT_FALSE(t.Color(2).isValid());
    // Three bytes cannot hold even the name index, so the constructor throws. An incomplete colour
    // at the end, as above, is simply left out.
    EXPECT_EQ(thrownText([] {
                  JubColorTable(block(JubBlockId_ColorTable, {1, 2, 3}));
              }),
              "Error reading Color Table.");
    EXPECT_EQ(thrownText([] {
                  JubColorTable(block(JubBlockId_TextureMap, {1, 2, 3, 4}));
              }),
              "Not a color table block");
}

// Each block states the size of its own records, which lets a reader meet records shorter than it
// expects. The test covers short records, stray bytes, sizes that cannot be used and indexes
// outside the table.
TEST(JubPresentationTables, DefinitionBlocksAndTheirSizes) {
    using tessix_test::areaDefinition;
    using tessix_test::definitionBlock;
    // 25 bytes after the header at 12 each: two areas, the last byte ignored.
    std::vector<uint8_t> areas = definitionBlock({areaDefinition(1, 2, 3), areaDefinition(4, 5, 6)}, 12);
    areas.push_back(0xEE);
    const JubAreaDefinition a(block(JubBlockId_AreaDefinitions, areas));
    EXPECT_EQ(a.Count(), 2);
    // The display name is the third 4-byte value of a record, so with 12-byte records it is read
    // from bytes 8 to 11. In the 8-byte records below it is not stored at all.
    EXPECT_EQ(a.at(1).DisplayNameIndex, 6);
    // A stored size of 8 leaves the display name at its default.
    EXPECT_EQ(
        JubAreaDefinition(block(JubBlockId_AreaDefinitions, definitionBlock({areaDefinition(1, 2, 3)}, 8)))
            .at(0)
            .DisplayNameIndex,
        -1);
    // The line table reads records one after another: a partial last one fails.
    std::vector<uint8_t> lines =
        definitionBlock({tessix_test::lineDefinition(0, 1, 2, -1, 0, 0xFFFF, 0, 0xFFFF, 0, -1, 0, 0)}, 40);
    // One byte after a whole 40-byte record is enough to fail here, while the area table above
    // ignored the same kind of remainder.
    lines.push_back(0);
    EXPECT_EQ(thrownText([&] { JubLineDefinition(block(JubBlockId_LineDefinitions, lines)); }),
              "Error reading Line Definition.");

    // A record size of zero or less would give a reader no way to move forward, so all three
    // tables refuse it. The expected texts must match the thrown ones exactly, spelling included.
    struct Bad {
        JubBlockId id;
        int32_t size;
        const char* text;
    } bad[] = {
        {JubBlockId_AreaDefinitions, 0, "Error reading Area Definition Block Header."},
        {JubBlockId_LineDefinitions, -4, "Error reading Line Defintion Block Header."},
        {JubBlockId_PointDefinitions, 0, "Error reading Point Definition Block Header."},
    };
    for (const Bad& b : bad) {
        // The 40 bytes of filler leave plenty of data after the header, so the failure can only
        // come from the record size.
        const JubBlockPtr blk = block(b.id, Bytes().i32(8).i32(b.size).fill(40, 1));
        const std::string text = thrownText([&] {
            // The braces are needed: with parentheses the statement would declare a new variable
            // called blk instead of building a table from the block.
            if (b.id == JubBlockId_AreaDefinitions) JubAreaDefinition{blk};
            if (b.id == JubBlockId_LineDefinitions) JubLineDefinition{blk};
            if (b.id == JubBlockId_PointDefinitions) JubPointDefinition{blk};
        });
        EXPECT_EQ(text, b.text) << b.id;
    }
    const JubPointDefinition points(block(
        JubBlockId_PointDefinitions, definitionBlock({tessix_test::pointDefinition(0, 1, 0, -1, -1)}, 20)));
    // The points hold one record and the areas two. For -1 both are asked for -1; for 1 the points
    // are asked for 1 and the areas for 1 + 1 = 2, each one past its end.
    for (int i : {-1, 1}) {
        EXPECT_EQ(thrownText([&] { points.at(i); }), "Index is out of bounds.");
        EXPECT_EQ(thrownText([&] { a.at(i + (i > 0)); }), "Index is out of range.");
        // HasIcon answers false for an index outside the table, where at throws, so it can be
        // called without checking the range first.
        EXPECT_FALSE(points.HasIcon(i));
    }
    EXPECT_TRUE(points.HasIcon(0));
}

TEST(JubPresentationTables, DashPatterns) {
    using tessix_test::linePatternsPayload;
    JubDashLinePatternDefinition set(
        block(JubBlockId_LinePatterns, linePatternsPayload({{4, 2, 1}, {5, 5}})));
    EXPECT_EQ(set.Count(), 2);
    QPen pen(Qt::black);
    // There are two patterns, so index 2 is past the end. The pen is left as it was, a solid line,
    // and nothing is thrown.
    set.SetPatternToPen(2, pen);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    set.SetPatternToPen(1, pen);
    EXPECT_EQ(pen.dashPattern(), (QList<qreal>{5, 5}));
    // The patterns can be counted and applied to a pen but not fetched: at throws even for a valid
    // index.
    EXPECT_THROW(set.at(0), JubNotImplementedException);

    std::vector<uint8_t> second = linePatternsPayload({{1, 1}, {2, 2}});
    // The first record takes 16 bytes: 8 of header and two 4-byte floats. The second record starts
    // there, and its type is its second byte.
    second[16 + 1] = 0;  // second record's type
    // The first byte is 0 where the other records have 8. Such a record would not move the reader
    // forward, so it has to be refused.
    std::vector<uint8_t> stuck = Bytes().u8(0).u8(1).u8(0).u8(0).i32(0);
    // 8 bytes follow the header although it asks for 6, so this record is refused for its length
    // value and not for missing data. The next one asks for 8 and holds 4.
    std::vector<uint8_t> odd = Bytes().u8(8).u8(1).u8(0).u8(0).i32(6).fill(8, 0);
    std::vector<uint8_t> cut = Bytes().u8(8).u8(1).u8(0).u8(0).i32(8).f32(1);
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {second, "Unknown pattern."},
        {stuck, "Error reading Line Pattern Header."},
        {odd, "Invalid dash pattern. Needs to be even!"},
        {cut, "Error reading Line Pattern Definition."},
        {{1, 1, 0}, "Error reading Line Pattern Header."},
    };
    for (const auto& [payload, text] : cases)
        EXPECT_EQ(thrownText([&] { JubDashLinePatternDefinition(block(JubBlockId_LinePatterns, payload)); }),
                  text);
}

TEST(JubPresentationTables, EncSvgDefinitions) {
    using tessix_test::encSvgPayload;
    using tessix_test::svgSymbol;
    // Names 0 and 2 are both "A", so a lookup by name index and one by text can lead to different
    // records.
    const JubDictionaryPtr names = chart_test::dictionary({"A", "B", "A", "C"});
    // The vertical pivot is fixed at -9 so that every record has a negative value on which
    // rounding can be checked.
    auto rec = [](uint32_t name, uint32_t svg, float scale, int16_t pivot) {
        return svgSymbol(name, svg, 0, scale, pivot, -9, 0, 0, 0, 0, 0, 0);
    };
    JubEncSvgDefinition d;
    // Palette 255 is read into a fresh definition; the same name index twice keeps the first, the
    // same name text maps to the later index.
    d.Add(block(JubBlockId_EncSvgSymbols,
                encSvgPayload(255, {rec(0, 10, 1.5f, 100), rec(0, 11, 1, 1), rec(2, 12, 1, 1)})),
          JubBlockId_EncSvgSymbols, JubFileSourcePtr(), 255, names);
    // Three records went in, but two carry name index 0 and the second of them is dropped.
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.SvgIndex(0u), 10u);
    // The result is the name index 2, not the record's position in the block. The later of the two
    // "A" entries wins for text lookups.
    EXPECT_EQ(d.GetIndex("A"), 2u);
    // Pivots are multiplied by the record's scale and then by the caller's: 100 x 1.5 x 0.5 = 75.
    // The fraction is cut towards zero, as the next line shows with -2.7 becoming -2.
    EXPECT_EQ(d.PivotX(0u, 0.5f), 75);
    EXPECT_EQ(d.PivotY(0u, 0.2f), -2);  // -9 x 1.5 x 0.2 = -2.7
    EXPECT_EQ(d.toString(), "JubEncSvgDefinition:=> size=2");
    EXPECT_EQ(thrownText([&] { d.PivotX(7u); }), "Name index not found!");
    EXPECT_EQ(thrownText([&] { d.PivotX(QString("Z")); }), "Name not found!");
    EXPECT_EQ(thrownText([&] { d.GetSymbolStruct(7u); }), "Invalid index!");
    // Another palette empties the records but keeps the names: they give the empty record.
    d.Add(block(JubBlockId_EncSvgSymbols, encSvgPayload(1, {rec(3, 13, 1, 1)})), JubBlockId_EncSvgSymbols,
          JubFileSourcePtr(), 2, names);
    // The block belongs to palette 1 while palette 2 was asked for, so its record is not read. The
    // definition still takes on the palette that was asked for.
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.ColourPalette(), 2);
    // "A" is still a known name, so there is no exception here, unlike "Z" above. The caller gets
    // the defaults: no SVG index and a scale of 1.
    EXPECT_EQ(d.SvgIndex(QString("A")), 0xFFFFFFFFu);
    EXPECT_EQ(d.ScaleFactor(QString("A")), 1.0f);

    // A header of 12 skips 4 bytes; one of 4 leaves the palette at 255; negative ones fail.
    JubEncSvgDefinition longer, shorter;
    longer.Add(block(JubBlockId_EncSvgLines,
                     Bytes().i32(12).u8(255).u8(0).u16(0).u32(0xEEEEEEEE).raw(rec(1, 5, 1, 1))),
               JubBlockId_EncSvgLines, JubFileSourcePtr(), 255, names);
    EXPECT_EQ(longer.SvgIndex(1u), 5u);
    shorter.Add(block(JubBlockId_EncSvgLines, Bytes().i32(4).raw(rec(1, 6, 1, 1))), JubBlockId_EncSvgLines,
                JubFileSourcePtr(), 255, names);
    EXPECT_EQ(shorter.SvgIndex(1u), 6u);
    const std::pair<std::vector<uint8_t>, const char*> bad[] = {
        {Bytes().i32(-8).u32(0), "Error reading ENC SVG symbol table"},
        {{8, 0}, "Error reading ENC SVG symbol table"},
        {Bytes().i32(8).u8(255).u8(0).u16(0).fill(31, 0), "Error reading ENC SVG symbol information"},
    };
    for (const auto& [payload, text] : bad) {
        // Each case gets a new definition, so nothing read by one case can influence the next.
        JubEncSvgDefinition e;
        EXPECT_EQ(thrownText([&] {
                      e.Add(block(JubBlockId_EncSvgPatterns, payload), JubBlockId_EncSvgPatterns,
                            JubFileSourcePtr(), 255, names);
                  }),
                  text);
    }
    // Add is told which kind of block to expect and compares the block with it, so a block of
    // lines cannot slip into the table of symbols.
    EXPECT_EQ(thrownText([&] {
                  d.Add(block(JubBlockId_EncSvgLines, encSvgPayload(2, {})), JubBlockId_EncSvgSymbols,
                        JubFileSourcePtr(), 2, names);
              }),
              "This block is not the block you are looking for...");
}

TEST(JubPresentationTables, MarinerSettingsAndVectorOptions) {
    const std::vector<uint8_t> full = tessix_test::marinerSettings(5, 12, 3, 10, 40, 1, 2, 9);
    // Builds a record whose stated size and real length can differ: size goes into the first two
    // bytes, low byte first, and keep is how many bytes are there. Extra bytes are 0xEE, easy to
    // recognise if they are read as a value.
    auto withSize = [&](uint16_t size, size_t keep) {
        std::vector<uint8_t> v(full.begin(), full.begin() + std::min(keep, full.size()));
        while (v.size() < keep) v.push_back(0xEE);
        v[0] = (uint8_t)size;
        v[1] = (uint8_t)(size >> 8);
        return v;
    };
    const JubEncMarinerSettings twelve(block(JubBlockId_EncMarinerSettings, withSize(12, 12)));
    EXPECT_EQ(twelve.Flags(), 5u);
    EXPECT_EQ(twelve.SafetyDepth(), 12.0);
    // The contour lies beyond the 12 stored bytes and reads as 0. That is not the 2.0 a
    // default-constructed object has, so a short record is not filled up from the defaults.
    EXPECT_EQ(twelve.ShallowContour(), 0.0);
    EXPECT_EQ(twelve.LightsNominalRange(), 0.0);
    const JubEncMarinerSettings forty(block(JubBlockId_EncMarinerSettings, withSize(40, 40)));
    EXPECT_EQ(forty.DeepContour(), 40.0);
    EXPECT_EQ(forty.LightsNominalRange(), 9.0);
    EXPECT_TRUE(forty.ShowIsolatedDangerSymbol() && forty.ShallowPattern() && !forty.TwoShades());
    // The first claims 36 bytes and holds 20. Sizes 0 and 1 are smaller than the two-byte size
    // field itself, and the last has only half of that field.
    for (const auto& v : {withSize(36, 20), withSize(0, 36), withSize(1, 36), std::vector<uint8_t>{36}})
        EXPECT_EQ(thrownText([&] { JubEncMarinerSettings(block(JubBlockId_EncMarinerSettings, v)); }),
                  "Error reading ENC Mariner setting");
    EXPECT_EQ(thrownText([&] { JubEncMarinerSettings(block(JubBlockId_VectorOptions, full)); }),
              "Block is not ENC mariner settings");
    const JubEncMarinerSettings defaults;
    EXPECT_EQ(defaults.SafetyContour(), 30.0);
    EXPECT_EQ(defaults.ShallowContour(), 2.0);

    // Options stored in 8 bytes: background and radius; the rest keep their defaults.
    const JubVectorOptions eight(
        block(JubBlockId_VectorOptions, Bytes().i32(8).i32(8).i32(3).i32(7).u32(99)));
    // The stored size of 8 covers the 3 and the 7. The 99 after them is present in the block but
    // outside the stated size, so it must not turn up as the query theme name.
    EXPECT_EQ(eight.BackgroundColorIndex(), 3);
    EXPECT_EQ(eight.SoundingRadius(), 7);
    EXPECT_EQ(eight.QueryThemeNameIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(eight.SoundingTextIndex(), -1);
    EXPECT_EQ(eight.DefaultTextIndex(), -1);
    EXPECT_EQ(thrownText([] {
                  JubVectorOptions(block(JubBlockId_VectorOptions, {8, 0, 0}));
              }),
              "Error reading Vector Options Block Header.");
    EXPECT_EQ(
        thrownText([] { JubVectorOptions(block(JubBlockId_VectorOptions, Bytes().i32(8).i32(20).i32(1))); }),
        "Error reading Vector Options.");
    EXPECT_EQ(thrownText([] { JubVectorOptions(block(JubBlockId_ColorTable, Bytes().i32(8).i32(0))); }),
              "Not a vector options block");
}
