#pragma once
// Where depth contour labels go inside one vector tile: candidates at a fixed spacing along each
// chain, thinned by a nest of occupancy grids so that each cell holds one label, finer grids for
// the deeper zoom levels; each accepted label is kept for the level at which it first fits.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <vector>

#include "chartengine/render/jub_render_item.h"

namespace JubLib {

class JubChain;
class JubLineGeometry;

class JubContourLabelCallbackInterface {
public:
    virtual void ContourLabelCallback(int level, double x, double y, double angle) = 0;
    virtual ~JubContourLabelCallbackInterface() = default;
};
typedef QSharedPointer<JubContourLabelCallbackInterface> JubContourLabelCallbackPtr;

// Records each label in the list of the level it was added at.
class DepthContourCallback : public JubContourLabelCallbackInterface {
public:
    explicit DepthContourCallback(JubRenderPositionVectorsPtr positions)
        : m_positions(std::move(positions)) {}
    void ContourLabelCallback(int level, double x, double y, double angle) override;

    JubRenderPositionVectorsPtr m_positions;
};

class JubGridNest {
public:
    JubGridNest() : JubGridNest(4, 0.3, 0, JubContourLabelCallbackPtr()) {}
    JubGridNest(int gridSize, double deadspace, int overzoomLevels, JubContourLabelCallbackPtr callback);

    // The lowest level at which a label at (x, y) (tile fractions) fits, or -1.
    int LowestFit(double x, double y) const;
    // Fits at level and every finer level.
    bool Fits(int level, double x, double y) const;
    // Occupies the label's cell at level and every finer level.
    void Add(int level, double x, double y, double angle);
    int levels() const { return m_levels; }

private:
    struct Cell {
        int row, column;
        double insideX, insideY;
    };
    Cell cellOf(int level, double x, double y) const;
    bool fitsAt(int level, double x, double y) const;

    int m_gridSize;
    int m_levels;
    double m_deadspace;
    std::vector<std::vector<bool>> m_grids;  // per level, row-major bit sets
    JubContourLabelCallbackPtr m_callback;
};

class JubContourLabel {
public:
    JubContourLabel() : JubContourLabel(4, 0.3, 100, 6, 60, 0) {}
    JubContourLabel(int gridSize, double deadspace, int chainsPerFeature, int labelsPerChain,
                    int distanceBetween, int overzoomLevels);

    // Empties the per-level lists; the occupied cells stay.
    void InitRenderPositions();
    void Add(JubLineGeometry& line);
    int GetLevelCount() const { return m_levelCount; }
    int levelCount() const { return m_levelCount; }
    // The shared list of a level; null for a level the placer does not hold.
    JubRenderPositionVectorPtr GetRenderPositions(int level) const;

    void add(const JubChain& chain);
    void add(const QVector<QPointF>& points);
    // Offers one label at a point in tile fractions.
    void add(JubTilePointF& point, double angle);
    static QPointF betweenPoint(QPointF& start, QPointF& end, double t) { return t * start + (1 - t) * end; }
    const JubGridNest& gridNest() const { return m_gridNest; }

private:
    JubGridNest m_gridNest;
    int m_chainsPerFeature;
    int m_labelsPerChain;
    int m_distanceBetween;
    int m_levelCount;
    JubRenderPositionVectorsPtr m_positions;
};

}  // namespace JubLib
