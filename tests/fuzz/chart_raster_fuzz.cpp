// Raster tile blocks through PreRender and both ways of drawing: the input's first 4 bytes choose
// the block id (PNG or JPEG), the opaque flag and the target tile; the rest is the picture.

#include <stdint.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_raster_tile.h"
#include "fixtures/chart_layers.h"

using namespace JubLib;

namespace {
// Holds the chart open for the whole run: the tiles are handed just a weak reference, so without
// this one it would be closed.
QSharedPointer<JubFile> s_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    tessix_test::ChartWriter w;
    w.header.tileSize = 32;
    w.setChain(tessix_test::ChainField::Info, w.add(tessix_test::dataBlock(2, {0})));
    tessix_test::addChartDictionary(w);
    const std::string chart = chart_fuzz::folder() + "/raster.jub";
    if (!w.write(chart)) abort();
    s_file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(chart)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The four control bytes are read unconditionally and size - 4 would wrap below zero; exactly
    // four bytes leave an empty picture.
    if (size < 4) return 0;
    const JubBlockId id = (data[0] & 1) ? JubBlockId_RasterTileJpeg : JubBlockId_RasterTilePng;
    const JubBlockFlags flags = (data[0] & 2) ? JubBlockFlags_Opaque : JubBlockFlags_None;
    const int d = data[1] % 12;
    // The target is the tile itself (d = 0) or a descendant up to 11 levels deeper: with d = 3 and
    // data[2] = 13, x is 8 + 13 % 8 = 13, and 13 >> 3 leads back to column 1.
    const JubTileId tile(1, 2, 2),
        target((1 << d) + (data[2] % (1 << d)), (2 << d) + (data[3] % (1 << d)), 2 + d);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), (qsizetype)(size - 4));
    const JubBlockPtr block(new JubBlock(bytes, id, flags, 0));
    try {
        const JubTilePtr raster =
            JubRasterTile::Create(tile, 0, block, s_file.toWeakRef(), JubRenderAssetsPtr(), 0, true);
        raster->PreRender(target, 1);
        for (bool direct : {true, false}) {
            // Declared before the painter, so that the painter is destroyed first, while its image
            // still exists.
            QImage image(32, 32, QImage::Format_RGB16);
            QPainter painter(&image);
            // After scaling, one unit spans the 32-pixel image, making a pixel 1.0 / 32.
            if (direct) painter.scale(32, 32);
            raster->Render(painter, 1.0 / 32, target, false, true, direct, QTransform());
            raster->Render(painter, 2, 1.0 / 32, false, true, direct, QTransform());
        }
    } catch (const JubException&) {
    }
    return 0;
}
