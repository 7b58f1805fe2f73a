#pragma once
// The drawing state of one chart window: its chart set, view and image, the frame tiles of the
// view in drawing order, the caches that let the next render reuse the last one's work, and the
// label overlap checkers. One render of a frame at a time: a second RenderTiles while one runs is
// refused; everything else is used by the one rendering thread, serialised by the engine's
// callers.

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QMultiMap>
#include <QtCore/QMutex>
#include <QtCore/QQueue>
#include <QtCore/QRectF>
#include <QtCore/QScopedPointer>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QUuid>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTransform>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/query/jub_contour_intervals.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_render_item_filter.h"
#include "chartengine/render/jub_render_types.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_tile_interface.h"
#include "chartengine/tiles/jub_view.h"
#include "chartengine/tiles/tile_render_info.h"

namespace JubLib {

class JubFrame;
typedef QSharedPointer<JubView> JubViewPtr;

typedef QSharedPointer<JubFrame> JubFramePtr;

// One render assets object per chart file of a chart set, ordered by the file pointer.
typedef std::map<JubFilePtr, JubRenderAssetsPtr> JubRenderAssetsMap;
typedef QSharedPointer<JubRenderAssetsMap> JubRenderAssetsMapPtr;

// The engine's millisecond clock: wall-clock milliseconds since 1970.
Int64 GetCurrentTimeMSec();
// The same from a time of day, for the clock's arithmetic alone.
Int64 JubTimeMSec(Int64 seconds, Int64 microseconds);

// What a label or icon asks before it takes a rectangle.
class JubTextPlotInterface {
public:
    virtual void Clear() = 0;
    virtual bool Check(const QString& text, QRectF occupies) = 0;
    // Check, and on success Add.
    virtual bool CheckAndAdd(const QString& text, QRectF occupies) = 0;
    virtual void Add(const QString& text, QRectF occupies) = 0;
    virtual ~JubTextPlotInterface() = default;
};
typedef QSharedPointer<JubTextPlotInterface> JubOverlapCheckCallbackPtr;
typedef JubOverlapCheckCallbackPtr JubTextPlotPtr;

// Told the tile to draw; false stops the render.
class JubTileCallbackInterface {
public:
    virtual bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr renderInfo) = 0;
    virtual ~JubTileCallbackInterface() = default;
};
typedef QSharedPointer<JubTileCallbackInterface> JubTileCallbackPtr;

// Called before every tile of a render and once at its end.
class JubRenderProgressCallbackInterface {
public:
    virtual ~JubRenderProgressCallbackInterface() = default;
    virtual void RenderProgressCallback() = 0;

    float getPercentageComplete() const { return m_percentageComplete; }
    void setPercentageComplete(float value) { m_percentageComplete = value; }
    int getTileCount() const { return m_tileCount; }
    void setTileCount(int value) { m_tileCount = value; }
    int getTileIndex() const { return m_tileIndex; }
    void setTileIndex(int value) { m_tileIndex = value; }
    int getCachedCount() const { return m_cachedCount; }
    void setCachedCount(int value) { m_cachedCount = value; }
    JubFrame* getFrame() const { return m_frame; }
    void setFrame(JubFrame* frame) { m_frame = frame; }

    float m_percentageComplete = 0;
    int m_tileCount = 0;
    int m_tileIndex = 0;
    int m_cachedCount = 0;
    JubFrame* m_frame = nullptr;
};
typedef QSharedPointer<JubRenderProgressCallbackInterface> JubRenderProgressCallbackPtr;

// Whole-frame rendering reports no progress.
class RenderProgressRenderAllFrames : public JubRenderProgressCallbackInterface {
public:
    void RenderProgressCallback() override {}
};

// The 32-bit hashes that make up a label image's key: float bits, XOR of the parts.
UInt32 qrealHash(float value);
UInt32 vectorHash(const QVector<float>& values);
UInt32 rectHash(const QRect& rect);
UInt32 fontHash(const QFont& font);
UInt32 penHash(const QPen& pen);

// What shapes a label image. The 32-bit key alone may collide, so entries compare all of it.
struct JubTextImageKey {
    QString text;
    QFontPtr font;
    QPenPtr foregroundPen;
    QPenPtr outlinePen;
    UInt32 size = 0;
    int flags = 0;
    bool operator==(const JubTextImageKey& other) const;
    UInt32 hash() const;
};
struct JubTextImageEntry {
    JubTextImageKey key;
    JubQImagePtr image;
};
typedef QVector<JubTextImageEntry> JubTextImageBucket;

enum ChildQuadrant { ChildQuadrant_NW = 0, ChildQuadrant_NE = 1, ChildQuadrant_SW = 2, ChildQuadrant_SE = 3 };

class JubTileProcessorInterface {
public:
    virtual bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) = 0;
    virtual ~JubTileProcessorInterface() = default;
};

class JubRenderTileProcessorInterface {
public:
    virtual bool ProcessRenderTile(JubFrameTilePtr frameTile) = 0;
    virtual ~JubRenderTileProcessorInterface() = default;
};
typedef QSharedPointer<JubRenderTileProcessorInterface> JubRenderTileProcessorPtr;

class JubRenderCompositeTileProcessorInterface {
public:
    virtual bool ProcessRenderTiles(std::vector<JubFrameTilePtr> frameTiles) = 0;
    virtual ~JubRenderCompositeTileProcessorInterface() = default;
};
typedef QSharedPointer<JubRenderCompositeTileProcessorInterface> JubRenderCompositeTileProcessorPtr;

// One layer of a frame tile per callback.
class TileRenderTileProcessor : public JubTileProcessorInterface, public JubRenderTileProcessorInterface {
public:
    TileRenderTileProcessor(JubFrame* frame, JubFileWithBackgroundPtr file, JubTileCallbackPtr callback,
                            int layer)
        : m_frame(frame), m_jubFile(file), m_callback(callback), m_layer(layer) {}
    bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) override;
    bool ProcessRenderTile(JubFrameTilePtr frameTile) override;

private:
    [[maybe_unused]] JubFrame* m_frame;
    const JubFileWithBackgroundPtr m_jubFile;
    JubTileCallbackPtr m_callback;
    int m_layer;
};

// All layers of a frame tile in one callback.
class CompositeTileRenderProcessor : public JubTileProcessorInterface,
                                     public JubRenderCompositeTileProcessorInterface {
public:
    CompositeTileRenderProcessor(JubFrame* frame, JubFileWithBackgroundPtr file, JubTileCallbackPtr callback)
        : m_frame(frame), m_jubFile(file), m_callback(callback) {}
    bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) override;
    bool ProcessRenderTiles(std::vector<JubFrameTilePtr> frameTiles) override;

private:
    [[maybe_unused]] JubFrame* m_frame;
    const JubFileWithBackgroundPtr m_jubFile;
    JubTileCallbackPtr m_callback;
};

// Each pixel of frame (both RGB16) takes the canvas bilinearly smoothed, in 32nds, at its centre
// mapped by frameToCanvas (a rotation and a shift); beyond its edges the canvas's edge pixels stand
// in. Positions are in 65536ths of a canvas pixel: the first pixel's, rounded, plus whole steps
// across and down (each rounded). False for other formats or a canvas under 2 x 2 pixels.
bool JubTurnSmoothly(const QImage& canvas, QImage& frame, const QTransform& frameToCanvas);
// Only the frame's pixels within the areas, the steps counted from the anchor pixel (which may lie
// beyond the frame) instead of the first.
bool JubTurnSmoothly(const QImage& canvas, QImage& frame, const QTransform& frameToCanvas, const QRect* areas,
                     int count, QPoint anchor);

// Where the chart task's tile callback draws tiles: north up, straight onto the frame; turned, onto
// a north-up canvas of whole pixels around the frame, which Finish turns onto the frame in one
// piece, so that no seam opens between tiles and thin lines and hatches stay whole. The frame
// painter must outlive the canvas.
class JubTileCanvas {
public:
    // tilesOnly: nothing but JubFrame::DrawTileImage draws with painter(); the tiles are then held
    // until Finish, which draws of them only what the turn needs, and tells from them where the
    // kept picture holds.
    // clearFrame, when given, puts the frame's background on, which the frame does not hold yet: a
    // turn writes every pixel of the frame, so it is called only where something may show through
    // (no canvas could be made, the turn fell back to Qt's, or nothing was turned at all).
    JubTileCanvas(QPainter& framePainter, JubView& view, uint background565, bool tilesOnly = false,
                  std::function<void()> clearFrame = nullptr);
    ~JubTileCanvas();
    JubTileCanvas(const JubTileCanvas&) = delete;
    JubTileCanvas& operator=(const JubTileCanvas&) = delete;
    QPainter& painter() { return m_painter ? *m_painter : m_framePainter; }
    JubView& view() { return m_northUp ? *m_northUp : m_view; }
    // The view to pick the tiles with: turned, a little more than the frame, so that the smoothing
    // at the frame's edges takes tile pixels, not the canvas's background.
    JubViewPtr Covering(const JubViewPtr& view) const;
    // Turns what was drawn onto the frame; nothing to do north up. The turned picture and its canvas
    // are kept: a later view at the same turn moved by whole frame pixels takes from it what its
    // canvas shows the same, and turns only the rest.
    void Finish();
    // The next canvas takes nothing from the kept picture: a frame drawn anew.
    static void ForgetKept();
    // Where the turned frame takes its pixels from on the canvas, a little widened for the
    // smoothing: a tile drawn wholly outside it would never be seen. Null north up.
    const QPolygonF* Shown() const { return m_northUp ? &m_shown : nullptr; }

private:
    QTransform canvasToFrame() const;
    bool scrolledBy(const QPoint& from, QPoint& shift) const;
    QPoint anchor() const;
    // Looking at the pixels too where what was drawn does not tell; anchor is anchor()'s.
    bool sameUnder(const QRect& reused, const QTransform& frameToCanvas, bool look,
                   const QPoint& anchor) const;
    // Draws what was held onto the canvas: all of it, or only within rects (false, and nothing
    // drawn, when something other than a plain copy lies within them).
    void drawAll();
    bool drawWithin(const std::vector<QRect>& rects);
    // All of it where the turn of the whole frame reads it, the rest left as it was (false, and
    // nothing drawn, when something other than a plain copy lies there).
    bool drawShown();
    // With fresh, the kept picture already holds the frame but for those areas.
    void keepTurned(const QImage& frame, const QPoint& from, bool whole, const QRect* fresh = nullptr,
                    int count = 0);

    // Turned, what the canvas's painter copies onto it.
    struct Copies;

    QPainter& m_framePainter;
    JubView& m_view;
    QScopedPointer<Copies> m_copies;
    QScopedPointer<JubView> m_northUp;
    QImage m_canvas;
    QScopedPointer<QPainter> m_painter;
    QTransform m_toFrame;  // canvas pixels to frame pixels
    QPolygonF m_shown;
    Int64 m_originX = 0, m_originY = 0;  // the canvas's place on the pixel grid
    std::function<void()> m_clearFrame;  // until the frame holds its background or a whole turn
    void clearFrame();
};

class RenderAssetsMapFactory {
public:
    // Render assets for every chart file of the set, measuring fonts at the settings' display
    // resolution.
    static JubRenderAssetsMapPtr Create(JubFileWithBackgroundPtr file);
};

class JubFrame {
public:
    // Axis-aligned rectangles, a text once per frame or per tile when asked.
    class RectangleOverlapChecker : public JubTextPlotInterface {
    public:
        RectangleOverlapChecker() = default;
        RectangleOverlapChecker(QRectF tileBoundary, bool onePerTile, bool onePerFrame);
        // Keeps the recorded texts.
        void Clear() override {
            m_occupied = QVector<QRectF>();
            m_edges.clear();
            m_cells.clear();
            std::fill(m_grid.begin(), m_grid.end(), kEmptyCell);
            m_gridLinks.clear();
            m_offGrid.clear();
        }
        bool Check(const QString& text, QRectF occupies) override;
        bool CheckAndAdd(const QString& text, QRectF occupies) override;
        void Add(const QString& text, QRectF occupies) override;

        QVector<QRectF> m_occupied;
        // Their edges as Qt's intersects takes them, tested here without a call for each. A
        // rectangle of no area meets nothing: it is listed in no cell.
        struct Edges {
            double left, right, top, bottom;
        };
        std::vector<Edges> m_edges;
        // The occupied rectangles by the cells of a 64-pixel grid they touch, so that a frame's
        // thousands of labels are each checked against their neighbours only.
        QHash<quint64, QVector<int>> m_cells;
        // The cells around the boundary (1,024 pixels beyond it each side) in a table rather than
        // by hash: each cell holds its first three rectangles itself (-1 where it has fewer) and
        // links to the rest, each link a rectangle and the cell's next link (-1 ends); a render's
        // checker makes no list per cell. Nearly every label checked meets one placed before it:
        // the check reads the cell, then its rectangles' edges, instead of following a link to
        // each. And the rectangles too large or far for any cell.
        struct Cell {
            int first[3];
            int more;
        };
        static constexpr Cell kEmptyCell = {{-1, -1, -1}, -1};
        std::vector<Cell> m_grid;
        std::vector<std::pair<int, int>> m_gridLinks;
        int m_gridLeft = 0, m_gridTop = 0, m_gridWidth = 0, m_gridHeight = 0;
        QVector<int> m_offGrid;
        QRectF m_tileBoundary;
        QRectF m_frameBoundary;
        QSet<QString> m_tileStrings;
        QSet<QString> m_frameStrings;
        bool m_onePerTile = false;
        bool m_onePerFrame = true;

    private:
        // Where a cell is in the table; -1 for a cell outside it.
        long tableCell(int x, int y) const;
        // Whether a rectangle listed in the cell meets these edges (of a rectangle with an area).
        bool cellMeets(int x, int y, const Edges& edges) const;
        // Whether the rectangle meets none taken.
        bool meetsNoneTaken(const QRectF& occupies) const;
        // Whether a label of the text stands already where one a frame or a tile is allowed.
        bool textTaken(const QString& text) const;
        struct Placed;
        bool meetsNoneTaken(const QRectF& occupies, const Placed& placed) const;
        void add(const QString& text, const QRectF& occupies, const Placed& placed);
    };

    // Axis-aligned rectangles that must also lie wholly inside the bounding box; texts repeat.
    class RotatedRectangleOverlapChecker : public JubTextPlotInterface {
    public:
        explicit RotatedRectangleOverlapChecker(QRectF boundingBox) : m_boundingBox(boundingBox) {}
        void Clear() override { m_occupied = QVector<QRectF>(); }
        bool Check(const QString& text, QRectF occupies) override;
        bool CheckAndAdd(const QString& text, QRectF occupies) override;
        void Add(const QString& text, QRectF occupies) override;
        QRectF rect() const { return m_boundingBox; }

        QVector<QRectF> m_occupied;
        QRectF m_boundingBox;
        QTransform m_undoChartRotation;
        QSet<QString> m_tileStrings;
        QSet<QString> m_frameStrings;
    };

    static const int renderItemCacheLimit = 200;
    static const QColor m_defaultBackgroundColor;

    JubFrame();
    JubFrame(JubFileWithBackgroundPtr file, JubViewPtr view);
    ~JubFrame();
    JubFrame(const JubFrame&) = delete;
    JubFrame& operator=(const JubFrame&) = delete;

    // Another chart set also drops the render assets, caches and tile set of the old one; the
    // same set resets the render assets whose theme changed.
    void SetFile(JubFileWithBackgroundPtr file);
    void SetView(JubViewPtr view);
    // A null image is ignored; otherwise it is filled with the background.
    // Cleared to the background unless the caller writes every pixel itself.
    void SetImage(JubQImagePtr image, bool clear = true);
    void initBlankImage();
    void ClearImage();
    void Clear();

    void AddTile(JubFrameTilePtr tileToRender, QHash<JubTileId, bool>& tilesInFrame);
    void AddTile(JubFrameTilePtr tileToRender);
    void AddTiles(std::vector<JubFrameTilePtr> tilesToRender);
    // Throws JubException "Invalid chart index" for a file the set does not hold, and without a
    // view or chart set.
    void generateFrameTiles(int layer, int fileIndex, bool forceNewRender);
    // True when the view covers a tile of its level that the tile set lacks.
    bool HasViewChanged() const;
    // The view's native tiles at a level; the last answer is kept while the view's geometry and
    // the level stay the same. Null without an initialised view.
    JubTileIdVectorPtr NativeTiles(int level) const;
    bool hasViewChanged(JubTileIdVectorPtr viewTiles) const;
    JubTileIdVectorPtr GetTiles() const;
    QVector<JubTilePtr> GetRenderedTiles();

    // Refused (false, nothing touched) while another render of this frame runs; an exception
    // ends the render with false. A false from the tile callback stops it after that tile.
    bool RenderTiles(JubViewOptionsPtr viewOptions, JubTileCallbackPtr callback,
                     JubRenderProgressCallbackPtr progressCallback, int tileSize, int forceNewRender,
                     int overrideLevel);
    bool RenderTiles(JubViewOptionsPtr viewOptions, int layer, JubTileCallbackPtr callback, int tileSize,
                     int forceNewRender);
    bool ResumeRender(JubViewOptionsPtr viewOptions, JubTileCallbackPtr callback,
                      JubRenderProgressCallbackPtr progressCallback, int tileSize);
    bool ResumeRender(JubViewOptionsPtr viewOptions, int layer, JubTileCallbackPtr callback, int tileSize);
    void generateLayeredTilesToProcess(std::map<JubTileId, std::vector<JubFrameTilePtr>>& frameTilesToProcess,
                                       bool forceNewRender, int overrideLevel);
    void setContourIntervals(JubViewOptionsPtr viewOptions);
    void addViewOptionsToRenderAssets(JubViewOptionsPtr viewOptions);
    JubRenderAssetsMapPtr GetRenderAssetsMap();
    void CancelRenderChartToFrame() { m_cancelFrameRendering = true; }

    // Single-call rendering into the frame's image, nearest tiles first, labels last; a cancel
    // stops after the tile being drawn and skips the labels. Throws when the chart set, view or
    // image is missing or the file index is not in the set.
    void RenderChartToFrame(JubViewOptionsPtr viewOptions, JubRenderProgressCallbackPtr progressCallback,
                            bool useLayers);
    void RenderChartToFrame(JubViewOptionsPtr viewOptions, JubRenderProgressCallbackPtr progressCallback,
                            int layer, int fileIndex);
    // All layers through composite tiles, as the render loop draws them; default options when none.
    void RenderLayeredChartToFrame(JubViewOptionsPtr viewOptions,
                                   JubRenderProgressCallbackPtr progressCallback);
    void RenderRasterChartToFrame(JubViewOptionsPtr viewOptions,
                                  JubRenderProgressCallbackPtr progressCallback, int layer, int fileIndex);

    // Label and icon images. The item's chart file must be alive and in the chart set.
    JubQImagePtr GetTextImage(TileIdPtr tileId, JubRenderItem& renderItem);
    JubQImagePtr getTextImage(JubRenderItem& renderItem, double scaleFactor);
    // Station glyph, SVG symbol, file icon or image, with the depth drawn on; null when none.
    JubQImagePtr GetIcon(JubRenderItem& renderItem);
    // The frame rectangle of the icon at the first placement; empty for an icon index outside the
    // table or an item without placements.
    QRect GetIconRectangle(const JubRenderItem& renderItem, QTransform tileToFrame) const;
    // Throws JubNotImplementedException.
    QRect GetIconRectangle(const JubRenderItem& renderItem);
    QRect getTextCollisionRectangle(JubPresentationPtr presentation, JubRenderAssets& renderAssets,
                                    const JubRenderItem& renderItem, QTransform tileToFrame,
                                    int padding) const;

    // Per-tile render items, decluttered over the frame.
    void saveRenderItems(JubTileId tileId, int layer, JubRenderItemVectorPtr renderItems);
    JubRenderItemVectorPtr getRenderItems(const JubTileId& tileId, int layer);
    bool plottedItemCollides(JubPlottedItem& candidate) const;
    JubRenderItemVectorPtr FilterRenderItems(const JubTileId& tileId, JubFilePtr tileFile,
                                             JubViewOptionsPtr viewOptions,
                                             JubRenderItemVectorPtr rawRenderItems);
    JubRenderItemVectorPtr GetFilteredRenderItems(const JubTileId& tileId, JubFilePtr tileFile, int layer,
                                                  JubViewOptionsPtr viewOptions);
    // Copies of the items with their placements in frame pixels ÷ 256; the cached items keep theirs.
    JubRenderItemVectorPtr GetFilteredRenderItemsInFrameCoordinates(JubFrameTilePtr frameTile, int layer,
                                                                    JubViewOptionsPtr viewOptions);

    // The tile's image, tileSize pixels square in RGB16, or the cached image of an ancestor up to
    // oversampleLimit levels up; renderedTile receives the tile whose image it is.
    JubQImagePtr RenderTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId, JubTileRenderInfoPtr renderInfo,
                            JubTilePtr& renderedTile, bool useLayers, bool useCache, int tileSize,
                            int oversampleLimit);
    // The same into an image of size pixels whose top-left pixel lies at (gridLeft, gridTop) on the
    // view's pixel grid, which fixes the phase of the tile's area patterns.
    JubQImagePtr RenderTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId, JubTileRenderInfoPtr renderInfo,
                            JubTilePtr& renderedTile, bool useLayers, bool useCache, QSize size,
                            Int64 gridLeft, Int64 gridTop, int oversampleLimit);
    // What the chart task's tile callback does with a tile of the render loop: the tile's image (or
    // a cached ancestor's, up to oversampleLimit levels up) on view's pixel grid, levelsCoarser
    // levels coarser when the render runs at a coarser level, drawn by DrawTileImage. The tile
    // whose image was drawn; null when there was none.
    // A tile outside shown (in the painter's device pixels; null: all of the device) is prepared
    // for its labels, not drawn.
    JubTilePtr DrawTile(QPainter& painter, JubView& view, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                        JubTileRenderInfoPtr renderInfo, int levelsCoarser, int oversampleLimit,
                        const QPolygonF* shown = nullptr);
    // Draws the image of renderedTileId (tileId itself or an ancestor) at every place of view that
    // shows tileId, world copies included: onto whole pixels north up, else a little over its square
    // so that no pixel between two tiles is left out. A part (the image's pixels; null: all) is all
    // that is drawn: of the tile's own image what the frame shows, of an ancestor's what it holds.
    static void DrawTileImage(QPainter& painter, JubView& view, const JubTileId& tileId,
                              const JubTileId& renderedTileId, const QImage& image,
                              const QRect& part = QRect());
    // A non-null clip (device pixels) keeps the drawing, and the objects drawn, to that part.
    JubTilePtr RenderTileToDevice(QPaintDevice* paintDevice, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                  JubTileRenderInfoPtr renderInfo, bool useLayers, QTransform transform,
                                  const QRect& clip = QRect());
    JubTilePtr RenderCompositeTile(QPainter& painter, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                   JubTileRenderInfoPtr renderInfo, bool directRender);
    JubTilePtr RenderTile(QPainter& painter, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                          JubTileRenderInfoPtr renderInfo);

    // Draws the tile's line and splined texts now; returns every item of the tile left to draw.
    // Both passes take each item's presentation and render assets from the item's own chart file,
    // else from the tile's; an item whose chart has gone away is not drawn.
    JubRenderItemVectorPtr plotTextItems(QPainter& painter, TileIdPtr tileId, JubViewOptionsPtr viewOptions,
                                         JubTilePtr vectorTile, JubFilePtr tileFile);
    // The same drawing, as a drawn tile is recorded: of a composite tile only the line texts'
    // items are copied, and nothing is returned.
    void plotLineTexts(QPainter& painter, TileIdPtr tileId, JubTilePtr vectorTile, JubFilePtr tileFile);
    // The tiles' remaining items over the frame, by ascending z-order, labels checked per tile.
    void RenderRenderItems(QPainter& painter, JubViewOptionsPtr viewOptions, QVector<JubTilePtr> tiles,
                           QUuid uuid);

    // The fill value of the background in the image's pixel format.
    uint backgroundValue(QImage::Format format) const;
    // (red, green, blue) of a colour packed as RGB565 and RGB555.
    static uint packed565(uint rgb);
    static uint packed555(uint rgb);

    JubFileWithBackgroundPtr m_file;
    JubViewPtr m_view;
    JubQImagePtr m_image;
    JubViewOptionsPtr m_previousOptions;
    int m_tileSize = 256;
    JubTileIdVectorPtr m_renderTileIds;
    JubPlottedItems m_plottedItems;
    QHash<JubTileId, JubRenderItemVectorPtr> m_renderItems;
    QQueue<JubTileId> m_cachedTileIds;
    QHash<QString, int> m_framePlottedStrings;
    QHash<JubTileId, bool> m_tilesInFrame;
    std::vector<JubFrameTilePtr> m_cachedFrameTiles;
    std::map<JubTileId, std::vector<JubFrameTilePtr>> m_cachedLayerFrameTiles;
    QMultiMap<float, JubTileId> m_cachedTilesByDistance;
    JubRenderAssetsMapPtr m_renderAssets;
    Int64 m_lastRenderTimeMSec = 0;
    Int64 m_lastTileRenderStartTimeMSec = 0;
    Int64 m_lastLoadTimeMSec = 0;
    Int64 m_lastDecodeTimeMSec = 0;
    Int64 m_lastTextRenderTimeMSec = 0;
    JubTileId m_lastTileRendered;
    QMutex m_fillMutex;
    QMutex m_renderMutex;
    bool m_rendering = false;
    bool m_cancelFrameRendering = false;
    QMap<JubTileId, JubTilePtr> m_cachedCompositeTiles;
    QCache<JubTileId, JubTilePtr> m_cachedTiles;
    // A tile's image and the part of it drawn: a tile the frame shows only in part is drawn only
    // there, and whole once more of it is wanted.
    struct CachedTileImage {
        JubQImagePtr image;
        QRect part;  // null: the whole image
    };
    QCache<JubTileId, CachedTileImage> m_cachedTileImages;
    // Whether an ancestor's image drawn in part holds what a tile levels below it shows of itself.
    static bool coversDescendant(const CachedTileImage& ancestor, const JubTileId& id, int levels,
                                 const QSize& size, const QRect& part);
    JubContourIntervalSetCheckerPtr m_contourIntervalChecker;
    int m_tileRenderCount = 0;
    QColor m_backgroundColor;
    uint m_backgroundColorValue32 = 0xFFFFFFFF;
    uint m_backgroundColorValue565 = 0xFFFF;
    uint m_backgroundColorValue555 = 0x7FFF;
    QCache<uint, JubTextImageBucket> m_textImageCache;

private:
    // What a view's native tiles depend on.
    struct NativeTilesKey {
        double x = 0, y = 0, rotation = 0, mmpp = 0;
        int width = 0, height = 0, minTileSize = 0, maxLevel = 0, level = -1;
        bool operator==(const NativeTilesKey& o) const {
            return x == o.x && y == o.y && rotation == o.rotation && mmpp == o.mmpp && width == o.width &&
                   height == o.height && minTileSize == o.minTileSize && maxLevel == o.maxLevel &&
                   level == o.level;
        }
    };
    // The grid position of the image RenderTile is drawing, when it was given one.
    bool m_gridOriginSet = false;
    Int64 m_gridLeft = 0, m_gridTop = 0;
    mutable NativeTilesKey m_nativeTilesKey;
    mutable JubTileIdVectorPtr m_nativeTiles;

    void init();
    // With draw false the tile is prepared and recorded for the frame's labels but its image is not
    // drawn (null); it is cached so, and drawn when a later call asks for it drawn. A part (in the
    // image's pixels; null: all of it) is what the caller will show: an image not yet drawn is drawn
    // only there, and one whose part falls short is drawn again whole. With imagePart the caller
    // learns the part of the image handed back that is drawn (null: all of it), and an ancestor drawn
    // in part may stand in where its part holds the tile's; without, only whole ancestors do.
    JubQImagePtr renderTileImage(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                 JubTileRenderInfoPtr renderInfo, JubTilePtr& renderedTile, bool useLayers,
                                 bool useCache, QSize size, const Int64* grid, int oversampleLimit,
                                 bool draw = true, const QRect& part = QRect(), QRect* imagePart = nullptr);
    JubTilePtr prepareCompositeTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                    JubTileRenderInfoPtr renderInfo);
    void setBackgroundColor(QColor color);
    // A null painter records the tile without drawing its line texts (a tile prepared for its
    // labels alone).
    void recordTile(QPainter* painter, TileIdPtr tileId, JubViewOptionsPtr viewOptions, JubTilePtr tile,
                    JubFilePtr tileFile, JubFrameTilePtr frameTile);
    JubRenderAssetsPtr assetsOf(const JubFilePtr& file);
    // A null painter leaves the line texts undrawn. Without `keep` only the line texts are
    // taken from a composite tile, and the list returned is empty.
    JubRenderItemVectorPtr plotTextItems(QPainter* painter, TileIdPtr tileId, JubViewOptionsPtr viewOptions,
                                         JubTilePtr vectorTile, JubFilePtr tileFile, bool keep = true);
    JubQImagePtr cachedTextImage(const JubTextImageKey& key, const std::function<JubQImagePtr()>& draw);
    void drawTileIntoFrame(QPainter& painter, const JubTilePtr& tile, bool raster);
};

}  // namespace JubLib
