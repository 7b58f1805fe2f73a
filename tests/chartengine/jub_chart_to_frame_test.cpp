// A whole chart drawn into a frame in one call: progress, one drawing per source tile, cancels,
// raster order and placement, and the whole-frame renderer's views, PNG bytes and refusals.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_whole_frame_renderer.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_tiles.h"
#include "fixtures/test_util.h"
#include "render_test_util.h"

using namespace JubLib;
using chart_test::qpath;

namespace {

// A view of w x h pixels at the level whose tiles are 256 pixels, centred at a world fraction.
JubViewPtr viewAt(int level, double fx, double fy, int w, int h, double rotation = 0) {
    // fx runs from 0 at the west edge to 1 at the east edge and fy from 0 at the north, so y is
    // flipped. With fx = 4.5 / 8 the centre lies 0.0625 of the circumference east of the middle,
    // which is the centre of column 4 at level 3.
    const double ec = WebMercator::ec;
    JubMMPointF c;
    c.x = (fx - 0.5) * ec;
    c.y = (0.5 - fy) * ec;
    return JubViewPtr(new JubView(w, h, ec / (256.0 * (1 << level)), rotation, c, 256));
}

// Member order matters: path is built from dir, so dir has to be declared first. On destruction
// the order reverses, and the set goes before the directory that holds its file.
struct Chart {
    tessix_test::TempDir dir;
    std::string path = dir.file("chart.jub");
    JubFileWithBackgroundPtr set = JubFileWithBackground::Create();

    explicit Chart(tessix_test::ChartWriter w) {
        chart_test::guiApp();
        // EXPECT rather than ASSERT, because a constructor cannot use the returning form. After a
        // failed write the constructor carries on and the test that owns the chart fails.
        EXPECT_TRUE(w.write(path));
        set->AddFile(JubFile::Create(JubFileSourceFile::Create(qpath(path))));
        // The charts' default theme, as the chart task and the whole-frame renderer choose it.
        set->SelectTheme(QString());
    }
};

// Keeps a record of the reports and optionally runs a hook inside each one. The hook runs while
// the render call is still on the stack, so a test can cancel from it or read the half-drawn
// image.
class Progress : public JubRenderProgressCallbackInterface {
public:
    std::vector<std::pair<int, float>> calls;  // tile index, percentage
    std::function<void(Progress&)> onCall;
    void RenderProgressCallback() override {
        // The report is stored before the hook runs, so a hook finds its own report at the end of
        // calls.
        calls.push_back({m_tileIndex, m_percentageComplete});
        if (onCall) onCall(*this);
    }
};

// The image has exactly the view's size, and its pixels start uninitialised. Any background a test
// compares therefore has to come from the render call itself.
struct Frame {
    JubFrame frame;
    JubQImagePtr image;
    QSharedPointer<Progress> progress{new Progress};
    Frame(const Chart& chart, JubViewPtr view) : frame(chart.set, view) {
        image = JubQImagePtr(new QImage(view->GetFrameWidth(), view->GetFrameHeight(), QImage::Format_RGB32));
        frame.SetImage(image);
    }
};

// Render items drawn, whatever their kind.
struct ItemCount {
    // The hook captures this, so the counter must stay where it was built, and the destructor has
    // to take the hook away before the object is gone. Keep one counter alive at a time, since the
    // hook is set through a free function and not per frame.
    int drawn = 0;
    ItemCount() {
        JubSetRenderItemRenderHook(
            [this](const JubRenderItem&, QPainter&, const QTransform&, int) { drawn++; });
    }
    ~ItemCount() { JubSetRenderItemRenderHook(nullptr); }
};

TEST(ChartToFrame, VectorTilesNearestFirstWithProgressAndLabels) {
    Chart chart(tessix_test::frameChart({}));
    // A report's percentage is 100 / (tiles + 1) * index: three tiles give 25, 50 and 75, and a
    // single one gives 50. The first view spans pixels 852 to 1452 of the level, which touches
    // columns 3, 4 and 5. The second touches columns and rows 17 and 18, and 17 >> 2 and 18 >> 2
    // are both 4, so one ancestor tile covers them.
    const struct {
        JubViewPtr view;
        std::vector<std::pair<int, float>> progress;
    } cases[] = {
        // Three tiles in a row: the last report stays below 100.
        {viewAt(3, 4.5 / 8, 4.5 / 8, 600, 100), {{1, 25}, {2, 50}, {3, 75}}},
        // Past the chart's deepest level every frame tile maps to one source tile, drawn once.
        {viewAt(5, 4.5 / 8, 4.5 / 8, 512, 384), {{1, 50}}},
    };
    for (const auto& c : cases) {
        Frame f(chart, c.view);
        ItemCount items;
        f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, false);
        EXPECT_EQ(f.progress->calls, c.progress) << c.view->MaxLevel();
        EXPECT_EQ(f.progress->m_tileCount, (int)c.progress.size());
        // The render call fills in m_frame on the progress object; the cancel test reaches the
        // frame through it.
        EXPECT_EQ(f.progress->m_frame, &f.frame);
        EXPECT_GT(items.drawn, 0);
        // The second render starts from an empty distance map: the same tiles once more.
        f.progress->calls.clear();
        // A distance map left over from the first render would make tiles look already drawn, and
        // fewer reports would arrive here.
        f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, false);
        EXPECT_EQ(f.progress->calls, c.progress);
    }
}

TEST(ChartToFrame, CancelStopsAfterTheTileAndSkipsLabels) {
    Chart chart(tessix_test::frameChart({}));
    for (bool layered : {false, true}) {
        Frame f(chart, viewAt(3, 4.5 / 8, 4.5 / 8, 600, 100));
        // The request is made from inside the first report, after tile 1 is drawn and before tile
        // 2 starts. That makes the stopping point the same on each run, with no second thread.
        f.progress->onCall = [](Progress& p) { p.m_frame->CancelRenderChartToFrame(); };
        ItemCount items;
        f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, layered);
        // ASSERT, since the next check reads calls[0] and an empty list must end the test here.
        ASSERT_EQ(f.progress->calls.size(), 1u) << layered;
        EXPECT_EQ(f.progress->calls[0].first, 1);
        // Render items are drawn after the tiles in both forms, so a cancel during the tiles must
        // leave this at zero.
        EXPECT_EQ(items.drawn, 0) << layered;
        // The next render clears the request.
        f.progress->onCall = nullptr;
        f.progress->calls.clear();
        f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, layered);
        EXPECT_EQ(f.progress->calls.size(), 3u) << layered;
        // The counter is not reset between the two renders. It was zero after the cancelled one,
        // so whatever it holds now was drawn by the second.
        EXPECT_GT(items.drawn, 0) << layered;
    }
}

TEST(ChartToFrame, LayeredFormDrawsWhatTheRenderLoopDraws) {
    Chart chart(tessix_test::frameChart({3, 4, 2, 2}));
    const JubViewPtr view = viewAt(3, 4.3 / 8, 4.6 / 8, 300, 200, 0.4);
    Frame whole(chart, view);
    const JubViewOptionsPtr options(new JubViewOptions);
    // Going to 2 and back to 1 leaves the factor at 1 but the changed flag raised. The picture can
    // then still be compared with one drawn from fresh options, while the check after the render
    // shows that the flag was consumed.
    options->setSymbolScaleFactor(2);
    options->setSymbolScaleFactor(1);
    ASSERT_TRUE(options->scaleFactorChanged());
    whole.frame.RenderChartToFrame(options, whole.progress, true);
    EXPECT_FALSE(options->scaleFactorChanged());
    const int tiles = whole.progress->m_tileCount;
    // With a single tile the comparison below would say nothing about how tiles are put together.
    ASSERT_GT(tiles, 1);
    EXPECT_EQ((int)whole.progress->calls.size(), tiles);
    EXPECT_FLOAT_EQ(whole.progress->calls.back().second, (float)(100.0 / (tiles + 1) * tiles));

    // The render loop with the chart task's tile callback.
    struct Callback : JubTileCallbackInterface {
        // Both pointers are borrowed from locals of the test, which must outlive the RenderTiles
        // call. Returning true on each path keeps the loop going to the next tile.
        JubFrame* frame;
        QPainter* painter;
        bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
            JubTilePtr rendered;
            // The tile's edge on the frame is rarely a whole number of pixels here, so it is
            // rounded up, which avoids asking for an image smaller than its place.
            const int size = (int)std::ceil(frame->m_view->GetFrameTileSize(*tileId).width());
            const JubQImagePtr image =
                frame->RenderTile(frame->m_previousOptions, tileId, info, rendered, true, true, size, 0);
            // A tile that yields no image is left out and does not stop the loop.
            if (!image || !rendered) return true;
            painter->save();
            // Placement uses the id of the tile that was actually rendered, which need not be the
            // one asked for. The transform maps the unit square onto that tile's place, hence the
            // 1 x 1 target rectangle. Save and restore keep it from leaking into the next tile or
            // the render items.
            painter->setWorldTransform(frame->m_view->QPainterTileToFrame(rendered->TileId()));
            painter->drawImage(QRectF(0, 0, 1, 1), *image);
            painter->restore();
            return true;
        }
    };
    Frame loop(chart, view);
    QPainter painter(loop.image.data());
    QSharedPointer<Callback> callback(new Callback);
    callback->frame = &loop.frame;
    callback->painter = &painter;
    ASSERT_TRUE(
        loop.frame.RenderTiles(JubViewOptionsPtr(new JubViewOptions), callback, loop.progress, 256, 1, -1));
    // Render items come last so that they lie on top of the tiles, and they use the tiles the loop
    // has just recorded in the frame.
    loop.frame.RenderRenderItems(painter, JubViewOptionsPtr(), loop.frame.GetRenderedTiles(), QUuid());
    // Drawing has to be finished on the image before its pixels are compared.
    painter.end();
    EXPECT_TRUE(*whole.image == *loop.image);
}

// Four level-1 raster tiles, each one colour, below a grey root.
tessix_test::ChartWriter rasterChart(const std::vector<QRgb>& colours) {
    tessix_test::ChartWriter w;
    w.header.tileSize = 256;
    tessix_test::TileTree tree;
    // Index -1 stands for the root, whose entry keeps its default position. The others read
    // colours[0] to colours[3], so the caller must pass at least four colours.
    for (int i = -1; i < 4; i++) {
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(i < 0 ? 0xFF808080 : colours[i]);
        QByteArray png;
        QBuffer device(&png);
        device.open(QIODevice::WriteOnly);
        picture.save(&device, "PNG");
        tessix_test::TileEntry e;
        // Column is i % 2 and row is i / 2, so i = 2 is the lower left tile and i = 3 the lower
        // right. The raster test numbers its ids in the same way; change both together, or the
        // colours no longer match the tiles.
        if (i >= 0) e.x = i % 2, e.y = i / 2, e.level = 1;
        e.block = w.add(tessix_test::dataBlock(256, std::vector<uint8_t>(png.begin(), png.end())));
        tree.tiles.push_back(e);
    }
    tessix_test::addTileIndex(w, tree, tessix_test::TileIndexKind::QuadTree);
    tessix_test::addLayers(w, {{"R", "Raster", 2}});
    tessix_test::addChartDictionary(w);
    return w;
}

TEST(ChartToFrame, RasterTilesInTileIdOrderEachOnItsSquare) {
    const std::vector<QRgb> colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808000};
    Chart chart(rasterChart(colours));
    // At level 1 the world is 512 pixels wide, so the frame shows exactly the four tiles, each on
    // a 256 pixel square.
    Frame f(chart, viewAt(1, 0.5, 0.5, 512, 512));
    std::vector<JubTileId> ids;
    for (int i = 0; i < 4; i++) ids.push_back(JubTileId(i % 2, i / 2, 1));
    std::vector<JubTileId> order = ids;
    // The expected order comes from the id type's own comparison, so the test does not spell out a
    // sequence.
    std::sort(order.begin(), order.end());
    // What each tile's square shows: its colour once drawn, else the background.
    const auto shows = [&](const JubTileId& id) {
        const int i = (int)(std::find(ids.begin(), ids.end(), id) - ids.begin());
        const QRectF square = f.frame.m_view->TileToFrame(id).mapRect(QRectF(0, 0, 1, 1));
        // Two opposite corners are sampled slightly inside the square, which avoids edge pixels
        // shared with a neighbour. For a square from 256 to 512 these are pixels 257 and 510.
        const QRgb corners[] = {f.image->pixel((int)square.left() + 1, (int)square.top() + 1),
                                f.image->pixel((int)square.right() - 2, (int)square.bottom() - 2)};
        const bool drawn = corners[0] == colours[i] && corners[1] == colours[i];
        // The result is 1 for the tile's own colour at both corners, 0 for white at both, and -1
        // for anything else. A half-drawn or misplaced tile gives -1, which equals neither
        // expected value.
        return drawn ? 1 : corners[0] == 0xFFFFFFFF && corners[1] == 0xFFFFFFFF ? 0 : -1;
    };
    int calls = 0;
    f.progress->onCall = [&](Progress& p) {
        calls++;
        EXPECT_EQ(p.m_tileIndex, calls);
        // At report n the first n tiles of the order must be drawn and the rest still blank. This
        // shows both the order and that a report comes after its tile is painted.
        for (size_t k = 0; k < order.size(); k++) EXPECT_EQ(shows(order[k]), k < (size_t)calls ? 1 : 0) << k;
    };
    f.frame.RenderRasterChartToFrame(JubViewOptionsPtr(), f.progress, 0, 0);
    ASSERT_EQ(calls, 4);
    // Four tiles end at 100 / 5 * 4 = 80.
    EXPECT_FLOAT_EQ(f.progress->calls.back().second, 80);
}

TEST(WholeFrame, ViewOfALevelAndRotation) {
    // Resolution is the Mercator circumference over 256 pixels, halved per level: 156543.03 at
    // level 0, and that divided by 1024 gives 152.87 at level 10. Degrees become radians with
    // their sign kept.
    const struct {
        int level;
        double rotationDegrees;
        double metresPerPixel;
        double radians;
    } cases[] = {
        {0, 0, 156543.03392804097, 0},
        {10, 90, 152.8740565703525, M_PI / 2},
        {10, -45, 152.8740565703525, -M_PI / 4},
    };
    for (const auto& c : cases) {
        const JubViewPtr view = JubFrameRenderer::MakeView(10, 20, c.level, 800, 480, c.rotationDegrees);
        ASSERT_TRUE(view);
        EXPECT_DOUBLE_EQ(view->GetMMPerPixel(), c.metresPerPixel) << c.level;
        EXPECT_DOUBLE_EQ(view->GetRotation(), c.radians) << c.rotationDegrees;
        EXPECT_EQ(view->GetFrameWidth(), 800);
    }
}

TEST(ChartToFrame, ChartInSegmentFilesDrawsAsInOneFile) {
    // Small segments put tile blocks, their index and the presentation into different files, with
    // blocks at the very start of a segment and gaps at the end of the one before.
    tessix_test::FrameChartSpec whole;
    whole.level = 4;
    Chart one(tessix_test::frameChart(whole));
    for (int64_t size : {9728, 13000, 16384}) {
        tessix_test::FrameChartSpec split = whole;
        split.segmentSize = size;
        tessix_test::ChartWriter segmented = tessix_test::frameChart(split);
        // If the chart fitted into one segment, both sides would be the same layout and the
        // comparison would prove nothing.
        ASSERT_GT(segmented.segmentCount(), 1);
        Chart many(segmented);
        for (int level : {1, 3, 5}) {
            const JubViewPtr view = viewAt(level, 4.3 / 8, 4.6 / 8, 400, 300, 0.3);
            // Both frames share one view, so a pixel difference can only come from how the chart
            // was stored or read.
            Frame a(one, view), b(many, view);
            a.frame.RenderChartToFrame(JubViewOptionsPtr(), a.progress, true);
            b.frame.RenderChartToFrame(JubViewOptionsPtr(), b.progress, true);
            EXPECT_EQ(b.progress->m_tileCount, a.progress->m_tileCount) << level;
            EXPECT_TRUE(*a.image == *b.image) << level << " " << size;
        }
    }
}

TEST(ChartToFrame, NightThemeDrawsTheSameAreasInItsOwnColours) {
    tessix_test::FrameChartSpec spec;
    spec.nightColours = true;
    Chart chart(tessix_test::frameChart(spec));
    const JubViewPtr view = viewAt(2, 0.27, 0.36, 400, 300);
    // Pixels of each area colour (deep, shallow, land), then the background's. The engine's colours
    // pass through RGB565.
    const auto rgb565 = [](QRgb c) { return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F); };
    // Returns a mixed vector: element 0 is the most frequent pixel value itself, not a count,
    // element 1 stays 0, and elements from 2 on are the pixel counts of the colours at the same
    // index. Each call builds a new frame, so it draws with the theme selected at that moment.
    const auto counts = [&](const std::vector<uint32_t>& colours) {
        Frame f(chart, view);
        f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, true);
        std::vector<int> n(colours.size());
        std::map<QRgb, int> all;
        for (int y = 0; y < f.image->height(); y++)
            for (int x = 0; x < f.image->width(); x++) {
                const QRgb p = f.image->pixel(x, y);
                all[p]++;
                // Both sides are cut to 5, 6 and 5 bits, so red 0x80 and 0x87 count as equal.
                // Comparing full values would miss colours that lost their low bits on the way.
                for (size_t i = 2; i < colours.size(); i++) n[i] += rgb565(p) == rgb565(colours[i]);
            }
        n[0] = (int)std::max_element(all.begin(), all.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
        return n;
    };
    ASSERT_TRUE(chart.set->SelectTheme("Small-Icons_Small-Text_Day_USA"));
    const std::vector<int> day = counts(tessix_test::kFrameChartColours);
    ASSERT_TRUE(chart.set->SelectTheme("Small-Icons_Small-Text_Night_USA"));
    const std::vector<int> night = counts(tessix_test::frameChartNightColours());
    // Guards the equality below, which would also hold if neither theme drew any of these areas.
    EXPECT_GT(day[2] + day[3] + day[4], 1000);
    EXPECT_EQ(std::vector<int>(night.begin() + 2, night.end()), std::vector<int>(day.begin() + 2, day.end()));
    // The most common colour at night must have less than half the grey value of the one by day.
    // The casts undo the storage of a pixel value in an int.
    EXPECT_LT(qGray((QRgb)night[0]), qGray((QRgb)day[0]) / 2);
}

TEST(WholeFrame, PngOfTheLayeredRenderOrNothing) {
    Chart chart(tessix_test::frameChart({}));
    const int w = 320, h = 240;
    // Room for four bytes per pixel plus 64 KiB: 307200 + 65536 = 372736 bytes. The 0xAB fill
    // makes any later write visible.
    std::vector<unsigned char> buffer(4 * w * h + 65536, 0xAB);
    const int n = JubFrameRenderer::RenderWholeFrame(buffer.data(), buffer.size(), chart.path.c_str(), 10, 20,
                                                     4, w, h, 30);
    ASSERT_GT(n, 0);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(buffer.data(), n, "PNG"));
    Frame f(chart, JubFrameRenderer::MakeView(10, 20, 4, w, h, 30));
    f.frame.RenderChartToFrame(JubViewOptionsPtr(), f.progress, true);
    // QImage equality also looks at the format, so the decoded picture is brought to the frame's
    // RGB32 first.
    EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == *f.image);
    // The byte just past the reported length must still hold the fill, so nothing was written
    // beyond n.
    EXPECT_EQ(buffer[(size_t)n], 0xAB);

    tessix_test::TempDir dir;
    tessix_test::writeFile(dir.file("junk.jub"), std::string(300, 'x'));
    // The first row is one byte short of the PNG's real size, which pins the exact limit. Each of
    // the others changes one value of the successful call, so the result can be traced to that
    // value.
    const struct {
        size_t capacity;
        std::string path;
        int level, width;
        double lat;
        int result;
    } refusals[] = {
        {(size_t)n - 1, chart.path, 4, w, 10, JubFrameRenderer::NoRoom},
        {0, chart.path, 4, w, 10, JubFrameRenderer::NoRoom},
        {buffer.size(), dir.file("missing.jub"), 4, w, 10, JubFrameRenderer::CannotOpen},
        {buffer.size(), dir.file("junk.jub"), 4, w, 10, JubFrameRenderer::CannotOpen},
        {buffer.size(), chart.path, 31, w, 10, JubFrameRenderer::BadArguments},
        {buffer.size(), chart.path, 4, 0, 10, JubFrameRenderer::BadArguments},
        {buffer.size(), chart.path, 4, JubFrameRenderer::MaxFrameSide + 1, 10,
         JubFrameRenderer::BadArguments},
        {buffer.size(), chart.path, 4, w, NAN, JubFrameRenderer::BadArguments},
    };
    for (const auto& r : refusals) {
        // The successful render left PNG bytes here, so the fill is renewed before each refusal is
        // checked.
        std::fill(buffer.begin(), buffer.end(), 0xAB);
        EXPECT_EQ(JubFrameRenderer::RenderWholeFrame(buffer.data(), r.capacity, r.path.c_str(), r.lat, 20,
                                                     r.level, r.width, h, 30),
                  r.result)
            << r.path << " " << r.capacity;
        // A refusal must leave the whole buffer alone, including when the picture was good and
        // only the room was lacking; a partial PNG would fail here.
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0xAB; }));
    }
    EXPECT_EQ(JubFrameRenderer::RenderWholeFrame(nullptr, 100, chart.path.c_str(), 10, 20, 4, w, h, 0),
              JubFrameRenderer::BadArguments);
}

TEST(WholeFrame, PngKeepsEveryPixelOfEachFormat) {
    chart_test::guiApp();
    // A width of 37 gives rows that are not a multiple of four bytes in the 8, 16 and 24 bit
    // formats (37, 74 and 111 bytes). QImage pads such rows, so an encoder that ignored the
    // padding would shift the picture.
    QImage gradient(37, 5, QImage::Format_ARGB32);
    for (int y = 0; y < gradient.height(); y++)
        for (int x = 0; x < gradient.width(); x++)
            gradient.setPixel(x, y, qRgba(x * 7, y * 50, 255 - x * 3, (x * 40 + y * 13) % 256));
    const QImage::Format formats[] = {
        QImage::Format_RGB32, QImage::Format_ARGB32,     QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB16, QImage::Format_Grayscale8, QImage::Format_RGB888};
    for (QImage::Format format : formats) {
        // The result is compared with this converted image and not with the gradient, so colour
        // lost by going to RGB16 or greyscale does not count against the encoder.
        const QImage source = gradient.convertToFormat(format);
        const QByteArray png = JubFrameRenderer::EncodePng(source);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << format;
        EXPECT_EQ(decoded.hasAlphaChannel(), source.hasAlphaChannel()) << format;
        EXPECT_TRUE(decoded.convertToFormat(QImage::Format_ARGB32) ==
                    source.convertToFormat(QImage::Format_ARGB32))
            << format;
    }
    // A null image gives an empty array instead of a PNG.
    EXPECT_TRUE(JubFrameRenderer::EncodePng(QImage()).isEmpty());
}

}  // namespace
