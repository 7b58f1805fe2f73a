// Raster tiles: block kinds and flags, z-orders, decoding, and pictures drawn directly and
// through a tile image, compared with PIL's crops of the same picture.

#include "chartengine/tiles/jub_raster_tile.h"

#include <zlib.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <sstream>

#include "fixtures/run_program.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::thrownText;

namespace {

const char* const kPython = "/usr/bin/python3";

// Couples a chart of raster blocks with the writer that builds it. open has to run first: it fills
// blocks with what the writer returned for each added block, and block and tile take an index into
// that list, so index 0 is the first block passed to open.
struct RasterChart {
    chart_test::OpenChart chart;
    ChartWriter w;
    std::vector<int> blocks;

    // Blocks with the given ids, flags and payloads; the header's tile size.
    void open(int tileSize, const std::vector<ChartBlock>& list, const std::string& ini = "") {
        w.header.tileSize = tileSize;
        for (const ChartBlock& b : list) blocks.push_back(w.add(b));
        // Has to be written before chart.open runs at the end of this method, so that the settings
        // are in the chart's directory when the chart is opened. Without ini text no file is
        // written.
        if (!ini.empty()) tessix_test::writeFile(chart.dir.file("jub.ini"), ini);
        // Layers 1 and 2 for the z-order of a tile's layer.
        tessix_test::addLayers(w, {{"L1", "One"}, {"L2", "Two"}});
        chart.open(w);
    }
    // at throws on an index past the list instead of reading outside it; the writer then turns the
    // stored handle into the block's offset in the chart.
    JubBlockPtr block(int i) { return chart.source->GetBlock(w.offsetOf(blocks.at(i)), JubBlockId_ANY); }
    // staticCast checks nothing at run time, so this helper is meant for raster blocks. A refused
    // block throws on the way to the tile, which RasterTile.BlockKindsAndFlags relies on.
    QSharedPointer<JubRasterTile> tile(int i, JubTileId id = JubTileId::Root(), int layer = 0) {
        return JubRasterTile::Create(id, layer, block(i), chart.file.toWeakRef(), JubRenderAssetsPtr(), 0,
                                     true)
            .staticCast<JubRasterTile>();
    }
};

// The pixels of the square (left, top, size) of a picture file as PIL reads them, row by row.
std::vector<QRgb> pilCrop(const std::string& path, int left, int top, int size) {
    // Prints the crop as decimal numbers, one per pixel, each packed as red << 16, green << 8 and
    // blue. convert('RGB') drops alpha, so the numbers carry colour alone.
    const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "l, t, s = (int(v) for v in sys.argv[2:5])\n"
        "im = Image.open(sys.argv[1]).convert('RGB').crop((l, t, l + s, t + s))\n"
        "print(' '.join('%d' % ((r << 16) | (g << 8) | b) for r, g, b in im.getdata()))\n";
    std::string out;
    // A script that fails gives an empty vector instead of a test failure here; the caller has to
    // compare the length with the square it asked for.
    if (runProgram(
            {kPython, "-c", script, path, std::to_string(left), std::to_string(top), std::to_string(size)},
            "", &out) != 0)
        return {};
    std::vector<QRgb> pixels;
    std::istringstream in(out);
    // Stops at the first text that is not a number, normally the end of the output. Pure red
    // arrives as 16711680, which is 0xFF0000, so the alpha byte of these pixels is 0.
    for (unsigned v; in >> v;) pixels.push_back(v);
    return pixels;
}

// Compares colour channel by channel and leaves alpha out, because pixels from pilCrop have alpha
// 0 while drawn ones are opaque. Tolerance 0 asks for equal colours.
bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A new QImage has undefined contents. The transparent fill gives drawnNothing its starting point:
// a pixel with alpha above 0 must then have been painted.
QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool drawnNothing(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

TEST(RasterTile, BlockKindsAndFlags) {
    struct Case {
        uint16_t id;
        uint8_t flags;
        const char* type;  // null: refused
        bool opaque;
    } cases[] = {
        {256, 0, "PNG", false},           {257, 0, "JPG", false},   {258, kBlockOpaque, "PNG", true},
        {257, kBlockOpaque, "JPG", true}, {516, 0, nullptr, false}, {255, 0, nullptr, false},
    };
    // The payload is three bytes that form no picture, so the kind, the opaque flag and the
    // refusal have to come from the block's id and flags, without decoding.
    for (const Case& c : cases) {
        RasterChart r;
        r.open(256, {dataBlock(c.id, {1, 2, 3}, c.flags)});
        if (!c.type) {
            EXPECT_EQ(thrownText([&] { r.tile(0); }), "Invalid raster block") << c.id;
            continue;
        }
        const auto tile = r.tile(0);
        EXPECT_EQ(tile->imageTypeToString().toStdString(), c.type) << c.id;
        EXPECT_EQ(tile->opaque(), c.opaque) << c.id;
        EXPECT_TRUE(tile->isRaster());
        EXPECT_TRUE(tile->GetObjects().isEmpty());
        EXPECT_TRUE(tile->GetRenderItems().isNull());
    }
}

TEST(RasterTile, OneZOrderFromItsLayer) {
    RasterChart r;
    const std::vector<uint8_t> png = rasterPicture(16, "png");
    ASSERT_FALSE(png.empty());
    r.open(16, {dataBlock(256, png)});
    // The z-order is set before the tile is created on layer 2, so the tile can take the 5 from
    // its layer; the other tests use layer 0.
    r.chart.file->setZOrder(2, 5);
    const auto tile = r.tile(0, JubTileId::Root(), 2);
    EXPECT_EQ(tile->GetZOrder(), 5);
    // Asked below, at and above its z-order, the tile gives the same answer, 5, because it has no
    // second z-order to move on to.
    for (double asked : {-100.0, 5.0, 7.0}) EXPECT_EQ(tile->GetNextObjectZOrder(asked), 5.0);
    tile->PreRender(JubTileId::Root(), 1);
    for (double z : {4.0, 5.0}) {
        QImage image = blank(16);
        QPainter painter(&image);
        // Scaling by 16 makes the target the unit square from 0 to 1, and 1.0 / 16 is then the
        // width of one image pixel in the painter's units.
        painter.scale(16, 16);
        tile->RenderZOrder(painter, 1.0 / 16, z, JubTileId::Root(), true, QTransform());
        // Another z-order draws nothing and checks no target.
        if (z != 5.0) tile->RenderZOrder(painter, 1.0 / 16, z, JubTileId(3, 3, 1), true, QTransform());
        painter.end();
        EXPECT_EQ(drawnNothing(image), z != 5.0) << z;
    }
}

// Drawn directly onto a target d levels down, the tile's square of size >> d pixels fills the
// target; through a tile image, the picture is scaled and moved into the target's image.
TEST(RasterTile, DrawnLikePilCrops) {
    if (!haveProgram(kPython) || !haveProgram(kImageMagickConvert))
        GTEST_SKIP() << "python3 or ImageMagick missing";
    // PNG is lossless, so its cases demand exact colours. JPEG decoders may round differently, so
    // its cases allow a difference of 2 per channel.
    struct Case {
        const char* format;
        uint16_t id;
        JubTileId tileId, target;
        bool direct;
        int tolerance;
    } cases[] = {
        {"png", 256, JubTileId::Root(), JubTileId::Root(), true, 0},
        {"png", 256, JubTileId::Root(), JubTileId(5, 9, 5), true, 0},
        {"png", 256, JubTileId(1, 1, 1), JubTileId(32 + 5, 32 + 9, 6), true, 0},
        {"jpg", 257, JubTileId::Root(), JubTileId(5, 9, 5), true, 2},
        {"png", 256, JubTileId::Root(), JubTileId(1, 0, 1), false, 0},
        {"png", 256, JubTileId(1, 0, 1), JubTileId(7, 2, 3), false, 0},
        {"jpg", 257, JubTileId::Root(), JubTileId(0, 1, 1), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.ToString().toStdString() + (c.direct ? " direct" : " image"));
        RasterChart r;
        const std::vector<uint8_t> picture = rasterPicture(256, c.format);
        ASSERT_FALSE(picture.empty());
        const std::string path = r.chart.dir.file(std::string("p.") + c.format);
        // PIL gets the same bytes that go into the block, so a difference in the result comes from
        // decoding or drawing and not from the picture.
        tessix_test::writeFile(path, std::string(picture.begin(), picture.end()));
        if (std::string(c.format) == "png" && haveProgram("/usr/bin/pngcheck")) {
            std::string out;
            EXPECT_EQ(runProgram({"/usr/bin/pngcheck", "-q", path}, "", &out), 0) << out;
        }
        r.open(256, {dataBlock(c.id, picture)});
        const auto tile = r.tile(0, c.tileId);
        tile->PreRender(c.target, 1);
        ASSERT_FALSE(tile->image().isNull());

        // Works out which square of the tile's picture the target covers. For tile (1, 1, 1) and
        // target (37, 41, 6), d is 5 and size is 256 >> 5 = 8; left is 8 * (37 - 32) = 40 and top
        // is 8 * (41 - 32) = 72.
        const int d = c.target.GetLevel() - c.tileId.GetLevel();
        const int size = 256 >> d;  // picture pixels that cover the target
        const int left = size * (c.target.GetX(true) - (c.tileId.GetX(true) << d));
        const int top = size * (c.target.GetY() - (c.tileId.GetY() << d));
        const std::vector<QRgb> expected = pilCrop(path, left, top, size);
        // Also catches a failed PIL run, which gives no pixels, before the loops below index into
        // expected.
        ASSERT_EQ(expected.size(), size_t(size * size));

        const int out = 256;  // output pixels across the target
        QImage image = blank(out);
        QPainter painter(&image);
        // The direct form draws the target as a unit square and needs the painter scaled up to the
        // output. The form through a tile image draws in output pixels, so scaling there would
        // enlarge the picture 256 times.
        if (c.direct) painter.scale(out, out);
        tile->Render(painter, 1.0 / out, c.target, false, false, c.direct, QTransform());
        painter.end();
        // With size 8 a picture pixel covers 32 output pixels, and adding step / 2 samples at its
        // middle, 16 pixels in, away from the edges where neighbours could blend. With size 256
        // the step is 1 and the offset 0.
        const int step = out / size;  // output pixels per picture pixel
        int wrong = 0;
        // Samples a grid of at most 16 by 16 points: every 16th pixel when size is 256, and every
        // pixel when size is 8, where size / 16 is 0 and max keeps the loop moving.
        for (int j = 0; j < size; j += std::max(1, size / 16))
            for (int i = 0; i < size; i += std::max(1, size / 16))
                wrong += !near(image.pixel(i * step + step / 2, j * step + step / 2), expected[j * size + i],
                               c.tolerance);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RasterTile, NothingDrawn) {
    const std::vector<uint8_t> png = rasterPicture(256, "png");
    ASSERT_FALSE(png.empty());
    // An IHDR that claims 60000 x 60000 pixels.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the highest byte first, so 60000 is appended as 00 00 EA 60, once
    // for the width and once for the height.
    for (uint32_t v : {60000u, 60000u})
        for (int s = 24; s >= 0; s -= 8) huge.push_back(uint8_t(v >> s));
    for (uint8_t b : {8, 6, 0, 0, 0}) huge.push_back(b);
    // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes,
    // starting after the 8-byte signature and the 4-byte length. With a matching checksum the
    // header is well formed and its size is what stands out.
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int s = 24; s >= 0; s -= 8) huge.push_back(uint8_t(crc >> s));
    // A text chunk after the header that claims far more bytes than the picture holds.
    std::vector<uint8_t> longChunk(png.begin(), png.begin() + 33);
    // The first four bytes are the chunk's length, 0x36000025 or 905969701. They go in after byte
    // 33, which is the 8-byte signature plus the 25 bytes of the whole IHDR chunk.
    for (int b : std::initializer_list<int>{0x36, 0x00, 0x00, 0x25, 't', 'E', 'X', 't'})
        longChunk.push_back(uint8_t(b));
    longChunk.insert(longChunk.end(), png.begin() + 33, png.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int tileSize;
        JubTileId target;
        bool directOnly = false;  // through a tile image the picture is scaled up instead
    } cases[] = {
        {"not a picture", chart_test::pattern(300), 256, JubTileId::Root()},
        {"a header too large to decode", huge, 256, JubTileId::Root()},
        {"a chunk longer than the picture", longChunk, 256, JubTileId::Root()},
        {"tile size 0", png, 0, JubTileId::Root()},
        {"tile size below 0", png, -256, JubTileId::Root()},
        // Directly onto a target so deep that the picture's square shrinks to nothing.
        {"nine levels down", png, 256, JubTileId(300, 17, 9), true},
        {"forty levels down", png, 256, JubTileId(0, 0, 40), true},
    };
    for (const Case& c : cases) {
        RasterChart r;
        r.open(c.tileSize, {dataBlock(256, c.bytes)});
        const auto tile = r.tile(0);
        tile->PreRender(c.target, 1);
        // The second call covers preparing a tile again after its first preparation gave nothing
        // to draw; it must not throw either.
        tile->PreRender(c.target, 1);
        for (bool direct : {true, false}) {
            if (!direct && c.directOnly) continue;
            QImage image = blank(64);
            QPainter painter(&image);
            painter.scale(64, 64);
            EXPECT_EQ(thrownText([&] {
                          tile->Render(painter, 1.0 / 64, c.target, false, false, direct, QTransform());
                      }),
                      "")
                << c.what;
            painter.end();
            EXPECT_TRUE(drawnNothing(image)) << c.what << " " << direct;
        }
    }
}

TEST(RasterTile, TargetOutsideTheTileAndFileLost) {
    const std::vector<uint8_t> png = rasterPicture(64, "png");
    ASSERT_FALSE(png.empty());
    RasterChart r;
    r.open(64, {dataBlock(256, png)});
    const auto tile = r.tile(0, JubTileId(1, 1, 1));
    tile->PreRender(JubTileId(1, 1, 1), 1);
    QImage image = blank(8);
    QPainter painter(&image);
    // Opacity and translation are set to values that differ from a new painter's, so the checks
    // after each throw show whether Render left the caller's painter as it found it.
    painter.setOpacity(0.75);
    painter.translate(1, 2);
    // Three ways to be outside tile (1, 1, 1): another tile of the same level, the parent, and a
    // tile one level down whose parent is (0, 1, 1), since halving 0 and 3 gives 0 and 1.
    for (JubTileId target : {JubTileId(0, 0, 1), JubTileId::Root(), JubTileId(0, 3, 2)}) {
        EXPECT_EQ(thrownText([&] { tile->Render(painter, 1, target, false, false, true, QTransform()); }),
                  "Target tile is not a child of this tile!")
            << target.ToString().toStdString();
        EXPECT_EQ(painter.opacity(), 0.75);
        EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(1, 2));
    }
    // Both are taken while the file is open, since the constructor call at the end needs a block
    // and a reference that outlive it. After the reset the weak reference leads nowhere.
    const JubBlockPtr block = r.block(0);
    const JubFileWeakPtr weak = r.chart.file.toWeakRef();
    r.chart.file.reset();
    EXPECT_EQ(
        thrownText([&] { tile->Render(painter, 1, JubTileId(1, 1, 1), false, false, true, QTransform()); }),
        "file lost");
    EXPECT_EQ(thrownText([&] { JubRasterTile(JubTileId::Root(), 0, block, weak, true); }), "file lost");
}

TEST(RasterTile, TransparencySetting) {
    const std::vector<uint8_t> png = rasterPicture(32, "png");
    ASSERT_FALSE(png.empty());
    for (bool transparent : {false, true}) {
        RasterChart r;
        r.open(32, {dataBlock(256, png)},
               std::string("[JubLib]\nuse_raster_transparency=") + (transparent ? "true" : "false") + "\n");
        const auto tile = r.tile(0);
        tile->PreRender(JubTileId::Root(), 1);
        QImage image(32, 32, QImage::Format_ARGB32);
        // The white ground makes opacity visible: black at 0.5 over 255 gives about 128, while
        // black at full opacity gives 0.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(32, 32);
        tile->Render(painter, 1.0 / 32, JubTileId::Root(), false, false, true, QTransform());
        painter.end();
        // The picture's first cell is black: drawn at opacity 0.5 over white it is mid grey.
        const QRgb first = image.pixel(2, 2);
        // Shows that the decoded picture is black here in both runs, so the grey comes from
        // drawing with the setting and not from the picture.
        ASSERT_EQ(tile->image().pixel(2, 2) & 0xFFFFFF, 0u);
        EXPECT_NEAR(qRed(first), transparent ? 128 : 0, 2) << transparent;
    }
}

}  // namespace
