#pragma once
// The shape of a vector tile object in tile units (0 to 256, y downward) and its drawing: the
// render-assets form (the chart's own definitions, in passes) and the ENC form (what one S-52
// instruction draws). Points are single precision in the stored data; qreal is double here, so
// every computation that the stored data fixes to floats rounds explicitly.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtGui/QPolygonF>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/render/jub_inline_vector.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_render_types.h"
#include "chartengine/tiles/jub_sounding.h"

class QPainter;
class QLineF;

namespace JubLib {

class JubContext;
class JubFeature;
class JubRenderAssets;
class JubEncRenderAssets;
class JubTileRenderAssets;
class JubViewOptions;

// One stretch of a line in one tile, with how far the line goes on beyond its ends and the dash
// offset at its first point.
class JubChain {
public:
    JubChain() = default;
    JubChain(byte flags, QVector<QPointF> points)
        : m_flags((JubChainFlags)flags), m_points(std::move(points)) {}
    JubChain(byte flags, QVector<QPointF> points, qreal startExtension, qreal endExtension, qreal startOffset)
        : m_flags((JubChainFlags)flags),
          m_points(std::move(points)),
          m_startExtension(startExtension),
          m_endExtension(endExtension),
          m_startOffset(startOffset) {}
    // The points made where they stay, by makePoints(): a vector handed in would be moved in
    // once more, and a detailed tile builds thousands of chains.
    template <typename MakePoints, typename = decltype(QVector<QPointF>(std::declval<MakePoints&>()()))>
    JubChain(byte flags, MakePoints&& makePoints, qreal startExtension, qreal endExtension, qreal startOffset)
        : m_flags((JubChainFlags)flags),
          m_points(makePoints()),
          m_startExtension(startExtension),
          m_endExtension(endExtension),
          m_startOffset(startOffset) {}

    JubChainFlags flags() const { return m_flags; }
    const QVector<QPointF>& points() const { return m_points; }
    QPointF first() const { return m_points.first(); }
    QPointF at(size_t index) const { return m_points.at((int)index); }
    int count() const { return m_points.size(); }
    qreal startExtension() const { return m_startExtension; }
    qreal endExtension() const { return m_endExtension; }
    qreal startOffset() const { return m_startOffset; }
    bool masked() const { return m_flags & JubChainFlags_Masked; }
    bool reversed() const { return m_flags & JubChainFlags_Reversed; }

    // The points with the ends moved out by the extensions.
    const QVector<QPointF> linePoints() const;
    // Dash offset of the pen for this chain.
    void useOffset(QPenPtr pen) const;
    // The chain as a row of copies of image; segments too short for one copy are stroked with
    // defaultPen. Throws "Insufficient points" for fewer than two points.
    void drawLines(QPainter& painter, JubQImagePtr image, QPenPtr defaultPen, double scaleFactor) const;
    // Copies of image along line; offset is the part of a copy drawn before the line.
    void drawLines(QPainter& painter, JubQImagePtr image, QLineF line, qreal& offset,
                   double scaleFactor) const;

    JubChainFlags m_flags = JubChainFlags_None;
    QVector<QPointF> m_points;
    qreal m_startExtension = 0;
    qreal m_endExtension = 0;
    qreal m_startOffset = 0;
};

// Chains that follow each other: the last point of one is the first of the next.
class JubRing {
public:
    JubRing() = default;
    explicit JubRing(std::vector<JubChain> chains) : m_chains(std::move(chains)) {}
    explicit JubRing(JubInlineVector<JubChain> chains) : m_chains(std::move(chains)) {}
    // A ring of one chain, the chain made in place from args.
    template <typename... Args>
    explicit JubRing(std::in_place_t, Args&&... args)
        : m_chains(std::in_place, std::forward<Args>(args)...) {}
    JubRing(std::initializer_list<JubChain> chains) : m_chains(std::vector<JubChain>(chains)) {}
    const JubInlineVector<JubChain>& chains() const { return m_chains; }
    const QPolygonF toQPolygonF() const;
    void useOffsetForChains(QPenPtr pen) const;

    JubInlineVector<JubChain> m_chains;
};

class JubGeometryInterface {
public:
    virtual ~JubGeometryInterface() = default;
    // Pass 0 draws fills and background pens, pass 1 foreground pens; true when nothing is left
    // for a later pass.
    virtual bool Render(QPainter& painter, double scaleFactor,
                        const QSharedPointer<JubRenderAssets>& renderAssets,
                        const QSharedPointer<JubFeature>& feature,
                        const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                        const QSharedPointer<JubContext>& context, int pass) const = 0;
    // What one S-52 instruction draws.
    virtual bool Render(QPainter& painter, double scaleFactor,
                        QSharedPointer<JubEncRenderAssets> encRenderAssets,
                        QSharedPointer<JubFeature> feature,
                        QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                        QSharedPointer<JubContext> context) const = 0;
    // The kind: the low four bits of the object's geometry byte.
    virtual JubGeometryType Type() const = 0;
    // The whole byte, with the virtual and 63 bits the tile's selection and drawing read.
    virtual JubGeometryType geometryByte() const { return Type(); }
    virtual bool isPoint() const { return false; }
    virtual bool isLine() const { return false; }
    virtual bool isArea() const { return false; }
    // The box around the geometry's points in tile units, to leave out what a painter cannot show;
    // null where the geometry does not say (points, soundings, a single point).
    virtual QRectF bounds() const { return QRectF(); }
    // Made on first demand, then the same list on every call.
    virtual JubRenderPositionVectorPtr GetRenderPositions() const = 0;
    virtual JubRenderPosition GetRenderPosition(int index) const = 0;
    virtual int GetRenderPositionCount(bool forceCreation) const = 0;
};
typedef QSharedPointer<JubGeometryInterface> JubGeometryPtr;

// Test seam: when set, it answers the render-assets form in place of drawing, so that the
// tile's drawing order can be watched.
typedef std::function<bool(const JubGeometryInterface& geometry, QPainter& painter, double scaleFactor,
                           int pass)>
    JubGeometryRenderHook;
void JubSetGeometryRenderHook(JubGeometryRenderHook hook);
// Whether a hook is set: drawing that bypasses Render then takes Render.
bool JubGeometryRenderHooked();

class JubPointGeometry : public JubGeometryInterface {
public:
    JubPointGeometry(JubGeometryType type, const QVector<QPointF>& points) : m_type(type), m_points(points) {}
    JubPointGeometry(byte type, const QVector<QPointF>& points)
        : JubPointGeometry((JubGeometryType)type, points) {}
    // Throws JubNotImplementedException: points are drawn as render items.
    bool Render(QPainter&, double, const QSharedPointer<JubRenderAssets>&, const QSharedPointer<JubFeature>&,
                const QSharedPointer<JubTileRenderAssets>&, const QSharedPointer<JubContext>&,
                int) const override;
    // The area image at the first point.
    bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubEncRenderAssets> encRenderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override;
    JubGeometryType Type() const override { return (JubGeometryType)(m_type & JubGeometryType_Type); }
    JubGeometryType geometryByte() const override { return m_type; }
    bool isPoint() const override { return true; }
    JubRenderPositionVectorPtr GetRenderPositions() const override;
    JubRenderPosition GetRenderPosition(int index) const override { return GetRenderPositions()->at(index); }
    int GetRenderPositionCount(bool) const override { return GetRenderPositions()->size(); }
    const QVector<QPointF>& points() const { return m_points; }
    QPointF at(size_t index) const { return m_points.at((int)index); }
    size_t size() const { return (size_t)m_points.size(); }
    // The placement of point index, as GetRenderPositions() gives it, without making the list.
    JubRenderPosition renderPositionAt(size_t index) const;

private:
    const JubGeometryType m_type;
    const QVector<QPointF> m_points;
    mutable JubRenderPositionVectorPtr m_renderPositions;
};

class JubSoundingGeometry : public JubGeometryInterface {
public:
    JubSoundingGeometry(JubGeometryType type, const QVector<JubSounding>& soundings)
        : m_type(type), m_soundings(soundings) {}
    JubSoundingGeometry(byte type, const QVector<JubSounding>& soundings)
        : JubSoundingGeometry((JubGeometryType)type, soundings) {}
    // Soundings are drawn as render items: both forms draw nothing.
    bool Render(QPainter&, double, const QSharedPointer<JubRenderAssets>&, const QSharedPointer<JubFeature>&,
                const QSharedPointer<JubTileRenderAssets>&, const QSharedPointer<JubContext>&,
                int) const override {
        return false;
    }
    bool Render(QPainter&, double, QSharedPointer<JubEncRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubTileRenderAssets>, QSharedPointer<JubContext>) const override {
        return false;
    }
    JubGeometryType Type() const override { return (JubGeometryType)(m_type & JubGeometryType_Type); }
    JubGeometryType geometryByte() const override { return m_type; }
    JubRenderPositionVectorPtr GetRenderPositions() const override;
    JubRenderPosition GetRenderPosition(int index) const override { return GetRenderPositions()->at(index); }
    int GetRenderPositionCount(bool) const override { return GetRenderPositions()->size(); }
    const QVector<JubSounding>& GetSoundings() const { return m_soundings; }

private:
    const JubGeometryType m_type;
    const QVector<JubSounding> m_soundings;
    mutable JubRenderPositionVectorPtr m_renderPositions;
};

class JubLineGeometry : public JubGeometryInterface {
public:
    JubLineGeometry(JubGeometryType type, std::vector<JubChain> chains)
        : m_type(type), m_chains(std::move(chains)) {}
    JubLineGeometry(byte type, std::vector<JubChain> chains)
        : JubLineGeometry((JubGeometryType)type, std::move(chains)) {}
    bool Render(QPainter& painter, double scaleFactor, const QSharedPointer<JubRenderAssets>& renderAssets,
                const QSharedPointer<JubFeature>& feature,
                const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                const QSharedPointer<JubContext>& context, int pass) const override;
    bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubEncRenderAssets> encRenderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    JubGeometryType Type() const override { return (JubGeometryType)(m_type & JubGeometryType_Type); }
    JubGeometryType geometryByte() const override { return m_type; }
    bool isLine() const override { return true; }
    // One position: the middle of the middle segment of the first drawable chain, kept upright.
    JubRenderPositionVectorPtr GetRenderPositions() const override;
    JubRenderPosition GetRenderPosition(int index) const override { return GetRenderPositions()->at(index); }
    int GetRenderPositionCount(bool) const override { return GetRenderPositions()->size(); }
    void createRenderPositions() const;
    // Candidates for contour depth labels along the two longest chains.
    JubRenderPositionVectorPtr CreateContourLinePossibilities() const;
    void AddContourLinePossibilities(int chainIndex, JubRenderPositionVectorPtr result) const;
    void AddContourLinePossibility(int chainIndex, int pointIndex, JubRenderPositionVectorPtr result) const;
    const std::vector<JubChain>& chains() const { return m_chains; }
    size_t size() const { return m_chains.size(); }
    QRectF bounds() const override { return m_boundsKnown ? m_bounds : measureBounds(); }

private:
    // Strokes every unmasked chain with its own dash offset.
    void strokeChains(QPainter& painter, const QPenPtr& pen) const;
    // The box, found once: every drawing asks for it.
    QRectF measureBounds() const;

    const JubGeometryType m_type;
    const std::vector<JubChain> m_chains;
    mutable JubRenderPositionVectorPtr m_renderPositions;
    mutable bool m_boundsKnown = false;
    mutable QRectF m_bounds;
};

class JubAreaGeometry : public JubGeometryInterface {
public:
    JubAreaGeometry(JubGeometryType type, std::vector<JubRing> rings)
        : m_type(type), m_rings(std::move(rings)) {}
    JubAreaGeometry(byte type, std::vector<JubRing> rings)
        : JubAreaGeometry((JubGeometryType)type, std::move(rings)) {}
    // The rings as a tile builds them: a single ring stays in place, no allocation of its own.
    struct InPlace {};
    JubAreaGeometry(byte type, JubInlineVector<JubRing> rings, InPlace)
        : m_type((JubGeometryType)type), m_rings(std::move(rings)) {}
    // One ring of one chain, the chain made where it stays from its flags, points (made by
    // makePoints()), extensions and dash offset: a detailed tile builds thousands, each moved
    // three times through temporaries otherwise.
    template <typename MakePoints>
    JubAreaGeometry(byte type, InPlace, byte flags, MakePoints&& makePoints, qreal startExtension,
                    qreal endExtension, qreal startOffset)
        : m_type((JubGeometryType)type),
          m_rings(std::in_place, std::in_place, flags, std::forward<MakePoints>(makePoints), startExtension,
                  endExtension, startOffset) {}
    bool Render(QPainter& painter, double scaleFactor, const QSharedPointer<JubRenderAssets>& renderAssets,
                const QSharedPointer<JubFeature>& feature,
                const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                const QSharedPointer<JubContext>& context, int pass) const override;
    bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubEncRenderAssets> encRenderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    JubGeometryType Type() const override { return (JubGeometryType)(m_type & JubGeometryType_Type); }
    JubGeometryType geometryByte() const override { return m_type; }
    bool isArea() const override { return true; }
    // At most one position: the centroid of the outer ring when it covers more than half the
    // tile (or when forced) and runs clockwise on the screen.
    JubRenderPositionVectorPtr GetRenderPositions() const override;
    JubRenderPosition GetRenderPosition(int index) const override { return GetRenderPositions()->at(index); }
    int GetRenderPositionCount(bool forceCreation) const override;
    void createRenderPositions(bool forceCreation) const;
    void useOffsetForChains(QPenPtr pen) const;
    const JubInlineVector<JubRing>& rings() const { return m_rings; }
    // No ring reaches the tile's edge: the tile holds the whole area.
    bool liesInsideTile() const;
    // The path of every ring, filled odd-even so that inner rings cut holes.
    QPainterPath path() const;
    // Fills the area with the painter's brush and pen: one ring as a polygon (cheaper to draw than
    // a path), several as the path.
    void fill(QPainter& painter) const;
    QRectF bounds() const override { return m_boundsKnown ? m_bounds : measureBounds(); }
    // What pass 0 of Render fills an area of the feature with (a feature with an area definition),
    // set on the painter: Fill, then fill() draws the area as Render does; NoFill, nothing set
    // and nothing to fill; Stop, Render draws nothing more of the area. It depends on the
    // feature, the assets and their view alone, so the areas of one feature drawn one after the
    // other are filled alike.
    enum class FillStyle { Fill, NoFill, Stop };
    // What fill() asks of the painter before each area, asked once for areas filled one after
    // another on a painter whose device and transform stay.
    struct FillPlace {
        explicit FillPlace(const QPainter& painter);
        const QPaintDevice* device = nullptr;
        bool scaleOnly = false;
        double yScale = 0;
        // Qt's raster engine draws: rectangles handed over together fill alike.
        bool raster = false;
    };
    // fill() on a painter whose device and transform are place's.
    void fill(QPainter& painter, const FillPlace& place) const;
    // The rectangle that fill() on a painter of place's hands Qt's raster engine at once as one
    // polygon, which the engine takes for a rectangle: one ring of one chain of four points (or
    // five, closed) running along the axes clockwise on the screen from the top left. The engine
    // fills rectangles handed over together one by one, in their order, as it fills each alone.
    bool rectangleToFill(const FillPlace& place, QRectF& rect) const;
    static FillStyle setFillStyle(QPainter& painter, const QSharedPointer<JubRenderAssets>& renderAssets,
                                  const JubFeature* feature);
    // What setFillStyle would set, without setting it: for Fill the brush (the assets' own, or
    // kept alive by the choice) and the pen (none: no pen).
    struct FillChoice {
        FillStyle style = FillStyle::NoFill;
        const QBrush* brush = nullptr;
        QPenPtr pen;
        QBrushPtr kept;
    };
    static FillChoice fillChoice(const QSharedPointer<JubRenderAssets>& renderAssets,
                                 const JubFeature* feature);

private:
    void strokeChains(QPainter& painter, const QPenPtr& pen, bool withOffsets) const;
    QRectF measureBounds() const;

    const JubGeometryType m_type;
    const JubInlineVector<JubRing> m_rings;
    mutable JubRenderPositionVectorPtr m_renderPositions;
    mutable bool m_boundsKnown = false;
    mutable QRectF m_bounds;
};

// Whether a contour's depth (or its shallow or deep depth) lies in one of the view's depth
// filters of its feature type; a contour above the datum never does.
bool shouldDrawContour(QSharedPointer<JubFeature> feature, QSharedPointer<JubViewOptions> viewOptions);

}  // namespace JubLib
