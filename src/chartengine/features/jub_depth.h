#pragma once
// Depths in tenths of a millimetre. The lowest count marks an invalid depth: it poisons sums and
// makes every ordering comparison false; sums saturate. Operations never overflow a signed
// integer: raw arithmetic wraps, and results that do not exist (division by zero, a double result
// outside 32 bits) are the invalid depth.

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QtNumeric>

#include "chartengine/files/jub_info_structs.h"

namespace JubLib {

// The count of a double, rounded half away from zero: the invalid value for NaN, infinities and
// values outside 32 bits.
Int32 JubRoundUnits(double units);

// What depths and heights share: a signed count of 0.1 mm, its unit constants and conversions
// (NaN for the invalid count, which no conversion into a count makes except from what has no
// count), its multiple tests (false for the invalid count) and its validity.
class JubTenthMillimetres {
public:
    static constexpr Int32 UnitsPerInch = 254;
    static constexpr Int32 UnitsPerFoot = 3048;
    static constexpr Int32 UnitsPerYard = 9144;
    static constexpr Int32 UnitsPerFathom = 18288;
    static constexpr Int32 UnitsPerMillimeter = 10;
    static constexpr Int32 UnitsPerCentimeter = 100;
    static constexpr Int32 UnitsPerMeter = 10000;
    static constexpr Int32 invalidValue = -2147483647 - 1;

    Int32 ToInt() const { return m_value; }

    double Inches() const { return get(1.0 / UnitsPerInch); }
    double Feet() const { return get(1.0 / UnitsPerFoot); }
    double Yards() const { return get(1.0 / UnitsPerYard); }
    double Fathoms() const { return get(1.0 / UnitsPerFathom); }
    double Millimeters() const { return get(1.0 / UnitsPerMillimeter); }
    double Centimeters() const { return get(1.0 / UnitsPerCentimeter); }
    double Meters() const { return get(1.0 / UnitsPerMeter); }

    // NaN, infinities and products outside 32 bits store the invalid count.
    void setInches(double v) { m_value = JubRoundUnits(v * UnitsPerInch); }
    void setFeet(double v) { m_value = JubRoundUnits(v * UnitsPerFoot); }
    void setYards(double v) { m_value = JubRoundUnits(v * UnitsPerYard); }
    void setFathoms(double v) { m_value = JubRoundUnits(v * UnitsPerFathom); }
    void setMillimeters(double v) { m_value = JubRoundUnits(v * UnitsPerMillimeter); }
    void setCentimeters(double v) { m_value = JubRoundUnits(v * UnitsPerCentimeter); }
    void setMeters(double v) { m_value = JubRoundUnits(v * UnitsPerMeter); }

    bool IsInches() const { return m_value % UnitsPerInch == 0; }
    bool IsFeet() const { return m_value % UnitsPerFoot == 0; }
    bool IsYards() const { return m_value % UnitsPerYard == 0; }
    bool IsFathoms() const { return m_value % UnitsPerFathom == 0; }
    bool IsMillimeters() const { return m_value % UnitsPerMillimeter == 0; }
    bool IsCentimeters() const { return m_value % UnitsPerCentimeter == 0; }
    bool IsMeters() const { return m_value % UnitsPerMeter == 0; }
    bool IsValid() const { return m_value != invalidValue; }
    bool IsInvalid() const { return m_value == invalidValue; }

protected:
    explicit JubTenthMillimetres(Int32 value) : m_value(value) {}
    double get(double factor) const { return IsValid() ? (double)m_value * factor : qQNaN(); }

    Int32 m_value;
};

class JubDepth : public JubTenthMillimetres {
public:
    static constexpr Int32 maxDepthValue = 2147483647;

    JubDepth() : JubTenthMillimetres(invalidValue) {}
    JubDepth(int units) : JubTenthMillimetres(units) {}
    JubDepth(double units) : JubTenthMillimetres(JubRoundUnits(units)) {}
    JubDepth(const JubDepth&) = default;
    JubDepth& operator=(const JubDepth&) = default;

    static JubDepth FromInches(double v) { return from(&JubDepth::setInches, v); }
    static JubDepth FromFeet(double v) { return from(&JubDepth::setFeet, v); }
    static JubDepth FromYards(double v) { return from(&JubDepth::setYards, v); }
    static JubDepth FromFathoms(double v) { return from(&JubDepth::setFathoms, v); }
    static JubDepth FromMillimeters(double v) { return from(&JubDepth::setMillimeters, v); }
    static JubDepth FromCentimeters(double v) { return from(&JubDepth::setCentimeters, v); }
    static JubDepth FromMeters(double v) { return from(&JubDepth::setMeters, v); }
    static JubDepth InvalidDepth() { return JubDepth(); }
    static JubDepth MaxDepth() { return JubDepth(maxDepthValue); }

    // The depth in the unit of a text; NaN for other codes.
    double ToUnit(JubDepthUnits units) const;

    bool IsMaxDepth() const { return m_value == maxDepthValue; }

    // Saturating: invalid when either side is, else clamped to -2147483647 .. 2147483647.
    JubDepth operator+(const JubDepth& d) const { return JubDepth(saturatingSum(m_value, d.m_value)); }
    JubDepth operator+(int d) const { return JubDepth(saturatingSum(m_value, d)); }
    JubDepth operator+(double d) const;
    JubDepth& operator+=(const JubDepth& d) {
        m_value = saturatingSum(m_value, d.m_value);
        return *this;
    }
    // Raw counts: - and * wrap around; / and % truncate toward zero. A zero divisor, and the one
    // quotient that does not fit (-2147483648 / -1), give the invalid depth.
    JubDepth operator-(const JubDepth& d) const { return operator-(d.m_value); }
    JubDepth operator-(int d) const { return JubDepth((Int32)((UInt32)m_value - (UInt32)d)); }
    JubDepth operator*(const JubDepth& d) const { return operator*(d.m_value); }
    JubDepth operator*(int d) const { return JubDepth((Int32)((UInt32)m_value * (UInt32)d)); }
    JubDepth operator/(const JubDepth& d) const { return operator/(d.m_value); }
    JubDepth operator/(int d) const;
    JubDepth operator%(const JubDepth& d) const { return operator%(d.m_value); }
    JubDepth operator%(int d) const;
    // r = left op d as doubles; the left operand's marker is not tested.
    JubDepth operator-(double d) const { return JubDepth(JubRoundUnits((double)m_value - d)); }
    JubDepth operator*(double d) const { return JubDepth(JubRoundUnits((double)m_value * d)); }
    JubDepth operator/(double d) const { return JubDepth(JubRoundUnits((double)m_value / d)); }

    // Raw counts: two invalid depths are equal.
    bool operator==(const JubDepth& d) const { return m_value == d.m_value; }
    bool operator==(int d) const { return m_value == d; }
    bool operator!=(const JubDepth& d) const { return m_value != d.m_value; }
    bool operator!=(int d) const { return m_value != d; }
    // False when either side is the invalid count.
    bool operator<(const JubDepth& d) const { return ordered(d.m_value) && m_value < d.m_value; }
    bool operator<(int d) const { return ordered(d) && m_value < d; }
    bool operator>(const JubDepth& d) const { return ordered(d.m_value) && m_value > d.m_value; }
    bool operator>(int d) const { return ordered(d) && m_value > d; }
    bool operator<=(const JubDepth& d) const { return ordered(d.m_value) && m_value <= d.m_value; }
    bool operator<=(int d) const { return ordered(d) && m_value <= d; }
    bool operator>=(const JubDepth& d) const { return ordered(d.m_value) && m_value >= d.m_value; }
    bool operator>=(int d) const { return ordered(d) && m_value >= d; }

    // "12.3 m": the value in fixed notation with `precision` decimals and the unit's abbreviation
    // ("ft", "m", "fa"); empty for other unit codes. The invalid depth writes NaN as Qt does.
    QString ToString(JubDepthUnits units, int precision) const;
    // The count divided by the unit, truncated toward zero; 0 for other unit codes.
    Int32 whole(JubDepthUnits units) const;
    // The first `precision` decimals of the magnitude's fractional part, truncated; precision is
    // clamped to 0 .. 5 (beyond that the digits would not fit in 32 bits); 0 for other codes.
    Int32 fractional(JubDepthUnits units, int precision) const;
    // Label texts: "-" leads the whole text of every negative depth (so -0.5 ft reads "-0" and
    // "5"); empty for the invalid depth.
    QString ToStringWhole(JubDepthUnits units) const;
    // The fractional digits padded with zeros to the (clamped) precision, so 0.05 m at precision
    // 2 reads "05"; empty for the invalid depth and when the digits are all zero.
    QString ToStringFractional(JubDepthUnits units, int precision) const;

private:
    static JubDepth from(void (JubTenthMillimetres::*set)(double), double v) {
        JubDepth d;
        (d.*set)(v);
        return d;
    }
    bool ordered(Int32 other) const { return m_value != invalidValue && other != invalidValue; }
    static Int32 saturatingSum(Int32 a, Int32 b);
    static Int32 unitFactor(JubDepthUnits units);
};

inline size_t qHash(const JubDepth& depth, size_t seed = 0) {
    return ::qHash(depth.ToInt(), seed);
}

// An inclusive band of depths; contains() compares the raw counts.
class JubDepthRange {
public:
    JubDepthRange() = default;
    JubDepthRange(const JubDepth& shallow, const JubDepth& deep) : m_shallow(shallow), m_deep(deep) {}
    static JubDepthRange FromMeters(double shallow, double deep) {
        return JubDepthRange(JubDepth::FromMeters(shallow), JubDepth::FromMeters(deep));
    }
    static JubDepthRange FromFeet(double shallow, double deep) {
        return JubDepthRange(JubDepth::FromFeet(shallow), JubDepth::FromFeet(deep));
    }
    static JubDepthRange FromFathoms(double shallow, double deep) {
        return JubDepthRange(JubDepth::FromFathoms(shallow), JubDepth::FromFathoms(deep));
    }

    const JubDepth& shallow() const { return m_shallow; }
    const JubDepth& deep() const { return m_deep; }
    void setShallow(const JubDepth& d) { m_shallow = d; }
    void setDeep(const JubDepth& d) { m_deep = d; }
    bool hasShallow() const { return m_shallow.IsValid(); }
    bool hasDeep() const { return m_deep.IsValid(); }

    // The invalid count compares as the number it is.
    bool contains(const JubDepth& d) const {
        return m_shallow.ToInt() <= d.ToInt() && d.ToInt() <= m_deep.ToInt();
    }
    bool operator==(const JubDepthRange& r) const { return m_shallow == r.m_shallow && m_deep == r.m_deep; }
    bool operator!=(const JubDepthRange& r) const { return !(*this == r); }

    JubDepth m_shallow;
    JubDepth m_deep;
};

}  // namespace JubLib
