#pragma once
// Affine maps between two planes fixed by tie points: one tie point with a rotation and a scale
// (the view's pixel transforms), or three tie points. Nothing is validated: a zero scale or three
// sources on one line give coefficients that are not finite.

#include <QtCore/QPointF>
#include <QtCore/QString>

#include "chartengine/render/jub_line.h"

namespace JubLib {

struct KPoint {
    KPoint() = default;
    KPoint(int x, int y) : X(x), Y(y) {}
    static KPoint New(double x, double y) {
        KPoint p;
        p.X = x;
        p.Y = y;
        return p;
    }
    // "(x, y)", 6 significant digits.
    QString ToString() const;
    QPointF ToQPointF() const { return QPointF(X, Y); }
    JubVertex ToJubVertex() const { return JubVertex(X, Y); }

    double X = 0;
    double Y = 0;
};

struct TiePoint {
    TiePoint() = default;
    TiePoint(KPoint source, KPoint dest) : Source(source), Dest(dest) {}
    TiePoint(double sourceX, double sourceY, double destX, double destY)
        : Source(KPoint::New(sourceX, sourceY)), Dest(KPoint::New(destX, destY)) {}
    static TiePoint New(KPoint source, KPoint dest) { return TiePoint(source, dest); }
    static TiePoint New(double sourceX, double sourceY, double destX, double destY) {
        return TiePoint(sourceX, sourceY, destX, destY);
    }
    // "[(sx, sy), (dx, dy)]".
    QString ToString() const;

    KPoint Source;
    KPoint Dest;
};

// One output coordinate: A · x + B · y + C.
struct TransformCoefficients {
    TransformCoefficients() = default;
    TransformCoefficients(double a, double b, double c) : A(a), B(b), C(c) {}
    double Calculate(KPoint point) const { return Calculate(point.X, point.Y); }
    double Calculate(double x, double y) const { return A * x + B * y + C; }

    double A = 0;
    double B = 0;
    double C = 0;
};

struct TransformParameters {
    TransformParameters() = default;
    TransformParameters(TransformCoefficients x, TransformCoefficients y) : X(x), Y(y) {}
    KPoint Transform(KPoint point) const { return Transform(point.X, point.Y); }
    KPoint Transform(double x, double y) const { return KPoint::New(X.Calculate(x, y), Y.Calculate(x, y)); }

    TransformCoefficients X;
    TransformCoefficients Y;
};

class Transform {
public:
    Transform() = default;
    // q = dest + scaleFactor · R(angle) · (p − source), R rotating counter-clockwise in a y-up
    // plane; the inverse is exact.
    Transform(TiePoint tie, double angle, double scaleFactor);
    Transform(KPoint source1, KPoint source2, KPoint source3, KPoint dest1, KPoint dest2, KPoint dest3);

    // Frame pixels to root coordinates for a frame centred on (centerEast, centerNorth) Mercator
    // metres at mpp Mercator metres per pixel.
    static Transform RootTransform(int width, int height, double centerEast, double centerNorth, double angle,
                                   double mpp);

    KPoint ToDest(KPoint point) const { return forwardParams.Transform(point); }
    KPoint ToDest(double x, double y) const { return forwardParams.Transform(x, y); }
    KPoint ToSource(KPoint point) const { return inverseParams.Transform(point); }

    // The affine map through three tie points, eliminating against the third.
    static TransformParameters calcParameters(KPoint source1, KPoint source2, KPoint source3, KPoint dest1,
                                              KPoint dest2, KPoint dest3);

    TransformParameters forwardParams;
    TransformParameters inverseParams;
};

}  // namespace JubLib
