#pragma once
// The engine's small value types: a time span, conversions of the stored value forms, a
// geographic location with its root coordinates, speed-unit conversion, and the coverage types
// that are declared but not implemented (every operation throws).

#include <QtCore/QPointF>
#include <QtCore/QUuid>

#include "chartengine/features/jub_height.h"
#include "chartengine/files/jub_file_structs.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/query/jub_datetime.h"

namespace JubLib {

// Milliseconds; arithmetic on the raw counts wraps and never treats invalidValue specially.
class JubTimeSpan {
public:
    static Int64 invalidValue;

    JubTimeSpan() : m_milliseconds(invalidValue) {}
    JubTimeSpan(Int64 milliseconds) : m_milliseconds(milliseconds) {}
    explicit JubTimeSpan(const JubTimeSpanStruct& span) : m_milliseconds(span.Milliseconds) {}
    JubTimeSpan(const JubTimeSpan&) = default;

    static JubTimeSpan InvalidTimespan() { return JubTimeSpan(invalidValue); }
    Int64 Milliseconds() const { return m_milliseconds; }

    JubTimeSpan operator+(const JubTimeSpan& s) const { return operator+(s.m_milliseconds); }
    JubTimeSpan operator+(Int64 ms) const {
        return JubTimeSpan((Int64)((UInt64)m_milliseconds + (UInt64)ms));
    }
    JubTimeSpan operator-(const JubTimeSpan& s) const { return operator-(s.m_milliseconds); }
    JubTimeSpan operator-(Int64 ms) const {
        return JubTimeSpan((Int64)((UInt64)m_milliseconds - (UInt64)ms));
    }
    bool operator==(const JubTimeSpan& s) const { return m_milliseconds == s.m_milliseconds; }
    bool operator<(const JubTimeSpan& s) const { return m_milliseconds < s.m_milliseconds; }
    bool operator<(Int64 ms) const { return m_milliseconds < ms; }
    JubTimeSpan operator=(const JubTimeSpan& s) {
        m_milliseconds = s.m_milliseconds;
        return *this;
    }

private:
    Int64 m_milliseconds;
};

inline JubDateTime ToJubDateTime(const JubDateTimeStruct& s) {
    return JubDateTime(s.MSecsSinceEpoch);
}
inline JubHeight ToJubHeight(const JubHeightStruct& s) {
    return JubHeight((int)s.Value);
}
inline JubDepth ToJubDepth(const JubDepthStruct& s) {
    return JubDepth((int)s.Value);
}
inline JubTimeSpan ToJubTimeSpan(const JubTimeSpanStruct& s) {
    return JubTimeSpan(s.Milliseconds);
}

// A date-time moved by a span, wrapping like every time sum of the tide tables.
inline JubDateTime operator+(const JubDateTime& t, const JubTimeSpan& s) {
    return t + s.Milliseconds();
}
inline JubDateTime operator-(const JubDateTime& t, const JubTimeSpan& s) {
    return t - s.Milliseconds();
}

enum JubSpeedUnits : byte {
    JubSpeedUnits_MilesPerHour = 0,
    JubSpeedUnits_KilometersPerHour = 1,
    JubSpeedUnits_Knots = 2,
};

class JubSpeed {
public:
    // value divided by the unit pair's divisor in single precision; unknown units divide by 1.
    static float Convert(JubSpeedUnits from, JubSpeedUnits to, float value);
};

// Declared, never implemented: every operation throws JubNotImplementedException.
class JubCoverage {
public:
    JubCoverage();
    JubCoverage(double minX, double minY, double maxX, double maxY);
    double MinX();
    double MinY();
    double MaxX();
    double MaxY();
    JubMMPointF UpperLeft();
    JubMMPointF LowerRight();
    void AddLocation(JubLocation& location);
    bool Contains(JubLocation& location);
    bool Intersects(JubCoverage& other);

private:
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The declared 40-byte header of a coverage file; nothing reads or writes one.
class JubCoverageFileHeader {
public:
    static const QUuid SIGNATURE;

    // Fills the fields, then throws "Chart creation not supported by JubLib".
    JubCoverageFileHeader(Int32 versionMajor, Int32 versionMinor, Int32 versionBuild, Int32 versionRevision);
    // False for another signature; throws for the matching one.
    bool isValid() const;

    int size() const { return 40; }
    QUuid signature() const { return m_signature; }
    Int32 fileHeaderSize() const { return m_fileHeaderSize; }
    Int32 versionMajor() const { return m_versionMajor; }
    Int32 versionMinor() const { return m_versionMinor; }
    Int32 versionBuild() const { return m_versionBuild; }
    Int32 versionRevision() const { return m_versionRevision; }
    Int32 reserved() const { return m_reserved; }

private:
    QUuid m_signature;
    Int32 m_fileHeaderSize = 40;
    Int32 m_versionMajor = 0;
    Int32 m_versionMinor = 0;
    Int32 m_versionBuild = 0;
    Int32 m_versionRevision = 0;
    Int32 m_reserved = 0;
};

}  // namespace JubLib
