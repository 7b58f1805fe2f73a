#pragma once
// Values the stored data and the unit's single-precision arithmetic fix to float, held in doubles.
// GCC's vectoriser drops a (float) cast whose result goes straight back into a double beside
// another such cast (the two coordinates of a point), so that optimised builds would place things
// differently from unoptimised ones; passing the float through an empty asm keeps the rounding.

#include <QtCore/QPointF>

namespace JubLib {

inline double JubSingle(double value) {
    float f = (float)value;
#if defined(__GNUC__)
    asm("" : "+g"(f));
#endif
    return f;
}

inline QPointF JubSinglePoint(double x, double y) {
    return QPointF(JubSingle(x), JubSingle(y));
}

}  // namespace JubLib
