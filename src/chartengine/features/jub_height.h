#pragma once
// Heights in tenths of a millimetre, counted upward: plain arithmetic on the counts (wrapping,
// never a signed overflow), no saturation; the lowest count marks an invalid height only for the
// conversions.

#include <QtCore/QtNumeric>

#include "chartengine/features/jub_depth.h"

namespace JubLib {

class JubHeight : public JubTenthMillimetres {
public:
    static constexpr Int32 maxHeightValue = 2147483647;

    JubHeight() : JubTenthMillimetres(invalidValue) {}
    JubHeight(int units) : JubTenthMillimetres(units) {}
    JubHeight(double units) : JubTenthMillimetres(JubRoundUnits(units)) {}
    // The negated depth: heights count upward.
    explicit JubHeight(const JubDepth& depth)
        : JubTenthMillimetres(depth.IsValid() ? (Int32)(0u - (UInt32)depth.ToInt()) : invalidValue) {}
    JubHeight(const JubHeight&) = default;
    JubHeight& operator=(const JubHeight&) = default;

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
};

}  // namespace JubLib
