#pragma once
// The pluggable part of the nearest-object search: which objects of a tile are candidates, which
// of them qualify, and how far one lies from the search centre; and the object the search keeps.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_render_types.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_vector_object.h"

namespace JubLib {

class JubContext;
class JubFile;
class JubRenderAssets;
class JubVectorTile;

class JubObjectFilterInterface {
public:
    virtual ~JubObjectFilterInterface() = default;
    virtual std::vector<JubVectorObject> SelectObjects(QSharedPointer<JubVectorTile> tile, int level) = 0;
    // distanceSqr comes in as the largest distance that still counts. True when a point of the
    // object lies strictly closer; the outputs are then updated (indexes the filter does not use
    // are left as they were).
    virtual bool FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF origin, JubVectorObject& object,
                                    QPointF& closest, double& distanceSqr, int& vertexIndex, int& chainIndex,
                                    int& ringIndex) = 0;
    virtual void FilterObjects(QSharedPointer<JubFile> file, std::vector<JubVectorObject>& objects, int level,
                               QSharedPointer<JubContext> context,
                               QSharedPointer<JubRenderAssets> renderAssets) = 0;
};
typedef QSharedPointer<JubObjectFilterInterface> JubObjectFilterPtr;

class JubFilterableObjectInterface {
public:
    virtual ~JubFilterableObjectInterface() = default;
};

// One object a search found: its point nearest the centre (root units), the tile the geometry
// indexes refer to, and the icon it is drawn with.
class JubFoundObject : public JubFilterableObjectInterface {
public:
    JubFoundObject(const JubVectorObject& object, int layer, QPointF location, double distanceSqr,
                   JubTileId tileId, JubFileWeakPtr file, JubQImagePtr icon, Int32 vertexIndex,
                   Int32 chainIndex, Int32 ringIndex)
        : m_location(location),
          m_tileId(tileId),
          m_layer(layer),
          m_jubFile(file),
          m_vertexIndex(vertexIndex),
          m_chainIndex(chainIndex),
          m_ringIndex(ringIndex),
          m_icon(icon),
          m_distanceSqr(distanceSqr),
          VectorObject(object) {}

    Int32 VertexIndex() const { return m_vertexIndex; }
    Int32 ChainIndex() const { return m_chainIndex; }
    Int32 RingIndex() const { return m_ringIndex; }
    JubQImagePtr Icon() const { return m_icon; }
    QPointF Location() const { return m_location; }
    JubTileId TileId() const { return m_tileId; }
    int TileLevel() const { return m_tileId.GetLevel(); }
    JubFileWeakPtr JubFile() const { return m_jubFile; }
    double DistanceSqr() const { return m_distanceSqr; }
    int Layer() const { return m_layer; }

    void SetPosition(JubTileId tileId, QPointF location) {
        m_tileId = tileId;
        m_location = location;
    }
    void SetGeometryIndices(Int32 vertexIndex, Int32 chainIndex, Int32 ringIndex) {
        m_vertexIndex = vertexIndex;
        m_chainIndex = chainIndex;
        m_ringIndex = ringIndex;
    }

    QPointF m_location;
    JubTileId m_tileId;
    int m_layer;
    JubFileWeakPtr m_jubFile;
    Int32 m_vertexIndex;
    Int32 m_chainIndex;
    Int32 m_ringIndex;
    JubQImagePtr m_icon;
    double m_distanceSqr;
    JubVectorObject VectorObject;
};
typedef QSharedPointer<JubFoundObject> FoundObjectPtr;

}  // namespace JubLib
