#pragma once
// The engine's projection: spherical Web Mercator of radius 6378137 m. Converts between degrees,
// Mercator metres (x east, y north) and root coordinates (the Mercator square as the unit square,
// y south), and relates a scale in Mercator metres per pixel to a tile level. The constants and
// factors are the exact doubles the stored charts and the other engine parts were computed with.

namespace JubLib {

class WebMercator {
public:
    static constexpr double er = 6378137.0;
    static constexpr double halfEC = 20037508.342789244;
    static constexpr double ec = 40075016.68557849;
    static constexpr double degreesToRadians = 0.017453292519943295;
    static constexpr double radiansToDegrees = 57.29577951308232;

    // The deepest level the engine addresses: 2^level must fit a signed 32-bit integer.
    static constexpr int MaxLevel = 30;

    // Longitude wrapped by one 360° step toward ±180 when normalize is set; the remainder of 360
    // is taken either way.
    static double LonToX(double lon, bool normalize);
    static double LatToY(double lat);
    // Always wrapped into ±180.
    static double XToLon(double x);
    static double YToLat(double y);

    static double EastToRootTile(double x) { return 0.5 + x * 2.495320233665337e-08; }
    static double NorthToRootTile(double y) { return 0.5 - y * 2.495320233665337e-08; }
    static double RootTileToEast(double x) { return (x - 0.5) * ec; }
    // Plus one world width when the frame reaches east across the date line.
    static double RootTileToEast(double x, bool isCrossingDateLineWtoE);
    static double RootTileToNorth(double y) { return (0.5 - y) * ec; }
    static void RootToMM(double rootX, double rootY, double& mmX, double& mmY);
    static void RootToLatLon(double rootX, double rootY, double& lat, double& lon);

    // True metres per Mercator metre at that latitude.
    static double MetersPerMercatorMeter(double latDegrees);
    // A true ground distance at that latitude in root units.
    static double MetersToRootTile(double meters, double latDegrees) {
        return meters / (MetersPerMercatorMeter(latDegrees) * ec);
    }
    static double RootScaleFactor(double mpp, int pixelsPerTile);

    // The deepest level whose tiles are at least minTileSize pixels across at mmpp Mercator metres
    // per pixel, within 0 to MaxLevel: coarser scales give 0, finer ones MaxLevel, and a scale or
    // tile size that is zero, negative or not a number gives 0 or MaxLevel, never garbage.
    static int Level(double mmpp, int minTileSize);
    // The scale at which tiles of the level are minTileSize × √2 pixels across: half a level
    // inside the level, so Level() gives the level back.
    static double MercatorMetersPerPixel(int level, int minTileSize);
    static double TileMMPerPixel(int level, int tileSize);
};

}  // namespace JubLib
