// Icons cut out of their sheets (against python3-pil's crops), the icon caches, glyph atlases and
// sounding textures laid out from DejaVu Sans metrics, and ENC SVG symbols rendered as icons.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>

#include "chartengine/files/jub_exception.h"
#include "fixtures/test_util.h"
#include "presentation_test_util.h"

using namespace JubLib;
using chart_test::block;
using chart_test::thrownText;
using presentation_test::open;
using presentation_test::Opened;
using presentation_test::theme;
using presentation_test::themed;
using presentation_test::uuidOf;
using tessix_test::Bytes;

namespace {

// Opens a themed chart and checks the images JubPresentation hands out: icons cut from texture
// sheets, glyph atlases, sounding textures with a full-size and a subscript row, and SVG symbols
// at several scales. Icon pixels are compared by a Python program, while atlas layouts are
// recomputed here from the same font metrics the engine is given, so no pixel sizes of a font are
// written down. Caching is observed through the shared pointers: equal pointers mean the kept
// image came back, different ones that it was made anew. Each test on the chart opens a
// presentation of its own for that reason.
const char* const kPython = "/usr/bin/python3";

// Exit status of python comparing each icon PNG with its crop of the sheet, pixel for pixel.
int compareWithPil(const std::string& dir, const std::vector<tessix_test::IconCell>& icons) {
    // The program reaches the shell inside single quotes, so its own strings may use double quotes
    // only.
    std::string cmd = std::string(kPython) +
                      " -c '\n"
                      "import sys\n"
                      "from PIL import Image\n"
                      "d = sys.argv[1]\n"
                      "sheet = Image.open(d + \"/sheet.png\").convert(\"RGBA\")\n"
                      "bad = 0\n"
                      "for k, spec in enumerate(sys.argv[2:]):\n"
                      "    x, y, w, h = (int(v) for v in spec.split(\",\"))\n"
                      "    if w <= 0 or h <= 0: continue\n"
                      "    ours = Image.open(\"%s/icon%d.png\" % (d, k)).convert(\"RGBA\")\n"
                      "    crop = sheet.crop((x, y, x + w, y + h))\n"
                      "    if ours.size != crop.size or ours.tobytes() != crop.tobytes():\n"
                      "        print(\"icon\", k, \"differs\"); bad += 1\n"
                      "sys.exit(1 if bad else 0)\n' " +
                      dir;
    // Empty icons are passed as well, because the script numbers its arguments to find iconK.png;
    // it skips those without width or height itself.
    for (const auto& c : icons)
        cmd += " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.width) + "," +
               std::to_string(c.height);
    // Zero only if the interpreter ran and no icon differed.
    return std::system(cmd.c_str());
}

}  // namespace

TEST(JubPresentationIcons, IconsEqualPilCropsOfTheSheet) {
    if (!themed().chart.sheetsDrawn) GTEST_SKIP() << "python3-pil did not draw the sheets";
    Opened o = open(themed().path);
    tessix_test::TempDir dir;
    for (const char* name : {"_USA", "Large-Icons_Large-Text_Night"}) {
        const auto& t = theme(name);
        // Both themes use the same file names in one directory, so each has to be compared before
        // the next one overwrites them.
        ASSERT_TRUE(tessix_test::writeBytes(dir.file("sheet.png"), t.sheet));
        const QUuid uuid = uuidOf(t.uuid);
        for (size_t k = 0; k < t.icons.size(); k++) {
            const JubQImagePtr icon = o.p->GetIconImage(o.source, uuid, (int)k);
            // An icon without width has no image at all, not an empty one, and so no file; the
            // script does not look for it.
            if (t.icons[k].width == 0) {
                EXPECT_FALSE(icon) << k;
                continue;
            }
            ASSERT_TRUE(icon) << k;
            // Brought to plain ARGB first, whatever format the icon is kept in, so that the PNG
            // holds alpha the script can compare as RGBA.
            ASSERT_TRUE(
                icon->convertToFormat(QImage::Format_ARGB32)
                    .save(QString::fromStdString(dir.file("icon" + std::to_string(k) + ".png")), "PNG"));
        }
        EXPECT_EQ(compareWithPil(dir.path(), t.icons), 0) << name;
    }
}

TEST(JubPresentationIcons, TablesAndCaches) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    const auto& usa = theme("_USA");
    const QUuid uuid = uuidOf(usa.uuid);
    // Every named theme's table and the null UUID of the unnamed theme.
    const QSet<QUuid> all = p.GetAllIconTableUuids(o.source);
    EXPECT_EQ(all.size(), 6);
    EXPECT_TRUE(all.contains(QUuid()) && all.contains(uuid));
    // The unnamed theme has the first texture map of the chain: "_USA"'s.
    EXPECT_EQ(p.GetIconCount(o.source, QUuid()), (int)usa.icons.size());
    // The null UUID is only a key for the look-up; the table found keeps its own UUID.
    EXPECT_EQ(p.GetIconTable(o.source, QUuid())->uuid(), uuid);
    // An unknown UUID gives -1, which tells a missing table from one without icons.
    EXPECT_EQ(p.GetIconCount(o.source, QUuid::createUuid()), -1);
    EXPECT_FALSE(p.GetIconTextureMap(o.source, QUuid::createUuid()));
    const TextureInfoStruct first = p.GetIcon(o.source, uuid, 4);
    EXPECT_EQ(first.Width, usa.icons[4].width);
    EXPECT_EQ(first.DeltaY, usa.icons[4].deltaY);
    // One before the first and one past the last index: both give a zeroed record and do not
    // throw.
    for (int k : {-1, (int)usa.icons.size()}) {
        const TextureInfoStruct none = p.GetIcon(o.source, uuid, k);
        EXPECT_TRUE(none.Width == 0 && none.Height == 0 && none.OriginX == 0 && none.DeltaX == 0) << k;
    }
    // Compares pointers, so the second call must return the kept image and not an equal copy.
    EXPECT_EQ(p.GetIconImage(o.source, uuid, 0), p.GetIconImage(o.source, uuid, 0));
    // The sheet stays until every icon (the empty one too) was asked for, then it is read again.
    const JubQImagePtr sheet = p.GetIconTextureMap(o.source, uuid);
    // Icon 0 was asked for above, so after this loop only the last icon is outstanding and the
    // sheet must still be the same.
    for (int k = 1; k < (int)usa.icons.size() - 1; k++) p.GetIconImage(o.source, uuid, k);
    EXPECT_EQ(p.GetIconTextureMap(o.source, uuid), sheet);
    // The last outstanding icon, after which the presentation lets go of the sheet.
    p.GetIconImage(o.source, uuid, (int)usa.icons.size() - 1);
    // The local pointer still holds the old sheet, so the one read anew cannot turn up at the same
    // address and pass for it.
    EXPECT_NE(p.GetIconTextureMap(o.source, uuid), sheet);
    // The current theme's icons, uncached.
    ASSERT_TRUE(p.GetIconImage(1));
    // Both results live until the comparison is done, so different pointers do mean two images.
    EXPECT_NE(p.GetIconImage(1), p.GetIconImage(1));
    EXPECT_FALSE(p.GetIconImage(6));
    EXPECT_FALSE(p.GetIconImage(99));

    // Index -1 stands for no theme and gives the null UUID; any other index that is not found
    // throws.
    EXPECT_EQ(p.getIconTableUuidByThemeNameIndex(o.source, -1), QUuid());
    EXPECT_EQ(thrownText([&] { p.getIconTableUuidByThemeNameIndex(o.source, 99999); }),
              "Theme index 99999 not found");
    // The vector options name "Small-Icons" as the query theme.
    EXPECT_EQ(p.GetQueryIconTableUuid(o.source), uuidOf(theme("Small-Icons").uuid));
    EXPECT_TRUE(p.GetQueryIconTextureMap(o.source));
}

TEST(JubPresentationIcons, TextureMapBlocksOfBadSizes) {
    using tessix_test::IconCell;
    using tessix_test::textureMapPayload;
    // The second icon begins left of the sheet and reaches past its right and bottom edges, for
    // the clipping below.
    const std::vector<IconCell> two = {{0, 0, 4, 4, 0, 0}, {-3, 2, 9, 9, 0, 0}};
    std::vector<uint8_t> counted = textureMapPayload(1, two, {});
    const std::pair<std::vector<uint8_t>, const char*> bad[] = {
        {{1, 0, 0, 0, 2, 0}, "Error reading Texture Map Header."},
        {Bytes().u32(1).i32(-1), "Error reading Texture Map Header."},
        {Bytes().u32(1).i32(3).raw(std::vector<uint8_t>(counted.begin() + 8, counted.end())),
         "Error reading Texture Map Header."},
        {Bytes().u32(1).i32(0x7FFFFFFF), "Error reading Texture Map Header."},
    };
    // Six bytes are too few for the two header values. The other payloads claim -1 icons, three
    // with entries for two, and a count whose size in bytes overflows 32 bits.
    for (const auto& [payload, text] : bad)
        EXPECT_EQ(thrownText([&] { JubIconTable(block(JubBlockId_TextureMap, payload)); }), text);
    EXPECT_EQ(thrownText([] {
                  JubIconTable(block(JubBlockId_ColorTable, {0, 0, 0, 0, 0, 0, 0, 0}));
              }),
              "Not a texture map table block");
    // No UUID stored: a fresh one; an undecodable sheet is an empty image.
    const JubIconTable t(block(JubBlockId_TextureMap, counted));
    // The payload was built without a UUID, so the table reports that it made one up.
    EXPECT_TRUE(t.uuidWasGenerated());
    EXPECT_FALSE(t.uuid().isNull());
    EXPECT_TRUE(JubIconTable::GetIconTextureMap(block(JubBlockId_TextureMap, counted))->isNull());
    // Icons are clipped to the sheet; one wholly outside gives none.
    const JubQImagePtr sheet(new QImage(6, 6, QImage::Format_ARGB32));
    // A new QImage has undefined pixels until it is filled.
    sheet->fill(Qt::red);
    // Across, -3 to 6 is cut to 0 to 6, and down, 2 to 11 is cut to 2 to 6, which leaves 6 x 4.
    EXPECT_EQ(getIconImage(sheet, t.Icon(1))->size(), QSize(6, 4));
    TextureInfoStruct outside;
    // The sheet is 6 pixels wide, so a start at 7 shares no column with it.
    outside.OriginX = 7;
    outside.Width = outside.Height = 3;
    EXPECT_FALSE(getIconImage(sheet, outside));
    EXPECT_FALSE(getIconImage(JubQImagePtr(), t.Icon(0)));
}

TEST(JubPresentationGlyphs, AtlasLaidOutFromTheFontMetrics) {
    // Qt needs a GUI application object before fonts can be measured.
    chart_test::guiApp();
    EXPECT_EQ(JubDynamicTextureMap::charactersPerRow("0123456789"), 5);
    EXPECT_EQ(JubDynamicTextureMap::charactersPerRow("0"), 1);
    // Powers of two stay as they are, and 0 gives 1, so that a texture has at least one pixel.
    for (auto [v, p] : {std::pair{0, 1}, {1, 1}, {5, 8}, {64, 64}, {88, 128}})
        EXPECT_EQ(JubDynamicTextureMap::next2power(v), p) << v;

    const QFont font("DejaVu Sans", 14);
    const QFontMetrics m(font);
    const QString digits = "0123456789";
    for (bool outlined : {false, true}) {
        // A null outline pen means that the glyphs are drawn without an outline.
        const QPenPtr pen(new QPen(Qt::black)), outline(outlined ? new QPen(Qt::white, 1) : nullptr);
        const JubDynamicTextureMap map(digits, font, m, pen, outline);
        const int spacing = outlined ? 4 : 2;
        // With an outline the first glyph moves right by one pixel to leave room for the stroke.
        int x = outlined ? 1 : 0, width = 0;
        // Spacing goes between glyphs only: ten digits have nine gaps.
        for (int i = 0; i < digits.size(); i++)
            width += m.boundingRect(digits[i]).width() + (i ? spacing : 0);
        // The width sums up all ten digits and the height is that of one line, so the whole atlas
        // is a single row.
        EXPECT_EQ(map.GetImage()->width(), JubDynamicTextureMap::next2power(width));
        EXPECT_EQ(map.GetImage()->height(),
                  JubDynamicTextureMap::next2power(m.height() + (outlined ? 2 : 0)));
        const QImage image = map.GetImage()->convertToFormat(QImage::Format_ARGB32);
        for (const QChar c : digits) {
            const int w = m.boundingRect(c).width();
            const JubSoundingsTextureInfo info = map.GetTextureInfo(QString(c));
            // The entry starts one pixel left of the glyph to take in the outline, so the first
            // one starts at 0 in both rounds.
            EXPECT_EQ(info.OriginX, x - (outlined ? 1 : 0)) << c.toLatin1();
            EXPECT_EQ(info.OriginY, 1);
            // One pixel wider than CharacterWidth when outlined. A glyph 8 wide then has an entry
            // over columns 0 to 10, and the next entry starts at 12.
            EXPECT_EQ(info.Width, w + (outlined ? 3 : 0));
            EXPECT_EQ(info.Height, m.ascent() + (outlined ? 2 : 0));
            EXPECT_EQ(info.CharacterWidth, w + (outlined ? 2 : 0));
            // Each glyph left ink inside its own entry.
            EXPECT_FALSE(chart_test::inkBox(image.copy(info.OriginX, 0, info.Width, image.height())).isNull())
                << c.toLatin1();
            // Has to step exactly as the atlas does, or each later origin would be compared with
            // the wrong column.
            x += w + spacing;
        }
    }
    // No characters make a width of 0, which is rounded up to 1.
    const JubDynamicTextureMap empty("", font, m, QPenPtr(new QPen), QPenPtr());
    EXPECT_EQ(empty.GetImage()->width(), 1);
    EXPECT_FALSE(empty.HasTextureInfo("0"));
    // Without a font the atlas is a small transparent image, yet its characters still have
    // entries, so look-ups work.
    const JubDynamicTextureMap blank("42");
    EXPECT_EQ(blank.GetImage()->size(), QSize(2, 2));
    EXPECT_EQ(blank.GetTextureInfo("4").Width, 1);
    EXPECT_EQ(qAlpha(blank.GetImage()->pixel(1, 1)), 0);
}

TEST(JubPresentationGlyphs, DigitsAndSoundingTexturesOfAChart) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    // Text definition 1 is font entry 3, outlined by one pixel: its point size times the scale,
    // truncated, sets the glyph height.
    const QFontPtr font = p.TextDefinitionTable()->GetFont(1, p.displayPixelsPerMeter());
    ASSERT_TRUE(font);
    // The scale 1.05 tells truncating from rounding: 12 points would become 12.6 and then 12, not
    // 13.
    for (double scale : {1.0, 1.5, 1.05}) {
        QFont scaled(*font);
        scaled.setPointSize((int)(font->pointSize() * scale));
        const JubDynamicTextureMapPtr digits = p.GetTextureMappedDigits(1, scale);
        // The added 2 is the one-pixel outline above and below the glyph.
        EXPECT_EQ(digits->GetTextureInfo("7").Height, QFontMetrics(scaled).ascent() + 2) << scale;
    }
    // An unknown text definition falls back to the blank atlas and does not throw.
    EXPECT_EQ(p.GetTextureMappedDigits(99, 1.0)->GetImage()->size(), QSize(2, 2));

    const JubSoundingTexturePtr texture = p.GetSoundingTexture(1, 1.0f, QColor(Qt::red));
    // The two sizes are built separately here, to know how high each of the texture's rows has to
    // be.
    const JubDynamicTextureMapPtr full =
        p.GetTextureMappedCharacters("0123456789-", 1, 1.0, QPenPtr(), QPenPtr());
    const JubDynamicTextureMapPtr sub = p.GetTextureMappedCharacters(
        "0123456789-", 1, 1.0 * JubPresentation::DepthSoundingSubscriptRatio, QPenPtr(), QPenPtr());
    const int fullHeight = full->GetImage()->height(), subHeight = sub->GetImage()->height();
    // The rows are stacked with gaps, so the texture is higher than both together; the upper bound
    // leaves room for padding.
    EXPECT_GT(texture->GetImage()->height(), fullHeight + subHeight);
    EXPECT_LE(texture->GetImage()->height(), 2 * (fullHeight + subHeight));
    for (const QChar c : QString("0123456789-")) {
        ASSERT_TRUE(texture->HasTextureInfo(c, false) && texture->HasTextureInfo(c, true));
        // The subscript row starts below the full-size row with a pixel above each: a full height
        // of 32 puts it at 34.
        EXPECT_EQ(texture->GetTextureInfo(c, true).OriginY, 1 + fullHeight + 1);
        EXPECT_EQ(texture->GetTextureInfo(c, false).Width, full->GetTextureInfo(c).Width);
    }
    // Keys are kept per style, scale and colour.
    const QUuid hazard = p.GetHazardSoundingTextureUuid(1.0f);
    EXPECT_EQ(p.GetHazardSoundingTextureUuid(1.0f), hazard);
    EXPECT_NE(p.GetSoundingTextureUuid(1, 1.0f, QColor(Qt::black)), hazard);
    EXPECT_TRUE(p.GetSoundingTexture(hazard));
    p.clearCache();
    // A UUID kept from before clearCache no longer finds its texture, so callers have to ask for a
    // new one.
    EXPECT_FALSE(p.GetSoundingTexture(hazard));
}

TEST(JubPresentationGlyphs, SvgIconsCachedByIndexScaleAndFlags) {
    Opened o = open(themed().path);
    JubPresentation& p = *o.p;
    const unsigned boycan = p.SvgSymbolDefinitions()->GetIndex("BOYCAN01");
    const JubQImagePtr small = p.GetIconImageFromSvg(boycan, 1.0f, true, true);
    ASSERT_TRUE(small && !small->isNull());
    // The same index, scale and flags must return the kept image.
    EXPECT_EQ(p.GetIconImageFromSvg(boycan, 1.0f, true, true), small);
    // Asked at another scale, the symbol is rendered anew at that size.
    const JubQImagePtr large = p.GetIconImageFromSvg(boycan, 2.0f, true, true);
    ASSERT_TRUE(large);
    // One and a half times is asked for, not double, which leaves room for rounding and cropping.
    EXPECT_GT(large->width(), small->width() * 3 / 2);
    const JubQImagePtr untrimmed = p.GetIconImageFromSvg(boycan, 1.0f, false, false);
    ASSERT_TRUE(untrimmed);
    // The same symbol and scale with other flags must not return the image kept for the first
    // call.
    EXPECT_EQ(untrimmed->size(), QSize(25, 25));
    // An index the ENC symbols lack is taken as the dictionary entry of an SVG document.
    const unsigned document = p.SvgSymbolDefinitions()->SvgIndex(boycan);
    const JubQImagePtr direct = p.GetIconImageFromSvg(document, 1.0f, false, false);
    ASSERT_TRUE(direct);
    // The same size as through the symbol's own index, since both lead to one SVG document.
    EXPECT_EQ(direct->size(), QSize(25, 25));
    // Uncached form: the index is first a dictionary entry, then an ENC symbol.
    EXPECT_TRUE(p.GetIconImageFromSvg(boycan, 1.0f, true, false));
    // Index 0 gives no image here, and the call reports that with a null pointer, not an
    // exception.
    EXPECT_FALSE(p.GetIconImageFromSvg(0, 1.0f, true, false));
}
