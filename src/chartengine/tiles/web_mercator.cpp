/*
 * Implements the conversions between degrees, Mercator metres and root coordinates, and the choice
 * of a tile level for a scale. Longitudes are first reduced by mod360 and then moved by at most
 * one turn in wrap180, which is enough only because of that reduction. Level and
 * MercatorMetersPerPixel are a matched pair, so a change to one must keep the other in step.
 */
#include "chartengine/tiles/web_mercator.h"

#include <cmath>

namespace JubLib {

namespace {

// fmod(a, 360): a itself (sign of zero included) within ±360, which is nearly every call.
inline double mod360(double a) {
    return a > -360.0 && a < 360.0 ? a : std::fmod(a, 360.0);
}

// One step of 360 toward ±180; exactly ±180 stays.
double wrap180(double a) {
    // For example 190 becomes -170.
    if (a > 180) return a - 360;
    if (a < -180) return a + 360;
    return a;
}

}  // namespace

double WebMercator::LonToX(double lon, bool normalize) {
    double a = mod360(lon);
    if (normalize) a = wrap180(a);
    return a * 111319.49079327357;
}

double WebMercator::LatToY(double lat) {
    return std::log(std::tan(0.7853981633974483 + lat * 0.008726646259971648)) * 6378137;
}

double WebMercator::XToLon(double x) {
    return wrap180(mod360(x * 8.983152841195214e-06));
}

double WebMercator::YToLat(double y) {
    return (2 * std::atan(std::exp(y * 1.567855942887398e-07)) - 1.5707963267948966) * 57.29577951308232;
}

double WebMercator::RootTileToEast(double x, bool isCrossingDateLineWtoE) {
    // Root x 0.1 lies 0.4 world widths west of the centre; with the flag it becomes 0.6 east,
    // beyond the date line at 0.5, so eastings keep rising across it.
    double east = (x - 0.5) * ec;
    if (isCrossingDateLineWtoE) east += ec;
    return east;
}

void WebMercator::RootToMM(double rootX, double rootY, double& mmX, double& mmY) {
    mmX = RootTileToEast(rootX);
    mmY = RootTileToNorth(rootY);
}

void WebMercator::RootToLatLon(double rootX, double rootY, double& lat, double& lon) {
    // Goes straight from root units to degrees without passing through metres.
    lat =
        (2 * std::atan(std::exp((0.5 - rootY) * 6.283185307179586)) - 1.5707963267948966) * 57.29577951308232;
    lon = wrap180(mod360((rootX - 0.5) * 360));
}

double WebMercator::MetersPerMercatorMeter(double latDegrees) {
    return std::cos(latDegrees * 0.017453292519943295);
}

double WebMercator::RootScaleFactor(double mpp, int pixelsPerTile) {
    return ec / (pixelsPerTile * mpp);
}

int WebMercator::Level(double mmpp, int minTileSize) {
    // The scale at which the whole world is one tile of minTileSize; each level halves it. For 256
    // pixels it is about 156543, so a scale of 100 gives log2(1565.4) = 10.6 and level 10.
    const double rootMMPP = ec / minTileSize;
    const double result = std::floor(std::log2(rootMMPP / mmpp));
    // Also catches NaN from a zero or negative scale or tile size.
    if (!(result >= 0)) return 0;
    // Must precede the cast: a zero scale with a positive tile size gives infinity, whose
    // conversion to int is undefined.
    if (result > MaxLevel) return MaxLevel;
    return (int)result;
}

double WebMercator::MercatorMetersPerPixel(int level, int minTileSize) {
    // Level 10 at 256 pixels gives about 108.1, for which Level computes 10.5 before its floor.
    // The half level keeps rounding errors from tipping the result to a neighbour.
    return 28337316.054536585 / (std::ldexp(1.0, level) * minTileSize);
}

double WebMercator::TileMMPerPixel(int level, int tileSize) {
    return ec / (tileSize * std::ldexp(1.0, level));
}

}  // namespace JubLib
