#pragma once
// Tides of BA stations for the tide service: the height at one time, heights at a step and the
// day's high and low waters of a standard port (through the BA engine) or of a secondary port
// (its standard port's events shifted by time and height differences, heights between them by the
// standard port's fraction of range); the day's high waters of a standard port for the streams.
//
// primary: non-zero for a standard port. Event and sample times are UT_TIMEOFS from midnight of the
// requested date; an event's may be negative or beyond 24 hours. The station's Params must hold
// the constants of the date (tc_GetTideParamByDate) except for tc_BATides, which prepares them.
//
// Beyond the engine's span (2000 to early 2038) a request answers TC_BAD_TIME. A secondary port
// whose standard port has no extreme in the 48 hours before a time answers TC_VALUE_MISSING, and
// one whose events share a height or whose converted events share a time TC_UNSUPPORTED.

#include <functional>

#include "vectorkit/tc_ba_station.h"

constexpr ERRORCODE TC_OUTSIDE_TABLE = 0x10018u;  // a time of day outside the time-difference table

ERRORCODE tc_BATide(BA_TIDE_STATION* station, SINT primary, UT_DATE date, UT_TIME time, TIDE* out);
// hours x 20 / step heights, one every step x 180 seconds; step (low 16 bits) must not be 0.
ERRORCODE tc_BATides(BA_TIDE_STATION* station, SINT primary, UT_DATE date, UT_TIME time, SINT hours, UINT step,
                     TIDE* out);
ERRORCODE tc_BADailyTides(BA_TIDE_STATION* station, SINT primary, UT_DATE date, DAILY_TIDES* out);
// The first three high waters of the day of a standard port, as instants.
ERRORCODE tc_GetHWTides(const BA_TIDE_STATION* station, UT_DATE date, SINT* count, UT_TIME_T* first,
                        UT_TIME_T* second, UT_TIME_T* third);

// One extreme of a standard port: its type, instant (seconds, not rounded) and height (metres).
struct TC_BA_EXTREME {
    unsigned type;
    S64 t;
    DOUBLE h;
};
// The slot search behind tc_BADailyTides for the day starting at instant d0, before other days are
// dropped: next(after) gives the first extreme after an instant (the engine's in the kit; tests
// give their own lists). The window moves by the margin, seconds.
void tc_BADaySlots(S64 d0, DOUBLE margin, const std::function<TC_BA_EXTREME(S64)>& next, DAILY_TIDES* out);

// Secondary ports.
// The standard port's last extreme before and first at or after the date and time.
ERRORCODE tc_GetBABigEvents(const BA_TIDE_PARAMS* params, SLONG timeMeridian, UT_DATE date, UT_TIME time,
                            TIDE* previous, TIDE* next);
// Completes spring-only height differences (once for the station) and marks an event whose
// differences are missing NOTIDE.
ERRORCODE tc_SetBASecHeight(BA_TIDE_STATION* station, TIDE* event);
// A standard-port event into the secondary port's.
ERRORCODE tc_GetBABigSec(const BA_TIDE_STATION* station, UT_DATE date, TIDE* event);
// The time difference interpolated by the time of day, applied to *time.
ERRORCODE tc_GetBASecWaterTime(const BA_TIDE_STATION* station, TIDE* event, UT_TIMEOFS* time, SINT high);
ERRORCODE tc_BASecondaryTide(BA_TIDE_STATION* station, UT_DATE date, UT_TIME time, TIDE* out);
// At most hours x 20 / step heights.
ERRORCODE tc_BASecondaryTides(BA_TIDE_STATION* station, UT_DATE date, UT_TIME time, SINT hours, UINT step,
                              TIDE* out);
ERRORCODE tc_BASecondaryDailyTides(BA_TIDE_STATION* station, UT_DATE date, DAILY_TIDES* out);
