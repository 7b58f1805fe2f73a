#pragma once
// Heights in tenths of a millimetre, counted upward: plain arithmetic on the counts (wrapping,
// never a signed overflow), no saturation; the lowest count marks an invalid height only for the
// conversions.

#include <QtCore/QtNumeric>

#include "chartengine/features/jub_depth.h"

namespace JubLib {

class JubHeight {
public:
    static constexpr Int32 UnitsPerInch = 254;
    static constexpr Int32 UnitsPerFoot = 3048;
    static constexpr Int32 UnitsPerYard = 9144;
    static constexpr Int32 UnitsPerFathom = 18288;
    static constexpr Int32 UnitsPerMillimeter = 10;
    static constexpr Int32 UnitsPerCentimeter = 100;
    static constexpr Int32 UnitsPerMeter = 10000;
    static constexpr Int32 invalidValue = -2147483647 - 1;
    static constexpr Int32 maxHeightValue = 2147483647;

    JubHeight() : m_value(invalidValue) {}
    JubHeight(int units) : m_value(units) {}
    JubHeight(double units) : m_value(JubRoundUnits(units)) {}
    // The negated depth: heights count upward.
    explicit JubHeight(const JubDepth& depth)
        : m_value(depth.IsValid() ? (Int32)(0u - (UInt32)depth.ToInt()) : invalidValue) {}
    JubHeight(const JubHeight&) = default;
    JubHeight& operator=(const JubHeight&) = default;

    Int32 ToInt() const { return m_value; }

    double Inches() const { return get(1.0 / UnitsPerInch); }
    double Feet() const { return get(1.0 / UnitsPerFoot); }
    double Yards() const { return get(1.0 / UnitsPerYard); }
    double Fathoms() const { return get(1.0 / UnitsPerFathom); }
    double Millimeters() const { return get(1.0 / UnitsPerMillimeter); }
    double Centimeters() const { return get(1.0 / UnitsPerCentimeter); }
    double Meters() const { return get(1.0 / UnitsPerMeter); }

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
    bool IsMaxHeight() const { return m_value == maxHeightValue; }

    // Wrapping arithmetic on the counts; a zero divisor and -2147483648 / -1 give the invalid
    // height.
    JubHeight operator+(const JubHeight& h) const { return operator+(h.m_value); }
    JubHeight operator+(int h) const { return JubHeight((Int32)((UInt32)m_value + (UInt32)h)); }
    JubHeight operator-(const JubHeight& h) const { return operator-(h.m_value); }
    JubHeight operator-(int h) const { return JubHeight((Int32)((UInt32)m_value - (UInt32)h)); }
    JubHeight operator*(const JubHeight& h) const { return operator*(h.m_value); }
    JubHeight operator*(int h) const { return JubHeight((Int32)((UInt32)m_value * (UInt32)h)); }
    JubHeight operator/(const JubHeight& h) const { return operator/(h.m_value); }
    JubHeight operator/(int h) const {
        if (h == 0 || (h == -1 && m_value == invalidValue)) return JubHeight();
        return JubHeight(m_value / h);
    }
    JubHeight operator%(const JubHeight& h) const { return operator%(h.m_value); }
    JubHeight operator%(int h) const {
        if (h == 0) return JubHeight();
        return JubHeight(h == -1 ? 0 : m_value % h);
    }
    JubHeight operator+(double d) const { return JubHeight(JubRoundUnits((double)m_value + d)); }
    JubHeight operator-(double d) const { return JubHeight(JubRoundUnits((double)m_value - d)); }
    JubHeight operator*(double d) const { return JubHeight(JubRoundUnits((double)m_value * d)); }
    JubHeight operator/(double d) const { return JubHeight(JubRoundUnits((double)m_value / d)); }

    // The marker is not tested.
    bool operator==(const JubHeight& h) const { return m_value == h.m_value; }
    bool operator<(const JubHeight& h) const { return m_value < h.m_value; }
    bool operator<(int h) const { return m_value < h; }
    bool operator<(double d) const { return (double)m_value < d; }
    bool operator>(const JubHeight& h) const { return m_value > h.m_value; }
    bool operator>(int h) const { return m_value > h; }
    bool operator>(double d) const { return (double)m_value > d; }

private:
    double get(double factor) const { return IsValid() ? (double)m_value * factor : qQNaN(); }

    Int32 m_value;
};

}  // namespace JubLib
