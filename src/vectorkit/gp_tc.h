#pragma once
// Types of the kit's tide and current results.

#include "vectorkit/ut_date.h"

// Tide types.
enum : unsigned { HIGH_TIDE = 0, LOW_TIDE = 1, UP_TIDE = 2, DOWN_TIDE = 3, RISING = 4, FALLING = 5, NOTIDE = 6 };

// Current types.
enum : unsigned { MAX_FLOOD = 0, MAX_EBB = 1, SLACK_BEFORE_FLOOD = 2, SLACK_BEFORE_EBB = 3, NOCURR = 8 };

// Current states of a series.
enum : unsigned { FLOOD_CURRENT = 4, EBB_CURRENT = 5, UNDIRECT_CURRENT = 6, SLACK = 7 };

// Public results. Time is a UT_TIMEOFS from the start of the requested date in the wrappers'
// results, local seconds in the engine interface's.
typedef struct {
    unsigned char Type;
    UT_TIMEOFS Time;
    double Intensity;  // metres
} TIDE;

typedef struct {
    unsigned char Type;
    UT_TIMEOFS Time;
    double Direction;  // degrees (arc-minutes in the engine interface's results)
    double Intensity;  // knots
} CURRENT;

typedef struct {
    TIDE Tide[5];
} DAILY_TIDES;

typedef struct {
    CURRENT Curr[11];
} DAILY_CURRENTS;
