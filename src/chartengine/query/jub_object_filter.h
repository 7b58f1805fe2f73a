#pragma once
// Stand-in until the query filters are built: the interface a query hands a vector tile to select
// and measure its objects.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <vector>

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
    // True when it found a point of the object closer than closestSqr; it then updates the outputs.
    virtual bool FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF location,
                                    JubVectorObject& object, QPointF& closestRoot, double& closestSqr,
                                    int& vertexIndex, int& chainIndex, int& ringIndex) = 0;
    virtual void FilterObjects(QSharedPointer<JubFile> file, std::vector<JubVectorObject>& objects, int level,
                               QSharedPointer<JubContext> context,
                               QSharedPointer<JubRenderAssets> renderAssets) = 0;
};
typedef QSharedPointer<JubObjectFilterInterface> JubObjectFilterPtr;

}  // namespace JubLib
