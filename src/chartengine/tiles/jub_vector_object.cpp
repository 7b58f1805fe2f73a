#include "chartengine/tiles/jub_vector_object.h"

#include "chartengine/features/jub_feature.h"

namespace JubLib {

namespace {

void checkInside(const VectorObjectStruct& object, Int64 tableSize) {
    if (object.Count == 0) return;
    if (object.GeometryIndex < 0 || (Int64)object.GeometryIndex + object.Count > tableSize)
        throw JubException("Vector object outside its tables");
}

}  // namespace

JubVectorObject::JubVectorObject(QSharedPointer<JubFeature> feature, VectorObjectStruct object,
                                 VectorTileHeaderStruct header, const RingStruct*, const ChainStruct*,
                                 const std::vector<QPointF>& vertices,
                                 const std::vector<JubSounding>& soundings, QSharedPointer<JubFile>, bool)
    : m_feature(feature), m_object(object) {
    const byte type = object.GeometryType;
    if (type != JubGeometryType_None &&
        !((type >= JubGeometryType_Point && type <= JubGeometryType_Sounding) ||
          (type >= JubGeometryType_VirtualPoint && type <= JubGeometryType_VirtualSounding)))
        throw JubNotImplementedException("Unsupported geometry type.");
    switch (type & JubGeometryType_Type) {
        case JubGeometryType_Point:
            checkInside(object, (Int64)vertices.size());
            for (int i = 0; i < object.Count; i++)
                m_points.append(vertices[(size_t)object.GeometryIndex + i]);
            break;
        case JubGeometryType_Line:
            checkInside(object, tableCount(header.m_chainTableOffset, header.m_vertexTableOffset,
                                           sizeof(ChainStruct)));
            break;
        case JubGeometryType_Area:
            checkInside(object,
                        tableCount(header.m_ringTableOffset, header.m_chainTableOffset, sizeof(RingStruct)));
            break;
        case JubGeometryType_Sounding: {
            const Int64 size = JubSounding::RecordSize(header.m_vertexEncoding);
            checkInside(
                object,
                size ? tableCount(header.m_soundingTablesOffset, header.m_featureTableOffset, size) : 0);
            // Soundings the view did not ask for were not decoded.
            if ((Int64)soundings.size() >= (Int64)object.GeometryIndex + object.Count)
                for (int i = 0; i < object.Count; i++)
                    m_soundings.append(soundings[(size_t)object.GeometryIndex + i]);
            break;
        }
        default:
            break;
    }
}

}  // namespace JubLib
