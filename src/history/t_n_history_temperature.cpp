/*
 * Shifts each valid water temperature into a fixed-length trace, recomputes the extremes and hands
 * the renderer a consistent copy. Writer and reader meet under s_traceLock, which the writer takes
 * only after its database calls.
 */
#include "history/t_n_history_temperature.h"

#include <string.h>

#include <mutex>

#include "runtime/h_database.h"
#include "runtime/u_convert.h"

float fTemperatureReading[TEMPERATURE_TRACE_LENGTH];
float fMinTemperatureReading = 0;
float fMaxTemperatureReading = 0;
U32 u32TemperatureRange = 10;
BOOLEAN bInitialTemperatureCycle = TRUE;

namespace {
std::mutex s_traceLock;  // leaf lock: nothing else is taken while it is held
}  // namespace

void vProcessTemperature(void) {
    float t = 0;
    BOOLEAN valid = FALSE;
    DB_ATTRIBUTES a{};
    const BOOLEAN found = H_DATABASE_bFetchFloat(FCC("ITMP"), &t, &valid, &a);
    const DATA_TYPE type = found && a.DataType != D_UNKNOWN ? a.DataType : D_TEMPERATURE;
    float margin = 5.0f;
    U32 range = 10;
    if (H_DATABASE_CurrentUnits(type) == U_FAHRENHEIT) {
        range = 20;
        margin = 10.0f;
    }
    std::lock_guard<std::mutex> lock(s_traceLock);
    u32TemperatureRange = range;
    if (!found || !valid) return;
    // The first valid reading clears the trace and sets provisional extremes but is not stored
    // itself: 60 in Fahrenheit gives 50 to 70. Storing starts with the next call.
    if (bInitialTemperatureCycle) {
        for (float& f : fTemperatureReading) f = NO_TEMPERATURE;
        bInitialTemperatureCycle = FALSE;
        if (t != NO_TEMPERATURE) {
            fMinTemperatureReading = t - margin;
            fMaxTemperatureReading = t + margin;
        }
        return;
    }
    for (U32 i = TEMPERATURE_TRACE_LENGTH - 1; i > 0; i--)
        fTemperatureReading[i] = fTemperatureReading[i - 1];
    fTemperatureReading[0] = t;
    float lo = t, hi = t;
    for (float f : fTemperatureReading) {
        // Unfilled slots hold -300, which cannot raise the maximum but would drag the minimum
        // down, so only the minimum has to leave them out.
        if (f > hi) hi = f;
        if (f != NO_TEMPERATURE && f < lo) lo = f;
    }
    fMaxTemperatureReading = hi;
    fMinTemperatureReading = lo;
}

void T_N_HISTORY_vCopyTemperatureTrace(TEMPERATURE_TRACE* pTrace, U32 u32Range) {
    std::lock_guard<std::mutex> lock(s_traceLock);
    u32TemperatureRange = u32Range;
    memcpy(pTrace->afReading, fTemperatureReading, sizeof pTrace->afReading);
    pTrace->fMin = fMinTemperatureReading;
    pTrace->fMax = fMaxTemperatureReading;
    pTrace->bInitialCycle = bInitialTemperatureCycle;
}
