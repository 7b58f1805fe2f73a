#pragma once
// A time as milliseconds since 1970-01-01 00:00 UTC.

#include <stdint.h>

#include <QtCore/QDateTime>

namespace JubLib {

class JubDateTime {
public:
    JubDateTime() = default;
    explicit JubDateTime(int64_t msecSinceEpoch) : m_msecSinceEpoch(msecSinceEpoch) {}

    int64_t msecSinceEpoch() const { return m_msecSinceEpoch; }
    // 1970-01-01 00:00:00.000 UTC plus the milliseconds, in UTC.
    QDateTime toQDateTime() const;
    // That UTC time as "yyyy-MM-dd hh:mm:ss".
    QString toString() const;

    JubDateTime operator+(int64_t msecs) const { return JubDateTime(add(msecs)); }
    JubDateTime operator-(int64_t msecs) const { return JubDateTime(add(-(uint64_t)msecs)); }
    bool operator==(const JubDateTime& o) const { return m_msecSinceEpoch == o.m_msecSinceEpoch; }
    bool operator!=(const JubDateTime& o) const { return m_msecSinceEpoch != o.m_msecSinceEpoch; }
    bool operator<(const JubDateTime& o) const { return m_msecSinceEpoch < o.m_msecSinceEpoch; }
    bool operator<=(const JubDateTime& o) const { return m_msecSinceEpoch <= o.m_msecSinceEpoch; }
    bool operator>(const JubDateTime& o) const { return m_msecSinceEpoch > o.m_msecSinceEpoch; }
    bool operator>=(const JubDateTime& o) const { return m_msecSinceEpoch >= o.m_msecSinceEpoch; }

    int64_t m_msecSinceEpoch = 0;

private:
    // Raw 64-bit counts: wraps instead of overflowing.
    int64_t add(uint64_t msecs) const { return (int64_t)((uint64_t)m_msecSinceEpoch + msecs); }
};

}  // namespace JubLib
