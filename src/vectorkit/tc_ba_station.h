#pragma once
// Stations of the BA method: standard ports (the Admiralty constants M2, S2, K1, O1, shallow-water
// corrections, mean level and its seasonal change, in a simple or an extended record), secondary
// ports (time and height differences on a standard port) and tidal-stream stations (an hourly table
// from six hours before to six hours after high water at a standard port). The loaders read a
// station's service data into the table's work area; tc_GetTideParamByDate then picks the constants
// of one date for the BA engine.
//
// Records shorter than their fixed part are refused with TC_BAD_STATION. Nothing is read past the
// bytes the port database delivered: an extended item whose count byte lies past the record is
// absent, and one whose floats run past it keeps those present. Counts beyond a table's twelve
// places (ten for the mean level) keep the first ones and skip the rest. Constants of a date that
// do not fit the engine's fields (amplitudes beyond 65.535 m, levels beyond 16 bits, a station
// outside the engine's domain) refuse the date with TC_VALUE_MISSING like absent ones. A date or
// time that does not convert answers TC_BAD_TIME.
//
// Instants below are ut_date2time values with the station's TimeMeridian as offset: the local
// clock less the meridian. The BA engine is reached at instant + TimeMeridian, the local clock.

#include "vectorkit/tc_noaa.h"

constexpr ERRORCODE TC_EQUAL_SPRINGS = 0x10010021u;  // a stream table whose spring rates are all equal

// Method nibbles of a type word.
constexpr SINT TC_BA_SECONDARY = 0x20;
constexpr SINT TC_BA_SIMPLE = 0x80;
constexpr SINT TC_BA_EXTENDED = 0x90;

// Fixed parts of the BA records, bytes.
constexpr SINT TC_BA_STANDARD_HEAD = 32;
constexpr SINT TC_BA_SIMPLE_RECORD = 84;
constexpr SINT TC_BA_SIMPLE_SEASONAL = 88;  // longer simple records carry the seasonal changes
constexpr SINT TC_BA_SECONDARY_RECORD = 64;
constexpr SINT TC_BA_STREAM_RECORD = 177;

constexpr SINT TC_BA_MEAN_LEVELS = 10;

// Monthly bits of Flags.
enum : UINT16 {
    TC_BA_MONTHLY_MEAN_LEVEL = 1u << 0,
    TC_BA_MONTHLY_SEASONAL = 1u << 13,
};

typedef struct {
    BPTABLE* BPTable;
    BA_TIDE_PARAMS* Params;  // the constants of the date, set by tc_GetTideParamByDate
    UINT16 Flags;            // bit k: item k + 1 is given per month
    SLONG TimeMeridian;      // seconds
    // Month m at m - 1; January doubles as the constant. Order M2, S2, K1, O1.
    DOUBLE Phases[12][4];      // degrees
    DOUBLE Amplitudes[12][4];  // metres
    DOUBLE F4Phase[12], F4Factor[12], F6Phase[12], F6Factor[12];
    // The mean level, or with its monthly bit the mean-level table: the lag in days, the level 8 or
    // more days from springs, then those 0 to 7 days from springs.
    union {
        DOUBLE MeanLevelConst;
        DOUBLE MeanLevelTable[TC_BA_MEAN_LEVELS];
    };
    DOUBLE StdSeasonal[12];  // metres
    DOUBLE MHWS, MHWN, MLWN, MLWS;  // metres
    SLONG RefServiceType;  // the standard port's type word (secondary ports)
    SLONG DiffFlags;       // the secondary port's own type word; bit 3: time differences by time of day
    DOUBLE HWTime1, HWTime2, LWTime1, LWTime2, HWDiff1, HWDiff2, LWDiff1, LWDiff2;  // seconds
    DOUBLE DiffMHWS, DiffMHWN, DiffMLWN, DiffMLWS;  // metres
    DOUBLE SecSeasonal[12];  // metres
    BA_TIDE_PARAMS DateParams;  // where the series prepare their own date's constants
} BA_TIDE_STATION;

typedef struct {
    DOUBLE Direction;   // degrees
    DOUBLE SpringRate;
    DOUBLE Unused;
    DOUBLE NeapRate;
    DOUBLE Trailing;
} BA_STREAM_HOUR;

typedef struct {
    BPTABLE* BPTable;
    SLONG TimeMeridian;  // seconds
    UCHAR StationFlags;
    BA_STREAM_HOUR Hours[13];  // hour h at h + 6
} BA_CURRENT_STATION;

// A standard port (refOffset 0) or a secondary port and its standard port; size and the type word
// are the station's, replaced by the standard port's for a secondary.
ERRORCODE tc_BATideDataLoad(BA_TIDE_STATION* station, SINT item, UINT32 offset, UINT32 refOffset, SINT size,
                            SINT* typeWord);
// The fourteen items of an extended record from byte 32 of the first size bytes of buffer.
ERRORCODE tc_BAExtraTideDataLoad(BA_TIDE_STATION* station, const UCHAR* buffer, SINT size);
// The common data, a stream station and its standard port (found through the reference table id).
ERRORCODE tc_BACurrentDataLoad(BA_TIDE_STATION* tide, BA_CURRENT_STATION* stream, SINT item, UINT32 offset,
                               SINT refTableId, UINT32 refOffset, SINT size, SINT* typeWord);
// The constants of the month of date into params, linked as the station's Params.
ERRORCODE tc_GetTideParamByDate(BA_TIDE_STATION* station, UT_DATE date, UT_TIME time, BA_TIDE_PARAMS* params);

// Whole days from the second moment to the first, rounded up.
ERRORCODE ddays(SLONG offset, UT_DATE date1, UT_TIME time1, UT_DATE date2, UT_TIME time2, SLONG* days);
// The date and time moved n days back (forward for a negative n).
ERRORCODE subtract_days(SLONG offset, UT_DATE* date, UT_TIME* time, SLONG n);
// The mean level by the days since or until springs from the ten-place table.
ERRORCODE tc_BA_Mean_Level(SLONG offset, UT_DATE date, UT_TIME time, const DOUBLE table[TC_BA_MEAN_LEVELS],
                           DOUBLE* level);
// The spring-neap ratio at the date and time (1 on the day of the previous phase, falling towards
// the next) and the type of the next phase.
ERRORCODE tc_DaySpringNeapRatio(const BA_CURRENT_STATION* stream, UT_DATE date, UT_TIME time, SINT* phaseType,
                                DOUBLE* ratio);
