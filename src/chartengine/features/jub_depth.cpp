/*
 * Turns doubles into counts of 0.1 mm, adds and divides those counts without signed overflow, and
 * writes them as text. Double arguments pass through JubRoundUnits, whose refusal of a value ends
 * as the invalid depth. The label texts rest on whole and fractional, which share unitFactor as
 * divisor and truncate, so the two parts of a label come from one count.
 */
#include "chartengine/features/jub_depth.h"

#include <math.h>

namespace JubLib {

Int32 JubRoundUnits(double units) {
    // Halves away from zero, as lround; the bounds are exact doubles.
    if (!(units > -2147483648.5 && units < 2147483647.5)) return JubDepth::invalidValue;
    return (Int32)lround(units);
}

Int32 JubDepth::saturatingSum(Int32 a, Int32 b) {
    if (a == invalidValue || b == invalidValue) return invalidValue;
    // Only operands of the same sign can overflow, so the sign of b alone tells which end was
    // passed.
    Int32 s;
    // A sum past either end saturates; -2147483647 + -1 lands on the marker: invalid.
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? maxDepthValue : -maxDepthValue;
    return s;
}

JubDepth JubDepth::operator+(double d) const {
    if (qIsNaN(d)) return JubDepth();
    const Int32 i = JubRoundUnits(d);
    if (IsInvalid() || i == invalidValue) return JubDepth();
    // The unsigned sum wraps instead of overflowing; a result on the wrong side of m_value shows
    // that an end was passed.
    const Int32 s = (Int32)((UInt32)m_value + (UInt32)i);
    if (i > 0 && s < m_value) return JubDepth(maxDepthValue);
    if (i < 0 && s > m_value) return JubDepth(-maxDepthValue);
    // Rounds the true sum, not the rounded d: -1 + 0.5 is -0.5 and gives -1, where adding the
    // rounded 1 would give 0.
    return JubDepth(JubRoundUnits((double)m_value + d));
}

JubDepth JubDepth::operator/(int d) const {
    if (d == 0 || (d == -1 && m_value == invalidValue)) return JubDepth();
    return JubDepth(m_value / d);
}

JubDepth JubDepth::operator%(int d) const {
    if (d == 0) return JubDepth();
    // The remainder is 0 for every count, but computing it for -2147483648 would overflow.
    if (d == -1) return JubDepth(0);
    return JubDepth(m_value % d);
}

Int32 JubDepth::unitFactor(JubDepthUnits units) {
    switch (units) {
        case JubDepthUnits_Feet:
            return UnitsPerFoot;
        case JubDepthUnits_Meters:
            return UnitsPerMeter;
        case JubDepthUnits_Fathoms:
            return UnitsPerFathom;
    }
    return 0;
}

double JubDepth::ToUnit(JubDepthUnits units) const {
    switch (units) {
        case JubDepthUnits_Feet:
            return Feet();
        case JubDepthUnits_Meters:
            return Meters();
        case JubDepthUnits_Fathoms:
            return Fathoms();
    }
    return qQNaN();
}

QString JubDepth::ToString(JubDepthUnits units, int precision) const {
    const char* format;
    switch (units) {
        case JubDepthUnits_Feet:
            format = "%1 ft";
            break;
        case JubDepthUnits_Meters:
            format = "%1 m";
            break;
        case JubDepthUnits_Fathoms:
            format = "%1 fa";
            break;
        default:
            return QString();
    }
    return QString::fromLatin1(format).arg(ToUnit(units), 0, 'f', precision);
}

Int32 JubDepth::whole(JubDepthUnits units) const {
    const Int32 u = unitFactor(units);
    return u ? m_value / u : 0;
}

namespace {

int clampPrecision(int precision) {
    return precision < 0 ? 0 : precision > 5 ? 5 : precision;
}

}  // namespace

Int32 JubDepth::fractional(JubDepthUnits units, int precision) const {
    const Int32 u = unitFactor(units);
    if (!u) return 0;
    Int32 scale = (Int32)pow(10.0, clampPrecision(precision));
    // The remainder takes the sign of m_value, so a negative scale makes the digits positive:
    // -1524 in feet at precision 1 gives -1524 * -10 / 3048 = 5.
    if (m_value < 0) scale = -scale;
    // (u - 1) * 10^5 still fits in 32 bits.
    return ((m_value % u) * scale) / u;
}

QString JubDepth::ToStringWhole(JubDepthUnits units) const {
    if (IsInvalid()) return QString();
    const Int32 w = whole(units);
    if (m_value < 0 && unitFactor(units)) return QLatin1Char('-') + QString::number(-(Int64)w);
    return QString::number(w);
}

QString JubDepth::ToStringFractional(JubDepthUnits units, int precision) const {
    if (IsInvalid()) return QString();
    const Int32 f = fractional(units, precision);
    // Precision 0 always ends here: with a scale of 1 the remainder is smaller than the unit.
    if (f == 0) return QString();
    return QStringLiteral("%1").arg(f, clampPrecision(precision), 10, QLatin1Char('0'));
}

}  // namespace JubLib
