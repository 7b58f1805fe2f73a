// The drawing context's refusals, the tile factory's choice of tile kind, and the shared S-52
// drawing assets: theme variants, pattern tiles (also against rsvg-convert) and their lifetime.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_tile_factory.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "feature_test_util.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"
#include "pixel_checks.h"
#include "presentation_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::thrownText;

namespace {

TEST(RenderContext, RefusesMissingPartsInOrder) {
    // An empty presentation is enough, because the refusals tested here concern null pointers.
    const JubPresentationPtr p(new JubPresentation({}));
    const QSharedPointer<JubViewOptions> v(new JubViewOptions);
    const JubSettingsPtr s(new JubSettings);
    // The rows fill the parts in from the left. The first two both name the presentation, so it is
    // reported first whether or not the others are present, and the view options come before the
    // settings.
    const struct {
        JubPresentationPtr p;
        QSharedPointer<JubViewOptions> v;
        JubSettingsPtr s;
        const char* want;
    } cases[] = {
        {{}, {}, {}, "presentation cannot be null"},
        {{}, v, s, "presentation cannot be null"},
        {p, {}, {}, "viewoptions cannot be null"},
        {p, v, {}, "settings cannot be null"},
        {p, v, s, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thrownText([&] { JubContext(c.p, c.v, c.s, 7); }), c.want);
        // JubContextIfComplete gives null for the same inputs that make the constructor throw. A
        // non-empty want means a refusal, so *c.want != 0 is the expected nullness.
        EXPECT_EQ(JubContextIfComplete(c.p, c.v, c.s, 7).isNull(), *c.want != 0) << c.want;
    }
    JubContext context(p, v, s, 7);
    EXPECT_EQ(context.level(), 7);
    context.setLevel(9);
    EXPECT_EQ(context.level(), 9);
    EXPECT_EQ(context.presentation(), p);
}

// Encodes a plain image to PNG in memory. The buffer writes into bytes, which is declared before
// it and so outlives it.
std::vector<uint8_t> pngBytes() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(TileFactory, RasterBlocksByTheirIdBitEverythingElseByTheVectorReader) {
    chart_test::OpenChart chart;
    ChartWriter w = tileFeatureChart({DefinitionRecord()});
    chart.open(w);
    const std::vector<uint8_t> png = pngBytes(), vector = vectorTilePayload(VectorTile());
    // 256, 257 and 300 have the bit worth 256 set. 515, 516 and 531 are 512 plus 3, 4 and 19, so
    // that bit is clear although the ids are larger; a plain "at least 256" test would get them
    // wrong.
    const struct {
        int id;
        bool raster;
    } cases[] = {{256, true}, {257, true}, {300, true}, {515, false}, {516, false}, {531, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(JubTileFactory::isRaster((JubBlockId)c.id), c.raster) << c.id;
        // The payload follows the expected kind, so each reader gets data it can parse and a
        // failure points at the choice of reader.
        const JubBlockPtr block(new JubBlock(chart_test::qbytes(c.raster ? png : vector), (JubBlockId)c.id,
                                             JubBlockFlags_None, 0));
        JubTilePtr tile;
        try {
            tile = JubTileFactory::Create(JubTileId(0, 0, 0), 0, block, chart.file.toWeakRef(), {}, 0, true,
                                          JubTileOptions_None);
        } catch (const JubException& e) {
            // A reader's own refusal passes: the vector reader takes any id.
            ADD_FAILURE() << c.id << ": " << e.what();
            // tile is still null here, and the ASSERT_TRUE below would end the whole test, so the
            // loop goes on to the next id.
            continue;
        }
        ASSERT_TRUE(tile) << c.id;
        EXPECT_EQ(tile->isRaster(), c.raster) << c.id;
        // The cast gives null for anything but a vector tile, which checks the real class as well
        // as what isRaster() reports.
        EXPECT_EQ(!tile.dynamicCast<JubVectorTile>().isNull(), !c.raster) << c.id;
    }
}

// Joins an open themed chart, render assets and view options for the S-52 tests. view is shared
// with the assets, so a scale set on it later reaches the brushes built from them. An ASSERT
// inside select leaves select alone, and the calling test carries on.
struct Themes {
    presentation_test::Opened chart = presentation_test::open(presentation_test::themed().path);
    JubRenderAssetsPtr assets{new JubRenderAssets};
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    Themes() {
        assets->m_presentation = chart.p;
        assets->m_viewOptions = view;
    }
    // Selecting a theme clears the assets, as the presentation does.
    void select(const char* theme) { ASSERT_TRUE(chart.p->SelectTheme(QString(theme), chart.source)); }
};

TEST(S52Assets, ThemeVariantsAndTheirLifetime) {
    Themes t;
    // The instance is shared by the whole process, so brushes left in it would still be there for
    // the next test; that is why these tests end with clear().
    const QSharedPointer<JubS52SymbologyAssets> assets = JubS52SymbologyAssets::instance();
    EXPECT_EQ(JubS52SymbologyAssets::instance(), assets);
    chart_test::PixelChecks pixels;
    const struct {
        const char* theme;
        int type;
        QRgb pen, drying;
    } cases[] = {
        {"Small-Icons", 1, 0xff002d64, 0xff9fcfb8},
        {"Large-Icons_Small-Text_Day", 5, 0xff002d64, 0xff9fcfb8},
        {"Large-Icons_Large-Text_Night", 22, 0xffe1e1e1, 0xff303e37},
        {"Large-Icons_Large-Text_Day", 21, 0xff002d64, 0xff9fcfb8},
    };
    for (const auto& c : cases) {
        t.select(c.theme);
        // Also catches a failed select, which cannot stop this test by itself.
        ASSERT_EQ(t.chart.p->themeType(), c.type);
        // No clear() is called on the S-52 assets between themes, so a pen or brush kept from the
        // previous row would show up as a wrong colour, most plainly between the night row and the
        // day rows around it.
        EXPECT_EQ(assets->DefaultContourPen(t.assets)->color().rgba(), c.pen) << c.theme;
        EXPECT_TRUE(assets->DefaultContourPen(t.assets)->isCosmetic()) << c.theme;
        const QImage drying = assets->DryingAreaBrush(t.assets)->textureImage();
        EXPECT_EQ(drying.pixel(3, 4), c.drying) << c.theme;     // on the band
        EXPECT_GT(qAlpha(drying.pixel(0, 0)), 200) << c.theme;  // corner triangle
        EXPECT_EQ(qAlpha(drying.pixel(3, 0)), 0) << c.theme;    // between band and corner
        // Both drawn, and read back by PIL.
        QImage line(8, 5, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it is filled before drawing.
        line.fill(Qt::transparent);
        QPainter painter(&line);
        painter.setPen(*assets->DefaultContourPen(t.assets));
        painter.drawLine(0, 2, 8, 2);
        // The painter has to finish before the image is saved. The line runs along row 2, so the
        // point (4, 2) checked below lies on it.
        painter.end();
        const std::string name = std::to_string(c.type);
        pixels.save(line, "contour" + name + ".png");
        pixels.at("contour" + name + ".png", 4, 2, c.pen, std::string("contour pen ") + c.theme);
        pixels.save(drying, "drying" + name + ".png");
        pixels.at("drying" + name + ".png", 3, 4, c.drying, std::string("drying band ") + c.theme);
    }
    pixels.verify();
    // A brush keeps the scale it was made at until cleared.
    t.select("Small-Icons");
    const QSharedPointer<QBrush> first = assets->DryingAreaBrush(t.assets);
    EXPECT_EQ(first->textureImage().size(), QSize(8, 8));
    t.view->setSymbolScaleFactor(2);
    // The scale is now 2, yet the same brush comes back. first keeps the old object alive, so
    // equal pointers really mean the same brush.
    EXPECT_EQ(assets->DryingAreaBrush(t.assets), first);
    assets->clear();
    // After the clear the tile is rebuilt at the new scale: 8 pixels times 2 gives 16.
    EXPECT_EQ(assets->DryingAreaBrush(t.assets)->textureImage().size(), QSize(16, 16));
    EXPECT_EQ(assets->ObstructionBrush(t.assets)->textureImage().size(), QSize(32, 32));
    EXPECT_EQ(assets->WaterLevelOffsetAreaBrush(t.assets)->textureImage().width(), 28);
    // A scale that renders no image leaves the brush empty.
    assets->clear();
    // The clear above is needed, or the 16 by 16 brush would be returned and the zero scale never
    // tried.
    t.view->setSymbolScaleFactor(0);
    EXPECT_FALSE(assets->DryingAreaBrush(t.assets));
    assets->clear();

    EXPECT_EQ(JubS52SymbologyAssets::DefaultLineDefinitionIndex(), 6);
}

TEST(S52Assets, ChartUpClasses) {
    const struct {
        uint16_t objl;
        bool up;
    } cases[] = {{75, true}, {11, true}, {27, true}, {93, true}, {17, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        DefinitionRecord d;
        // featureType is the same for all rows, so the differing answers can come from sourceId
        // alone.
        d.featureType = 11;
        d.sourceId = c.objl;
        EXPECT_EQ(JubS52SymbologyAssets::forceChartUp(chart_test::feature(d)), c.up) << c.objl;
    }
    // An empty feature is accepted and answers false.
    EXPECT_FALSE(JubS52SymbologyAssets::forceChartUp({}));
}

// Our tiles against rsvg-convert's rendering of the same documents, at scales 1 and 2.
TEST(S52Assets, PatternTilesMatchRsvg) {
    struct stat st;
    // A machine without the tool skips the test rather than failing it.
    if (stat("/usr/bin/rsvg-convert", &st) != 0) GTEST_SKIP() << "no rsvg-convert";
    Themes t;
    const QSharedPointer<JubS52SymbologyAssets> assets = JubS52SymbologyAssets::instance();
    TempDir dir;
    // Besides the comparison here, PIL reads both renderings back.
    chart_test::PixelChecks pixels;
    for (const char* theme : {"Small-Icons", "Large-Icons_Large-Text_Night"})
        for (int scale : {1, 2})
            for (int asset = 0; asset < 3; asset++) {
                t.select(theme);
                t.view->setSymbolScaleFactor((float)scale);
                // Brushes keep the scale they were made at, so the clear must come after the scale
                // is set and before a brush is requested.
                assets->clear();
                // The asset number picks the brush here and the document in patternDocument below,
                // so both must keep the same order: 0 drying, 1 water level, 2 obstruction.
                const QSharedPointer<QBrush> brush = asset == 0 ? assets->DryingAreaBrush(t.assets)
                                                     : asset == 1
                                                         ? assets->WaterLevelOffsetAreaBrush(t.assets)
                                                         : assets->ObstructionBrush(t.assets);
                ASSERT_TRUE(brush);
                const QImage ours = brush->textureImage().convertToFormat(QImage::Format_ARGB32);
                // Every round overwrites these two files, so the converted image has to be loaded
                // before the next one starts.
                const std::string svg = dir.file("p.svg"), png = dir.file("p.png");
                writeFile(
                    svg,
                    JubS52SymbologyAssets::patternDocument(asset, t.chart.p->isNightTheme()).toStdString());
                // The zoom given to rsvg-convert equals the symbol scale, so both renderings
                // should come out at the same size.
                const std::string command =
                    "/usr/bin/rsvg-convert -z " + std::to_string(scale) + " -o " + png + " " + svg;
                ASSERT_EQ(std::system(command.c_str()), 0);
                QImage theirs(QString::fromStdString(png));
                theirs = theirs.convertToFormat(QImage::Format_ARGB32);
                const std::string what =
                    std::string(theme) + " " + std::to_string(asset) + " x" + std::to_string(scale);
                // Theme type, asset and scale together make the name unique, so the twelve pairs
                // saved here do not overwrite one another.
                const std::string name = std::to_string(t.chart.p->themeType()) + "_" +
                                         std::to_string(asset) + "_" + std::to_string(scale);
                pixels.save(ours, "ours" + name + ".png");
                pixels.save(theirs, "rsvg" + name + ".png");
                pixels.like("ours" + name + ".png", "rsvg" + name + ".png", what);
                // Just the drying tile has its exact size checked, 8 by 8 at scale 1 and 16 by 16
                // at scale 2.
                if (asset == 0) pixels.size("ours" + name + ".png", 8 * scale, 8 * scale, what);
                // rsvg rounds a fractional size up, our renderer down: the overlap is compared.
                ASSERT_LE(std::abs(ours.width() - theirs.width()), 1) << what;
                ASSERT_LE(std::abs(ours.height() - theirs.height()), 1) << what;
                const int width = std::min(ours.width(), theirs.width()),
                          height = std::min(ours.height(), theirs.height());
                int differ = 0;
                for (int y = 0; y < height; y++)
                    for (int x = 0; x < width; x++) {
                        const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                        // A pixel counts once, either for an alpha gap above 64 or, where both are
                        // nearly opaque, for a red gap above 8. Alphas of 255 and 180 differ by 75
                        // and count; 255 and 200 differ by 55 and do not, and red is then ignored
                        // because 200 is not above 200. This leaves room for different smoothing
                        // at edges.
                        differ += std::abs(qAlpha(a) - qAlpha(b)) > 64 ||
                                  (qAlpha(a) > 200 && qAlpha(b) > 200 && std::abs(qRed(a) - qRed(b)) > 8);
                    }
                // Up to a twentieth of the pixels may differ, rounded down: 3 of 64 for an 8 by 8
                // tile, 12 of 256 for a 16 by 16 one.
                EXPECT_LE(differ, width * height / 20) << what;
            }
    // Drops the last night brushes from the shared instance.
    assets->clear();
    pixels.verify();
}

}  // namespace
