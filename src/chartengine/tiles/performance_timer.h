#pragma once
// An interval in microseconds between Start and Stop, for diagnostics.

#include <sys/time.h>

namespace JubLib {

class PerformanceTimer {
public:
    PerformanceTimer() = default;
    void Start() { gettimeofday(&m_beginTime, nullptr); }
    void Stop() { gettimeofday(&m_endTime, nullptr); }
    // Microseconds from Start to Stop, counted in 64 bits: no wrap after 2147 s. A microsecond
    // part above 999999 is carried into the seconds first.
    double Elapsed();

    timeval m_beginTime{};
    timeval m_endTime{};
};

}  // namespace JubLib
