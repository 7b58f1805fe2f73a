// A whole chart drawn into the frame's own image in one call, without a tile callback.

#include <QtCore/QDebug>
#include <QtCore/QMap>
#include <cmath>

#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/tiles/jub_raster_tile.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// Callers pass a step of 100 / (tile count + 1). Four tiles give a step of 20, so the reports run
// 20, 40, 60, 80 and a finished render does not report 100.
void report(const JubRenderProgressCallbackPtr& progress, int tileNumber, double step) {
    if (!progress) return;
    progress->m_tileIndex = tileNumber;
    progress->m_percentageComplete = (float)(step * tileNumber);
    progress->RenderProgressCallback();
}

// Fills the callback's fields without calling it, so the first notice comes after the first tile,
// and a chart without tiles gives none.
void startProgress(const JubRenderProgressCallbackPtr& progress, JubFrame* frame, int tileCount) {
    if (!progress) return;
    progress->m_frame = frame;
    progress->m_tileIndex = 0;
    progress->m_tileCount = tileCount;
}

}  // namespace

// Picks the layered or the single-layer path, then clears the scale flag. A cancelled render
// returns normally and clears it too; an exception leaves it set, so the next call drops the
// prerendered assets again.
void JubFrame::RenderChartToFrame(JubViewOptionsPtr viewOptions,
                                  JubRenderProgressCallbackPtr progressCallback, bool useLayers) {
    if (viewOptions && viewOptions->scaleFactorChanged())
        JubS52SymbologyStore::instance()->ClearPrerenderedAssets();
    if (useLayers)
        RenderLayeredChartToFrame(viewOptions, progressCallback);
    else
        RenderChartToFrame(viewOptions, progressCallback, 0, 0);
    if (viewOptions) viewOptions->resetScaleFactorChanged();
}

void JubFrame::drawTileIntoFrame(QPainter& painter, const JubTilePtr& tile, bool raster) {
    QTransform rotate;
    rotate.rotateRadians(-2 * m_view->GetRotation(), Qt::ZAxis);
    // Qt applies the left factor first, so the turn is made about the tile's own origin before the
    // tile is placed in the frame. Swapping the factors would turn about the frame's origin.
    const QTransform transform = rotate * m_view->TileToFrame(tile->TileId());
    double scaleFactor;
    if (raster) {
        scaleFactor = JubView::TileToFrameScaleFactor(transform);
    } else {
        // Gives tile units per frame pixel, taken from the mapped diagonal so that rotation does
        // not change it. A tile 256 pixels square has a diagonal of about 362.04, and 1.41421 /
        // 362.04 is 1/256.
        const QPointF tl = transform.map(QPointF(0, 0));
        const QPointF br = transform.map(QPointF(1, 1));
        const float diagonal = (float)std::hypot(br.x() - tl.x(), br.y() - tl.y());
        scaleFactor = 1.4142135623730951 / diagonal;
    }
    painter.save();
    painter.setTransform(transform, false);
    // A raster tile's level form places its picture in pixels; its own-target form fills the
    // unit square the transform maps.
    if (raster)
        tile->Render(painter, scaleFactor, tile->TileId(), false, false, true, QTransform());
    else
        tile->Render(painter, m_view->MaxLevel(), scaleFactor, true, false, true, QTransform());
    painter.restore();
}

void JubFrame::RenderChartToFrame(JubViewOptionsPtr viewOptions,
                                  JubRenderProgressCallbackPtr progressCallback, int layer, int fileIndex) {
    if (!m_image || m_image->isNull()) throw JubException("Frame has no image");
    QPainter painter(m_image.data());
    // Cleared at the start, so a cancel asked for before this call has no effect.
    m_cancelFrameRendering = false;
    if (progressCallback) progressCallback->m_frame = this;
    generateFrameTiles(layer, fileIndex, true);
    // Tiles make their render items from the options their render assets hold.
    if (!viewOptions) viewOptions = JubViewOptionsPtr(new JubViewOptions);
    addViewOptionsToRenderAssets(viewOptions);
    // Ids of an earlier render would be met again, or drawn twice.
    m_cachedTilesByDistance.clear();
    QMap<JubTileId, JubFrameTilePtr> tilesToProcess;
    const std::vector<JubFrameTilePtr> frameTiles = m_cachedFrameTiles;
    for (const JubFrameTilePtr& frameTile : frameTiles) {
        if (!frameTile) continue;
        const JubTileId source = frameTile->getSourceTileId();
        // Several frame tiles can share one source tile. The first one met supplies the file,
        // offset and distance, and the source is drawn once.
        if (tilesToProcess.contains(source)) continue;
        tilesToProcess.insert(source, frameTile);
        m_cachedTilesByDistance.insert(frameTile->getDistanceSqr(), source);
    }
    const int tileCount = tilesToProcess.size();
    startProgress(progressCallback, this, tileCount);
    const double step = 100.0 / (tileCount + 1);
    int tileNumber = 0;
    QVector<JubTilePtr> tiles;
    const JubRenderAssetsMapPtr assets = GetRenderAssetsMap();
    const QList<JubTileId> order = m_cachedTilesByDistance.values();
    for (const JubTileId& sourceTileId : order) {
        const JubFrameTilePtr frameTile = tilesToProcess.value(sourceTileId);
        if (!frameTile) continue;
        const JubFilePtr tileFile = frameTile->getFile().toStrongRef();
        // The file is held only weakly here, so one closed meanwhile costs just its tile. A
        // skipped tile does not advance tileNumber, which leaves the last percentage lower.
        if (!tileFile) continue;
        const JubBlockPtr block =
            tileFile->GetFileSource()->GetBlock(frameTile->getOffset(layer), JubBlockId_ANY);
        const auto found = assets->find(tileFile);
        const JubTilePtr tile =
            JubVectorTile::Create(sourceTileId, layer, block, tileFile.toWeakRef(),
                                  found == assets->end() ? JubRenderAssetsPtr() : found->second, 0, true,
                                  JubTileOptions_RenderItems);
        if (!tile) continue;
        tiles.append(tile);
        drawTileIntoFrame(painter, tile, false);
        report(progressCallback, ++tileNumber, step);
        // Tested between tiles, so a cancelled render leaves whole tiles in the image but goes
        // without the items pass below.
        if (m_cancelFrameRendering) return;
    }
    // Items come after the last tile, since one that reaches over a tile's edge would be painted
    // over by a neighbour drawn later.
    RenderRenderItems(painter, viewOptions, tiles, QUuid());
}

// Unlike the vector path, this one does not use the view options, draws tiles in the order of
// their ids instead of by distance, and has no items pass at the end.
void JubFrame::RenderRasterChartToFrame(JubViewOptionsPtr, JubRenderProgressCallbackPtr progressCallback,
                                        int layer, int fileIndex) {
    if (!m_image || m_image->isNull()) throw JubException("Frame has no image");
    QPainter painter(m_image.data());
    m_cancelFrameRendering = false;
    if (progressCallback) progressCallback->m_frame = this;
    generateFrameTiles(layer, fileIndex, true);
    QMap<JubTileId, JubFrameTilePtr> tilesToProcess;
    const std::vector<JubFrameTilePtr> frameTiles = m_cachedFrameTiles;
    for (const JubFrameTilePtr& frameTile : frameTiles)
        if (frameTile && !tilesToProcess.contains(frameTile->getSourceTileId()))
            tilesToProcess.insert(frameTile->getSourceTileId(), frameTile);
    const int tileCount = tilesToProcess.size();
    startProgress(progressCallback, this, tileCount);
    const double step = 100.0 / (tileCount + 1);
    int tileNumber = 0;
    for (auto it = tilesToProcess.cbegin(); it != tilesToProcess.cend(); ++it) {
        const JubFilePtr tileFile = it.value()->getFile().toStrongRef();
        if (!tileFile) continue;
        const JubBlockPtr block =
            tileFile->GetFileSource()->GetBlock(it.value()->getOffset(layer), JubBlockId_ANY);
        const QSharedPointer<JubRasterTile> tile(
            new JubRasterTile(it.key(), layer, block, tileFile.toWeakRef(), true));
        // The tile gets a weak reference to its own shared pointer, which does not exist yet while
        // the constructor runs.
        tile->SetSelf(tile.toWeakRef());
        // Raster pictures are decoded before they can be drawn.
        tile->PreRender(it.key(), 1.0);
        drawTileIntoFrame(painter, tile, true);
        report(progressCallback, ++tileNumber, step);
        if (m_cancelFrameRendering) return;
    }
}

void JubFrame::RenderLayeredChartToFrame(JubViewOptionsPtr viewOptions,
                                         JubRenderProgressCallbackPtr progressCallback) {
    if (!m_image || m_image->isNull()) throw JubException("Frame has no image");
    if (!viewOptions) viewOptions = JubViewOptionsPtr(new JubViewOptions);
    m_cancelFrameRendering = false;
    if (progressCallback) progressCallback->m_frame = this;
    // A copy, so later changes to the caller's options do not alter what is remembered. Null
    // options have to be replaced before this line, which dereferences them.
    m_previousOptions = JubViewOptionsPtr(new JubViewOptions(*viewOptions));
    setContourIntervals(viewOptions);
    m_tileSize = 256;
    generateLayeredTilesToProcess(m_cachedLayerFrameTiles, true, -1);
    addViewOptionsToRenderAssets(viewOptions);
    const QList<JubTileId> order = m_cachedTilesByDistance.values();
    const int tileCount = order.size();
    startProgress(progressCallback, this, tileCount);
    const double step = 100.0 / (tileCount + 1);
    int tileNumber = 0;
    QPainter painter(m_image.data());
    // Tile images are drawn into the frame as the chart task's tile callback draws them.
    for (const JubTileId& id : order) {
        const auto frameTiles = m_cachedLayerFrameTiles.find(id);
        if (frameTiles == m_cachedLayerFrameTiles.end() || frameTiles->second.empty()) continue;
        const JubFrameTilePtr frameTile = frameTiles->second.front();
        const TileIdPtr tileId = frameTile->getFrameTileIdPtr();
        const JubTileRenderInfoPtr info(new TileRenderInfo(0, 0, frameTile));
        // Rounded up: a width of 200.3 asks for 201 pixels, so the image is slightly shrunk when
        // drawn and not stretched.
        const int tileSize = (int)std::ceil(m_view->GetFrameTileSize(*tileId).width());
        JubTilePtr rendered;
        const JubQImagePtr image = RenderTile(viewOptions, tileId, info, rendered, true, true, tileSize, 0);
        // Both are needed: the image holds the pixels, and rendered holds the id that places them.
        // The target is 1 by 1 because the transform maps the tile's unit square to the frame.
        if (image && rendered) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setWorldTransform(m_view->QPainterTileToFrame(rendered->TileId()));
            painter.drawImage(QRectF(0, 0, 1, 1), *image);
            painter.restore();
        }
        // Counted even when no image came back, while the other two paths count only tiles they
        // drew.
        report(progressCallback, ++tileNumber, step);
        if (m_cancelFrameRendering) return;
    }
    RenderRenderItems(painter, viewOptions, GetRenderedTiles(), QUuid());
}

}  // namespace JubLib
