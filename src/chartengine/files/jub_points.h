#pragma once
// Points of the engine's coordinate spaces and the side of a tile in tile units. Geographic
// positions are degrees, latitude first; Mercator metres have y north; root coordinates span the
// Mercator square as 0 to 1 from west to east and from north to south; frame pixels have x to the
// right.

class QPointF;

namespace JubLib {

struct JubLocation {
    JubLocation() : lat(0.0), lon(0.0) {}
    JubLocation(double latitude, double longitude) : lat(latitude), lon(longitude) {}
    double lat;
    double lon;
    // Web Mercator root coordinates, each rounded to float as the unit's qreal is.
    QPointF ToRoot() const;
};
typedef JubLocation JubLocation_tag;

struct JubMMPoint {
    int x = 0;
    int y = 0;
};

struct JubMMPointF {
    double x = 0.0;
    double y = 0.0;
};

struct JubPixelPoint {
    int x = 0;
    int y = 0;
};

struct JubPixelPointF {
    double x = 0.0;
    double y = 0.0;
};

struct JubRootPointF {
    double x = 0.0;
    double y = 0.0;
};

// Root coordinates for the tile ids and indexes, fractions of one tile where an operation says so.
struct JubTilePointF {
    double x = 0.0;
    double y = 0.0;
};

const float TileVertexRange = 256.0f;
const float HalfTileVertexRange = 128.0f;

}  // namespace JubLib
