/*
 * Turns a block holding an encoded picture into a tile that a painter can draw. Construction takes
 * the layer's z-order and the block's opaque flag, then load keeps the encoded bytes. PreRender
 * has to run before a tile is drawn, since it alone fills m_image and both Render overloads draw
 * nothing while that is null. The RenderZOrder overloads pass on to Render only for the tile's own
 * z-order.
 */
#include "chartengine/tiles/jub_raster_tile.h"

#include <string.h>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QImageReader>
#include <cmath>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// Restores the painter on every way out of a Render, including early returns and exceptions, so
// changes of opacity, composition mode or transform never reach the caller.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterState() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

// The strong pointer returned keeps the chart file alive while the caller uses it.
QSharedPointer<JubFile> lockFile(const JubFileWeakPtr& file) {
    QSharedPointer<JubFile> strong = file.toStrongRef();
    if (!strong) throw JubException("file lost");
    return strong;
}

// False for a PNG file with a chunk longer than the bytes that follow it: the decoder would
// allocate what the length claims before finding the data short.
bool pngChunksFit(const QByteArray& data) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    if (data.size() < 8 || memcmp(data.constData(), signature, 8) != 0) return true;
    qint64 at = 8;
    while (at + 8 <= data.size()) {
        const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + at;
        // The big-endian length is widened to 64 bits first, so a top byte of 0x80 or more does
        // not turn it negative.
        const qint64 length = qint64(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (length > data.size() - at - 12) return false;
        if (memcmp(p + 4, "IEND", 4) == 0) break;
        // Besides its data a chunk has 12 bytes: length, type and checksum. A first chunk of 13
        // data bytes at 8 puts the next at 33.
        at += 12 + length;
    }
    return true;
}

}  // namespace

JubRasterTile::JubRasterTile(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                             JubRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool)
    : m_tileId(tileId), m_decodeSeconds(loadTimeNSec), m_renderAssets(renderAssets) {
    construct(layer, block, file);
}

JubRasterTile::JubRasterTile(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file, bool)
    : m_tileId(tileId) {
    construct(layer, block, file);
}

void JubRasterTile::construct(int layer, JubBlockPtr block, JubFileWeakPtr file) {
    // Tested here as well as in load, because Opaque is called on the block before load runs.
    if (!block) throw JubException("Invalid raster block");
    m_zorder = lockFile(file)->GetLayerZOrder(layer);
    m_opaque = block->Opaque();
    m_file.clear();
    load(m_tileId, layer, block, file);
}

JubTilePtr JubRasterTile::Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                                 JubRenderAssetsPtr renderAssets, Int64 loadTime, bool isLeaf) {
    QSharedPointer<JubRasterTile> tile(
        new JubRasterTile(tileId, layer, block, file, renderAssets, loadTime, isLeaf));
    // The weak pointer can only be set once a shared pointer owns the tile, so not in the
    // constructor.
    tile->SetSelf(tile.toWeakRef());
    return tile;
}

void JubRasterTile::load(JubTileId, int, JubBlockPtr block, JubFileWeakPtr file) {
    if (!block || !(block->blockId() & JubBlockId_RasterBlock)) throw JubException("Invalid raster block");
    QElapsedTimer timer;
    timer.start();
    // Any raster block that is not JPEG is labelled PNG; decoding does not depend on this label.
    m_imageType = block->blockId() == JubBlockId_RasterTileJpeg ? ImageType_Jpeg : ImageType_Png;
    m_imageData = block->data();
    // Locked before m_loaded is set, so a lost file throws without marking the tile loaded.
    const QSharedPointer<JubFile> strong = lockFile(file);
    m_file = file;
    m_tileSize = strong->TileSize();
    m_loaded = true;
    m_decodeSeconds = timer.elapsed();
}

// A picture that is refused or fails to decode leaves m_image null, so the next call tries again.
void JubRasterTile::PreRender(const JubTileId&, double) {
    if (!m_loaded || !m_image.isNull() || !pngChunksFit(m_imageData)) return;
    QBuffer buffer(&m_imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A damaged header may claim any size: the picture is refused before anything is allocated.
    const QSize size = reader.size();
    // Counts four bytes a pixel in 64 bits: 4096 by 4096 comes to exactly 64 MiB and is still
    // decoded.
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > MaxDecodedBytes) return;
    QImage decoded;
    if (reader.read(&decoded)) m_image = decoded;
}

void JubRasterTile::Render(QPainter& painter, double, const JubTileId& targetTileId, bool, bool,
                           bool directRender, QTransform) const {
    PainterState state(painter);
    if (!m_tileId.isChild(targetTileId)) throw JubException("Target tile is not a child of this tile!");
    if (!m_loaded) return;
    const JubSettingsPtr settings = lockFile(m_file)->GetFileSource()->GetJubSettings();
    if (settings && settings->rasterTransparency()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(0.5);
    }
    const QTransform remembered = painter.worldTransform();
    if (m_image.isNull() || m_tileSize <= 0) return;
    const int d = targetTileId.GetLevel() - m_tileId.GetLevel();
    if (directRender) {
        // Each level down halves the side of the picture part shown: a 256 pixel tile gives 64 at
        // d = 2 and 0 at d = 9, where nothing is drawn. The test for 32 keeps the shift within the
        // type's width.
        const qint64 size = d >= 32 ? 0 : qint64(m_tileSize) >> d;
        if (size == 0) return;
        // The target's column counted from the tile's first column at that level: the fourth one
        // at d = 2 starts at 64 * 3 = 192.
        const qint64 left = size * (qint64(targetTileId.GetX(true)) - (qint64(m_tileId.GetX(true)) << d));
        const qint64 top = size * (qint64(targetTileId.GetY()) - (qint64(m_tileId.GetY()) << d));
        // Fills the unit square, so the caller's transform has to carry the target's place and
        // size.
        painter.drawImage(QRectF(0, 0, 1, 1), m_image, QRectF(left, top, size, size));
    } else {
        // Replaces the caller's transform instead of combining with it, which is why its offset
        // was remembered beforehand.
        painter.setWorldTransform(m_tileId.GetTransform(targetTileId, m_tileSize), false);
        painter.drawImage(QPointF(std::trunc(remembered.dx()), std::trunc(remembered.dy())), m_image);
    }
}

void JubRasterTile::Render(QPainter& painter, int, double, bool, bool, bool, QTransform) const {
    PainterState state(painter);
    if (m_image.isNull()) return;
    const QTransform t = painter.worldTransform();
    // The horizontal scale serves as the side in pixels to take from the picture's top left
    // corner, capped at the picture's size. A scale below 1 truncates to 0 and selects the whole
    // picture.
    const int s = int(t.m11());
    const QPointF at(int(t.dx()), int(t.dy()));
    if (s > 0)
        painter.drawImage(at, m_image, QRectF(0, 0, qMin(s, m_image.width()), qMin(s, m_image.height())));
    else
        painter.drawImage(at, m_image);
}

void JubRasterTile::RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                                 bool directRender, QTransform transform) const {
    // Exact comparison works when the caller passes back the value from GetZOrder or
    // GetNextObjectZOrder.
    if (zOrder == double(m_zorder))
        Render(painter, targetTileLevel, scaleFactor, false, true, directRender, transform);
}

void JubRasterTile::RenderZOrder(QPainter& painter, double scaleFactor, double zOrder,
                                 const JubTileId& targetTileId, bool directRender,
                                 QTransform transform) const {
    if (zOrder == double(m_zorder))
        Render(painter, scaleFactor, targetTileId, false, true, directRender, transform);
}

}  // namespace JubLib
