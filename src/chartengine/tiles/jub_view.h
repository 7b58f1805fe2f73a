#pragma once
// What one chart window shows: a frame of pixels centred on a point in Mercator metres, at a scale
// in Mercator metres per pixel, rotated so that the top of the frame points to the bearing
// m_rotation (radians, clockwise from north). From these it keeps the pixel transforms, the
// frame's outline in root coordinates, the level whose tiles are drawn and how far the frame
// reaches across the date line; as a tile filter it tells the tile indexes which tiles it needs.
//
// Two pixel conventions, both with x to the right and the centre at (width / 2, height / 2): root
// space (root transform, RootToPixel, tile corners and transforms, Includes) counts y downward
// from the top edge, Mercator space (MMToPixel, LocationToPixel, PixelToLocation) upward from the
// bottom edge.
//
// The view refuses what would make its geometry meaningless: a scale that is zero, negative or not
// finite, a level outside 0 to 30 (or any level before the minimum tile size is known), a minimum
// tile size below 1, and a centre or rotation that is not finite. Such a setter keeps the old
// value; a constructor given such a scale takes the default scale.

#include <QtCore/QMap>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtGui/QTransform>
#include <map>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/tiles/jub_polygon.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_tile_range.h"
#include "chartengine/tiles/transform.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

class JubView : public JubTileFilterInterface {
public:
    // Not initialised: no frame size, minimum tile size or level. Until set, the scale is the whole
    // world in 256 pixels, north up, centred on (0, 0).
    JubView();
    JubView(int width, int height, double mmpp, double rotation, const JubLocation& location,
            int minTileSize);
    JubView(int width, int height, double mmpp, double rotation, const JubMMPointF& centerMM,
            int minTileSize);
    JubView(int width, int height, double mmpp, double rotation, const JubMMPoint& centerMM, int minTileSize);
    ~JubView() override;

    void SetFrameSize(int width, int height);
    void SetCenterPoint(const JubLocation& location);
    void SetCenterPoint(double lat, double lon);
    void SetCenterPoint(const JubMMPointF& centerMM);
    void SetCenterPoint(const JubMMPoint& centerMM);
    void SetRotation(double rotation);
    void Rotate(double rotation);
    // Also sets the level (once the minimum tile size is known).
    void SetMMPerPixel(double mpp);
    // Also sets the scale: the level's tiles √2 × the minimum tile size across.
    void SetLevel(int level);
    // Recomputes only the level.
    void SetMinTileSize(int minTileSize);

    double GetMMPerPixel() const { return m_mmpp; }
    double GetRotation() const { return m_rotation; }
    JubMMPointF GetCenterPoint() const { return m_centerMM; }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    int GetMinTileSize() const { return m_minTileSize; }
    bool isInitialized() const { return m_frameHeight != -1 && m_minTileSize != -1 && m_maxLevel != -1; }

    bool Includes(JubTileId tileId) override;
    int MinRootX() override { return m_minRootX; }
    bool DateLineCrossEtoW() const override { return m_minRootX < 0; }
    int MaxRootX() override { return m_maxRootX; }
    bool DateLineCrossWtoE() const override { return m_maxRootX > 1; }
    int MaxLevel() override { return m_maxLevel; }
    QPointF CenterRoot() override;

    JubPixelPointF MMToPixel(const JubMMPointF& mmPoint) const;
    JubPixelPointF RootToPixel(const JubRootPointF& rootPoint) const;
    // The longitude lands on the side of the date line the frame shows.
    JubPixelPointF LocationToPixel(const JubLocation& location) const;
    JubLocation PixelToLocation(const JubPixelPointF& point) const;
    JubLocation PixelToLocation(const JubPixelPoint& point) const;
    JubPixelPointF TopLeftPixel(const TileIdPtr tileId) const;
    JubPixelPointF TopRightPixel(const TileIdPtr tileId) const;
    JubPixelPointF BottomLeftPixel(const TileIdPtr tileId) const;
    JubPixelPointF BottomRightPixel(const TileIdPtr tileId) const;

    // The tile's unit square onto its place in root-space pixels (rotated by −m_rotation).
    QTransform QPainterTileToFrame(JubTileId tileId) const;
    QTransform QPainterTileToFrame(TileIdPtr tileId) const { return QPainterTileToFrame(*tileId); }
    // As QPainterTileToFrame with the rotation's sign turned; tileSize is not used.
    QTransform TileToFrame(JubTileId tileId) const;
    QTransform TileToFrame(TileIdPtr tileId) const { return TileToFrame(*tileId); }
    QTransform TileToFrame(JubTileId tileId, int tileSize) const;
    QSizeF GetFrameTileSize(JubTileId tileId) const;
    // Tile units per pixel of a tile-to-frame transform.
    static double TileToFrameScaleFactor(QTransform transform);
    double TileToFrameScaleFactor(JubTileId tileId) const {
        return TileToFrameScaleFactor(TileToFrame(tileId));
    }

    // The included tiles of nativeLevel below currentTileId, then below the western and eastern
    // world copies when the frame reaches them; null until the view is initialised. At the level of
    // currentTileId itself (the root's, 0), the start tiles are the ones tested and listed.
    JubTileIdVectorPtr GetNativeTiles(JubTileId currentTileId, int nativeLevel);
    // The tile in every world copy whose part the frame shows it in: its wrapped column shifted by
    // whole worlds, west to east; the tile as it is when the frame shows it nowhere (a tile just
    // beside the frame may still reach into it with a label).
    std::vector<JubTileId> Places(const JubTileId& tileId);
    // Frame pixels across the whole world (one root unit).
    double WorldPixels() const { return WebMercator::ec / m_mmpp; }
    bool NorthUp() const { return m_rotation == 0; }
    // North up, frames draw tiles on a whole-pixel grid of the world at the view's scale (levelsCoarser
    // levels coarser: pixels 2^levelsCoarser times as large), the same for every frame of that scale:
    // tiles that share an edge share its pixel, and a tile's image keeps its size and pattern phase
    // from frame to frame. GridX and GridY place a root coordinate on it; GridOriginX and GridOriginY
    // are the grid pixel of the frame's top-left corner.
    Int64 GridX(double rootX, int levelsCoarser = 0) const;
    Int64 GridY(double rootY, int levelsCoarser = 0) const;
    Int64 GridOriginX() const;
    Int64 GridOriginY() const;
    // North up: the tile's unit square onto its whole pixels of the frame.
    QTransform GridTileToFrame(const JubTileId& tileId) const;
    // Frame tiles grouped by tile id; each id belongs to the first chart file that supplies it.
    static std::map<JubTileId, std::vector<QSharedPointer<JubFrameTileInterface>>> MapLayeredFrameTiles(
        const std::vector<QMap<JubLayerTileId, QSharedPointer<JubFrameTileInterface>>>& layeredFrameTiles);

    // Not provided: throw JubNotImplementedException "Not implemented yet!".
    void Translate(const JubPixelPoint& movement);
    void Translate(const JubPixelPointF& movement);
    void PinchStart(const JubPixelPoint& point1, const JubPixelPoint& point2);
    JubPolygon PixelCoverage(JubTileId tileId);
    void RemapPoints(const JubPixelPointF& start1, const JubPixelPointF& start2, const JubPixelPointF& end1,
                     const JubPixelPointF& end2);
    void PinchGesture(const JubPixelPoint& position1, const JubLocation& location1, JubPixelPoint position2,
                      const JubLocation& location2);

    // The frame's outline in root coordinates: TL, TR, BR, BL and TL again.
    const JubPolygon& RootCoverage() const { return m_rootCoverage; }

private:
    void init(int width, int height, double mmpp, double rotation, const JubMMPointF& centerMM,
              int minTileSize);
    void createFrameTransform();
    QTransform getTileTransform(JubTileId tileId, double* edge = nullptr) const;
    QTransform tileTransform(JubTileId tileId, double angle) const;
    void getNativeTiles(JubTileId currentTileId, JubTileIdVectorPtr tilesAtLevel, int nativeLevel);

    double m_mmpp;
    double m_rotation;
    JubMMPointF m_centerMM;
    int m_frameWidth;
    int m_frameHeight;
    Transform m_pixelToMM;
    Transform m_pixelToRoot;
    JubPolygon m_rootCoverage;
    int m_minRootX;
    int m_maxRootX;
    int m_minTileSize;
    int m_maxLevel;
    // Bounding box of the corners, for the tile test's first rejection.
    double m_cornerMinX, m_cornerMaxX, m_cornerMinY, m_cornerMaxY;
};

}  // namespace JubLib
