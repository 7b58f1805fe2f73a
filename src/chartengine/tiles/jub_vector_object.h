#pragma once
// Stand-in until vector objects build their geometries: an object keeps its feature and record,
// the points of a point object and the soundings of a sounding object, and checks that every
// element it names lies inside its table. Chain walks, drawing and visibility come later.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <vector>

#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/tiles/jub_sounding.h"

namespace JubLib {

class JubFeature;
class JubFile;

class JubVectorObject {
public:
    JubVectorObject() = default;
    // The vertices and soundings are the tile's decoded tables (soundings may be left undecoded:
    // empty); the ring and chain records those of the header's tables. Throws
    // JubNotImplementedException "Unsupported geometry type." for types without objects and
    // JubException "Vector object outside its tables" for elements beyond their table.
    JubVectorObject(QSharedPointer<JubFeature> feature, VectorObjectStruct object,
                    VectorTileHeaderStruct header, const RingStruct* rings, const ChainStruct* chains,
                    const std::vector<QPointF>& vertices, const std::vector<JubSounding>& soundings,
                    QSharedPointer<JubFile> file, bool useEnc);

    QSharedPointer<JubFeature> feature() const { return m_feature; }
    const VectorObjectStruct& record() const { return m_object; }
    JubGeometryType geometryType() const { return (JubGeometryType)m_object.GeometryType; }
    const QVector<QPointF>& points() const { return m_points; }
    const QVector<JubSounding>& soundings() const { return m_soundings; }

    // Records in a table running between two header offsets (a negative extent holds none).
    static Int64 tableCount(Int32 from, Int32 to, Int64 recordSize) {
        return to > from ? ((Int64)to - from) / recordSize : 0;
    }

private:
    QSharedPointer<JubFeature> m_feature;
    VectorObjectStruct m_object;
    QVector<QPointF> m_points;
    QVector<JubSounding> m_soundings;
};

}  // namespace JubLib
