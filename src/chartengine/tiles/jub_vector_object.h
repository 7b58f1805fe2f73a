#pragma once
// One drawable object of a vector tile: its record, its feature and the geometry built from the
// tile's vertex, chain, ring and sounding tables. Every element the record names is checked
// against its table, so a damaged tile is refused instead of being read out of bounds.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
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
    QVector<QPointF> view(Int64 first, Int64 count) const {
        // Inline: a tile views a run for every chain it builds.
        if (count <= 0) return {};
        return QVector<QPointF>(QArrayDataPointer<QPointF>(
            nullptr, const_cast<QPointF*>(m_block.data()) + first, (qsizetype)count));
    }

private:
    QArrayDataPointer<QPointF> m_block;
};

class JubTileGeometries;
typedef QSharedPointer<JubTileGeometries> JubTileGeometriesPtr;

// The geometries of one tile's objects, by kind, with the vertex block their chains and points
// view, and the features of the objects. The block is the one counted owner of all of them: the
// tile holds it, and its objects point into it without counting (a tile of thousands of objects
// spent a third of building them on two atomic counts each). Whatever keeps an object, a geometry
// or a feature beyond the tile takes a counted reference to the block at that point (a copy of an
// object does, and geometryPtr()), which keeps every geometry, feature and vertex of the tile.
// Points copied out of a chain are views of the block: whatever keeps them keeps the geometry, or
// copies them (a write does).
class JubTileGeometries {
public:
    // Room for that many geometries of each kind.
    struct Counts {
        size_t points = 0, lines = 0, areas = 0, soundings = 0;
        // The kind of a record's geometry byte counted; inline, as a tile counts every record.
        void count(byte geometryType) {
            // The kinds the constructor builds: plain and virtual points, lines, areas, soundings.
            const byte kind = geometryType & (byte)~JubGeometryType_Virtual;
            if (kind < JubGeometryType_Point || kind > JubGeometryType_Sounding) return;
            size_t* const counts[] = {&points, &lines, &areas, &soundings};
            ++*counts[kind - JubGeometryType_Point];
        }
    };
    // The features are the objects' own, each held once; objects built into the block name one
    // of them (or none).
    static JubTileGeometriesPtr create(JubVertexTable vertices, const Counts& room,
                                       std::vector<QSharedPointer<JubFeature>> features = {});
    ~JubTileGeometries();
    const JubVertexTable& vertices() const { return m_vertices; }
    const std::vector<QSharedPointer<JubFeature>>& features() const { return m_features; }
    // A counted reference to the block; null once it is being destroyed.
    JubTileGeometriesPtr self() const { return m_self.toStrongRef(); }

private:
    friend class JubVectorObject;
    friend class QSharedPointer<JubTileGeometries>;
    JubTileGeometries(JubVertexTable vertices, const Counts& room,
                      std::vector<QSharedPointer<JubFeature>> features);
    // The room left for the kind of geometryType (none needed for a kind that builds nothing).
    bool hasRoom(byte geometryType) const {
        const byte kind = geometryType & (byte)~JubGeometryType_Virtual;
        switch (kind) {
            case JubGeometryType_Point:
                return m_points.size() < m_points.capacity();
            case JubGeometryType_Line:
                return m_lines.size() < m_lines.capacity();
            case JubGeometryType_Area:
                return m_areas.size() < m_areas.capacity();
            case JubGeometryType_Sounding:
                return m_soundings.size() < m_soundings.capacity();
            default:
                return true;
        }
    }

    QWeakPointer<JubTileGeometries> m_self;
    JubVertexTable m_vertices;
    // Reserved once and never grown beyond, so that the geometries never move.
    std::vector<JubPointGeometry> m_points;
    std::vector<JubLineGeometry> m_lines;
    std::vector<JubAreaGeometry> m_areas;
    std::vector<JubSoundingGeometry> m_soundings;
    // Set at creation and never changed: objects point at its elements.
    const std::vector<QSharedPointer<JubFeature>> m_features;
};

class JubVectorObject {
public:
    JubVectorObject() = default;
    // The vertices and soundings are the tile's decoded tables (soundings may be left undecoded:
    // empty); rings and chains the records of the header's tables. Throws
    // JubNotImplementedException "Unsupported geometry type." and JubException "Vector object
    // outside its tables" for an object, ring or chain naming an element beyond its table.
    // The object keeps a block of its own with its geometry and feature.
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
    JubVectorObject(QSharedPointer<JubFeature> feature, const VectorObjectStruct& object,
                    const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
                    const JubVertexTable& vertices, const std::vector<JubSounding>& soundings,
                    const ChainDefaults& defaults);
    // An object of a tile: the geometry built into the tile's block, over its vertices, and the
    // feature one of the block's, neither counted: the object is valid while the block lives
    // (the tile holds it). A kind without room left, or a feature the block does not hold, gets
    // a block of its own, which the object keeps.
    JubVectorObject(const QSharedPointer<JubFeature>& feature, const VectorObjectStruct& object,
                    const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
                    JubTileGeometries& geometries, const std::vector<JubSounding>& soundings,
                    const ChainDefaults& defaults);
    // A copy keeps the block of the object copied (a counted reference): copies are what leave
    // the tile (queries, selections, found objects). Moves keep what the object kept.
    JubVectorObject(const JubVectorObject& other);
    JubVectorObject& operator=(const JubVectorObject& other);
    JubVectorObject(JubVectorObject&&) noexcept = default;
    JubVectorObject& operator=(JubVectorObject&&) noexcept = default;

    // The checks the constructor makes of an area object's rings and chains, throwing as it does,
    // for an area left unbuilt.
    static void checkArea(const VectorObjectStruct& object, const VectorTileHeaderStruct& header,
                          const RingStruct* rings, const ChainStruct* chains, Int64 vertexCount);

    // The chain of a pointer record; its vertex range must lie in the vertices.
    static JubChain decodeChain(const ChainStruct& chain, const JubVertexTable& vertices,
                                qreal startExtension, qreal endExtension, qreal startOffset);

    // Held by the block: copying the pointer counts, and keeps the feature.
    const QSharedPointer<JubFeature>& feature() const { return *m_feature; }
    // Valid while the block lives; geometryPtr() for one that must outlive it.
    JubGeometryInterface* geometry() const { return m_geometry; }
    // The geometry counted: it keeps the block, and so the tile's geometries and features.
    JubGeometryPtr geometryPtr() const;
    // A counted reference to the block of the object's geometry and feature (null for an object
    // built without one).
    JubTileGeometriesPtr keeper() const;
    const VectorObjectStruct& record() const { return m_objectStruct; }
    JubGeometryType geometryType() const { return (JubGeometryType)m_objectStruct.GeometryType; }
    Int32 featureId() const { return m_objectStruct.FeatureId; }
    int minLevel() const { return m_objectStruct.RenderHints & 0x1F; }
    bool hideLabel() const { return m_objectStruct.RenderHints & 0x40; }
    float zOrder() const;
    // The elements of a point or of a sounding geometry; empty for the other kinds.
    QVector<QPointF> points() const;
    QVector<JubSounding> soundings() const;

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
    // A block of the object's own for its geometry, over the vertices, with the feature.
    void ownBlock(const JubVertexTable& vertices, const QSharedPointer<JubFeature>& feature);
    // Builds the geometry into the block; raw: its chains and points views that count nothing.
    void build(const VectorTileHeaderStruct& header, const RingStruct* rings, const ChainStruct* chains,
               JubTileGeometries& geometries, bool raw, const std::vector<JubSounding>& soundings,
               const ChainDefaults& defaults);

    static const QSharedPointer<JubFeature> s_noFeature;

    VectorObjectStruct m_objectStruct;
    // Into the block's features, or s_noFeature: never null.
    const QSharedPointer<JubFeature>* m_feature = &s_noFeature;
    JubGeometryInterface* m_geometry = nullptr;
    JubTileGeometries* m_block = nullptr;
    // Null for an object of a tile, which the tile's block outlives; the block for a copy and for
    // an object with a block of its own. Nothing else: a tile's objects are walked whole at every
    // drawing, and their bytes are its cache lines.
    JubTileGeometriesPtr m_keeper;
};

}  // namespace JubLib
