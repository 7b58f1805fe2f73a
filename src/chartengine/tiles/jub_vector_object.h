#pragma once
// One drawable object of a vector tile: its record, its feature and the geometry built from the
// tile's vertex, chain, ring and sounding tables. Every element the record names is checked
// against its table, so a damaged tile is refused instead of being read out of bounds.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtGui/QTransform>
#include <vector>

#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/tiles/jub_sounding.h"

namespace JubLib {

class JubFeature;
class JubFile;
class JubPresentation;
class JubRenderAssets;

// A tile's decoded vertices in one counted block. The chains and points of the tile's objects are
// views of their runs in it: building an object neither allocates nor copies its points, and a
// view written to is copied out as any shared vector is.
class JubVertexTable {
public:
    JubVertexTable() = default;
    // count points, not yet set.
    explicit JubVertexTable(Int64 count);
    // A copy of points.
    JubVertexTable(const std::vector<QPointF>& points);  // NOLINT: the tests' tables convert
    Int64 size() const { return m_block.size; }
    QPointF* data() { return m_block.data(); }
    const QPointF* data() const { return m_block.data(); }
    // The count points from first, which must lie in the table: a counted reference to the block,
    // which it keeps alive.
    QVector<QPointF> run(Int64 first, Int64 count) const;
    // The same run as a view that counts nothing (as a vector over raw data): copies of it are
    // views too, valid only while the block lives; writing to one copies it out.
    QVector<QPointF> view(Int64 first, Int64 count) const;

private:
    QArrayDataPointer<QPointF> m_block;
};

// The geometries of one tile's objects, by kind, with the vertex block their chains and points
// view. A tile of thousands of objects made an allocation for each geometry and an atomic count
// on the block for each chain; here each object's geometry pointer shares the count of this one
// block instead, so a geometry held anywhere (a query's object, the contour follower) keeps every
// geometry of the tile and the vertices alive. Points copied out of a chain are views of the
// block: whatever keeps them keeps the geometry, or copies them (a write does).
class JubTileGeometries {
public:
    // Room for that many geometries of each kind.
    struct Counts {
        size_t points = 0, lines = 0, areas = 0, soundings = 0;
        // The kind of a record's geometry byte counted.
        void count(byte geometryType);
    };
    JubTileGeometries(JubVertexTable vertices, const Counts& room);
    const JubVertexTable& vertices() const { return m_vertices; }

private:
    friend class JubVectorObject;
    // The room left for the kind of geometryType.
    bool hasRoom(byte geometryType) const;

    JubVertexTable m_vertices;
    // Reserved once and never grown beyond, so that the geometries never move.
    std::vector<JubPointGeometry> m_points;
    std::vector<JubLineGeometry> m_lines;
    std::vector<JubAreaGeometry> m_areas;
    std::vector<JubSoundingGeometry> m_soundings;
};
typedef QSharedPointer<JubTileGeometries> JubTileGeometriesPtr;

class JubVectorObject {
public:
    JubVectorObject() = default;
    // The vertices and soundings are the tile's decoded tables (soundings may be left undecoded:
    // empty); rings and chains the records of the header's tables. Throws
    // JubNotImplementedException "Unsupported geometry type." and JubException "Vector object
    // outside its tables" for an object, ring or chain naming an element beyond its table.
    JubVectorObject(const QSharedPointer<JubFeature>& feature, const VectorObjectStruct& object,
                    const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
                    const JubVertexTable& vertices, const std::vector<JubSounding>& soundings,
                    const QSharedPointer<JubFile>& file, bool useEnc);
    // What the chains of a chart's objects take from the chart: its tile size and its settings'
    // line offset (-1: none). Looked up once for a whole tile.
    struct ChainDefaults {
        int lineOffset = -1;
        int tileSize = 256;
    };
    static ChainDefaults chainDefaultsOf(const QSharedPointer<JubFile>& file);
    // The feature is taken over: a tile hands each of its objects one it holds no more.
    JubVectorObject(QSharedPointer<JubFeature> feature, const VectorObjectStruct& object,
                    const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
                    const JubVertexTable& vertices, const std::vector<JubSounding>& soundings,
                    const ChainDefaults& defaults);
    // The geometry built into the tile's geometries, over their vertices (a kind without room
    // left gets a geometry of its own).
    JubVectorObject(QSharedPointer<JubFeature> feature, const VectorObjectStruct& object,
                    const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
                    const JubTileGeometriesPtr& geometries, const std::vector<JubSounding>& soundings,
                    const ChainDefaults& defaults);

    // The checks the constructor makes of an area object's rings and chains, throwing as it does,
    // for an area left unbuilt.
    static void checkArea(const VectorObjectStruct& object, const VectorTileHeaderStruct& header,
                          const RingStruct* rings, const ChainStruct* chains, Int64 vertexCount);

    // The chain of a pointer record; its vertex range must lie in the vertices.
    static JubChain decodeChain(const ChainStruct& chain, const JubVertexTable& vertices,
                                qreal startExtension, qreal endExtension, qreal startOffset);

    const QSharedPointer<JubFeature>& feature() const { return m_feature; }
    const JubGeometryPtr& geometry() const { return m_geometry; }
    const VectorObjectStruct& record() const { return m_objectStruct; }
    JubGeometryType geometryType() const { return (JubGeometryType)m_objectStruct.GeometryType; }
    Int32 featureId() const { return m_objectStruct.FeatureId; }
    int minLevel() const { return m_objectStruct.RenderHints & 0x1F; }
    bool hideLabel() const { return m_objectStruct.RenderHints & 0x40; }
    float zOrder() const;
    // The elements of a point or of a sounding geometry; empty for the other kinds.
    QVector<QPointF> points() const;
    QVector<JubSounding> soundings() const;
    const QTransform& transform() const;
    void SetTransform(QTransform transform);

    // Whether the object shows under the render assets' view options (which must be set); the
    // file gives the display categories, and may be null. isHazard, when given, tells whether a
    // visible object is marked as a hazard.
    bool isVisible(const QSharedPointer<JubFile>& file, const QSharedPointer<JubContext>& context,
                   const QSharedPointer<JubRenderAssets>& renderAssets, bool* isHazard = nullptr) const;
    bool checkQueryFlags(byte queryFlags, JubPresentation* presentation) const;

    bool operator>(const JubVectorObject& other) const { return zOrder() > other.zOrder(); }
    bool operator==(const JubVectorObject& other) const { return zOrder() == other.zOrder(); }

    // Records in a table running between two header offsets (a negative extent holds none).
    static Int64 tableCount(Int32 from, Int32 to, Int64 recordSize) {
        return to > from ? ((Int64)to - from) / recordSize : 0;
    }

private:
    // Builds the geometry: into geometries when given, else one of its own over counted runs.
    void build(const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
               const JubVertexTable& vertices, JubTileGeometries* geometries,
               const JubTileGeometriesPtr& owner, const std::vector<JubSounding>& soundings,
               const ChainDefaults& defaults);

    VectorObjectStruct m_objectStruct;
    QSharedPointer<JubFeature> m_feature;
    JubGeometryPtr m_geometry;
    // Null for the identity, as nearly every object keeps it: a tile's objects are walked whole at
    // every drawing, and a transform of their own was most of each one's bytes. Never changed once
    // set, so copies share it.
    QSharedPointer<const QTransform> m_transform;
};

}  // namespace JubLib
