#pragma once
// Water temperature trace of the 2D view: the newest 800 readings, one per batch of columns, with
// their extremes and the chart's span in the current unit. Written by the column intake (process
// task), read by the view task's renderer.

#include "runtime/types.h"

constexpr U32 TEMPERATURE_TRACE_LENGTH = 800;
constexpr float NO_TEMPERATURE = -300.0f;

extern float fTemperatureReading[TEMPERATURE_TRACE_LENGTH];  // newest at 0
extern float fMinTemperatureReading;
extern float fMaxTemperatureReading;
extern U32 u32TemperatureRange;
extern BOOLEAN bInitialTemperatureCycle;  // the trace starts again with the next valid reading

void vProcessTemperature(void);
