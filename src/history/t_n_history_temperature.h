#pragma once
// Water temperature trace of the 2D view: the newest 800 readings, one per batch of columns, with
// their extremes and the chart's span in the current unit. Written by the column intake (process
// task), read by the view task's renderer through T_N_HISTORY_vCopyTemperatureTrace: the globals
// below change under the trace's own lock.

#include "runtime/types.h"

constexpr U32 TEMPERATURE_TRACE_LENGTH = 800;
constexpr float NO_TEMPERATURE = -300.0f;

extern float fTemperatureReading[TEMPERATURE_TRACE_LENGTH];  // newest at 0
extern float fMinTemperatureReading;
extern float fMaxTemperatureReading;
extern U32 u32TemperatureRange;
extern BOOLEAN bInitialTemperatureCycle;  // the trace starts again with the next valid reading

struct TEMPERATURE_TRACE {
    float afReading[TEMPERATURE_TRACE_LENGTH];
    float fMin;
    float fMax;
    BOOLEAN bInitialCycle;
};

void vProcessTemperature(void);
// Sets the span for the unit on display and copies the trace, both under the trace's lock.
void T_N_HISTORY_vCopyTemperatureTrace(TEMPERATURE_TRACE* pTrace, U32 u32Range);
