/*
 * Takes the difference of the two stored readings in microseconds, normalising both fields in
 * place first, which is why Elapsed is not const.
 */
#include "chartengine/tiles/performance_timer.h"

#include <stdint.h>

namespace JubLib {

namespace {

void carry(timeval& t) {
    if (t.tv_usec > 999999) {
        t.tv_sec += t.tv_usec / 1000000;
        t.tv_usec %= 1000000;
    }
}

}  // namespace

double PerformanceTimer::Elapsed() {
    carry(m_beginTime);
    carry(m_endTime);
    int64_t seconds = int64_t(m_endTime.tv_sec) - int64_t(m_beginTime.tv_sec);
    int64_t micro = int64_t(m_endTime.tv_usec) - int64_t(m_beginTime.tv_usec);
    // Borrows one second: from 1.9 s to 3.1 s the parts are 2 and -800000, which become 1 and
    // 200000.
    if (micro < 0) {
        micro += 1000000;
        seconds -= 1;
    }
    return double(seconds * 1000000 + micro);
}

}  // namespace JubLib
