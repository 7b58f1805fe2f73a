/*
 * Computes the coefficients of affine maps, in both directions at once, when a Transform is
 * constructed. A single tie point with angle and scale is solved in closed form, while three tie
 * points go through calcParameters, once for each direction. RootTransform reduces a view to the
 * single tie point case. Afterwards mapping a point is just a multiply and add with the stored
 * coefficients.
 */
#include "chartengine/tiles/transform.h"

#include <cmath>

#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

QString KPoint::ToString() const {
    return QString("(%1, %2)").arg(X, 0, 'g', 6).arg(Y, 0, 'g', 6);
}

QString TiePoint::ToString() const {
    return QString("[%1, %2]").arg(Source.ToString(), Dest.ToString());
}

Transform::Transform(TiePoint tie, double angle, double scaleFactor) {
    const double s = scaleFactor;
    double n, c;
    ::sincos(angle, &n, &c);
    const double sx = tie.Source.X, sy = tie.Source.Y;
    const double dx = tie.Dest.X, dy = tie.Dest.Y;
    // The constant term makes the source point land on the destination. With source (1, 1),
    // destination (10, 20), angle 0 and scale 2, X gets A = 2, B = 0 and C = 8, so x = 1 gives 10.
    forwardParams.X = TransformCoefficients(c * s, -n * s, dx - c * s * sx + n * s * sy);
    forwardParams.Y = TransformCoefficients(n * s, c * s, dy - n * s * sx - c * s * sy);
    const double negSin = std::sin(-angle);
    // Rotates by the opposite angle and divides by the scale. In the same example A = 0.5 and C =
    // -4, which takes 10 back to 1.
    inverseParams.X = TransformCoefficients(c / s, n / s, sx - (c / s) * dx - (n / s) * dy);
    inverseParams.Y = TransformCoefficients(negSin / s, c / s, sy - (c / s) * dy - (negSin / s) * dx);
}

// The inverse is solved afresh with the roles swapped, so the destinations must not lie on one
// line either.
Transform::Transform(KPoint source1, KPoint source2, KPoint source3, KPoint dest1, KPoint dest2, KPoint dest3)
    : forwardParams(calcParameters(source1, source2, source3, dest1, dest2, dest3)),
      inverseParams(calcParameters(dest1, dest2, dest3, source1, source2, source3)) {}

Transform Transform::RootTransform(int width, int height, double centerEast, double centerNorth, double angle,
                                   double mpp) {
    // Ties the frame's middle pixel to the view centre; north is subtracted because root y grows
    // southward. A 512 × 512 frame centred on (0, 0) at ec / 256 metres per pixel, unrotated, ties
    // (256, 256) to (0.5, 0.5) and puts pixel (0, 0) at (-0.5, -0.5).
    const double perEC = 1 / WebMercator::ec;
    const TiePoint tie(width * 0.5, height * 0.5, (centerEast + WebMercator::halfEC) * perEC,
                       (WebMercator::halfEC - centerNorth) * perEC);
    return Transform(tie, angle, mpp * perEC);
}

TransformParameters Transform::calcParameters(KPoint source1, KPoint source2, KPoint source3, KPoint dest1,
                                              KPoint dest2, KPoint dest3) {
    const double x1 = source1.X, y1 = source1.Y, x2 = source2.X, y2 = source2.Y, x3 = source3.X,
                 y3 = source3.Y;
    const double u1 = dest1.X, w1 = dest1.Y, u2 = dest2.X, w2 = dest2.Y, u3 = dest3.X, w3 = dest3.Y;
    double a, b, a2, b2;
    // Scaling the first difference by k cancels the x terms and leaves b. When x1 equals x3, k
    // would divide by zero, but those two points then differ only in y and give b directly.
    if (x1 != x3) {
        const double k = (x2 - x3) / (x1 - x3);
        const double d = (y2 - y3) - (y1 - y3) * k;
        b = ((u2 - u3) - (u1 - u3) * k) / d;
        b2 = ((w2 - w3) - (w1 - w3) * k) / d;
    } else {
        b = (u3 - u1) / (y3 - y1);
        b2 = (w3 - w1) / (y3 - y1);
    }
    // The same for a, with x and y exchanged. Sources (0, 0), (1, 0), (0, 1) with destinations (5,
    // 5), (7, 5), (5, 8) give x' = 2x + 5 and y' = 3y + 5.
    if (y1 == y3) {
        a = (u3 - u1) / (x3 - x1);
        a2 = (w3 - w1) / (x3 - x1);
    } else {
        const double m = (y2 - y3) / (y1 - y3);
        const double e = (x2 - x3) - (x1 - x3) * m;
        a = ((u2 - u3) - (u1 - u3) * m) / e;
        a2 = ((w2 - w3) - (w1 - w3) * m) / e;
    }
    return TransformParameters(TransformCoefficients(a, b, u1 - y1 * b - x1 * a),
                               TransformCoefficients(a2, b2, w1 - y1 * b2 - x1 * a2));
}

}  // namespace JubLib
