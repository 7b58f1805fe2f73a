#pragma once
// Stand-in until the geometries are built: the chains, rings and the four geometry classes a
// vector object is made of, holding their elements and their label positions, and drawing nothing
// yet. Render is virtual so that the drawing code can be handed any geometry; until geometries
// draw, a process-wide hook (set by tests only) answers their Render calls.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <functional>

#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/tiles/jub_sounding.h"

class QPainter;

namespace JubLib {

class JubContext;
class JubFeature;
class JubRenderAssets;
class JubTileRenderAssets;

// A run of vertices in tile units with the modifiers that apply to it when drawn.
class JubChain {
public:
    JubChain() = default;
    JubChain(byte flags, QVector<QPointF> points)
        : m_flags((JubChainFlags)flags), m_points(std::move(points)) {}

    JubChainFlags m_flags = (JubChainFlags)0;
    QVector<QPointF> m_points;
    qreal m_startExtension = 0;
    qreal m_endExtension = 0;
    qreal m_startOffset = 0;
};
typedef QVector<JubChain> JubRing;

class JubGeometryInterface {
public:
    virtual ~JubGeometryInterface() = default;
    // Pass 0 draws the background parts, pass 1 the foreground; true when nothing is left for a
    // later pass.
    virtual bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                        QSharedPointer<JubFeature> feature,
                        QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                        QSharedPointer<JubContext> context, int pass) const = 0;
    virtual JubGeometryType Type() const = 0;
    // Made on first demand, then the same list on every call: one per point or sounding, the
    // middle of the first unmasked chain's middle segment for a line, the centroid of a large
    // enough outer ring for an area. Null for a geometry without positions.
    virtual JubRenderPositionVectorPtr GetRenderPositions() const { return {}; }
    bool isPoint() const { return (Type() & JubGeometryType_Type) == JubGeometryType_Point; }
    bool isLine() const { return (Type() & JubGeometryType_Type) == JubGeometryType_Line; }
    bool isArea() const { return (Type() & JubGeometryType_Type) == JubGeometryType_Area; }
};
typedef QSharedPointer<JubGeometryInterface> JubGeometryPtr;

// What a stand-in geometry's Render answers: the hook's answer when one is set, else true.
typedef std::function<bool(const JubGeometryInterface& geometry, QPainter& painter, double scaleFactor,
                           int pass)>
    JubGeometryRenderHook;
void JubSetGeometryRenderHook(JubGeometryRenderHook hook);
bool JubCallGeometryRenderHook(const JubGeometryInterface& geometry, QPainter& painter, double scaleFactor,
                               int pass);

// The label positions of each element kind.
JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<QPointF>& points);
JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubChain>& chains);
JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubRing>& rings);
JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubSounding>& soundings);

// The four geometry classes share their shape: a type byte and a vector of elements.
template <typename Element>
class JubElementGeometry : public JubGeometryInterface {
public:
    JubElementGeometry(byte type, QVector<Element> elements)
        : m_type(type), m_elements(std::move(elements)) {}
    bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets>,
                QSharedPointer<JubFeature>, QSharedPointer<JubTileRenderAssets>, QSharedPointer<JubContext>,
                int pass) const override {
        return JubCallGeometryRenderHook(*this, painter, scaleFactor, pass);
    }
    JubGeometryType Type() const override { return (JubGeometryType)m_type; }
    JubRenderPositionVectorPtr GetRenderPositions() const override {
        if (!m_renderPositions) m_renderPositions = JubCreateRenderPositions(m_elements);
        return m_renderPositions;
    }
    const QVector<Element>& elements() const { return m_elements; }

private:
    byte m_type;
    QVector<Element> m_elements;
    mutable JubRenderPositionVectorPtr m_renderPositions;
};

class JubPointGeometry : public JubElementGeometry<QPointF> {
    using JubElementGeometry::JubElementGeometry;
};
class JubLineGeometry : public JubElementGeometry<JubChain> {
    using JubElementGeometry::JubElementGeometry;
};
class JubAreaGeometry : public JubElementGeometry<JubRing> {
    using JubElementGeometry::JubElementGeometry;
};
class JubSoundingGeometry : public JubElementGeometry<JubSounding> {
    using JubElementGeometry::JubElementGeometry;
};

}  // namespace JubLib
