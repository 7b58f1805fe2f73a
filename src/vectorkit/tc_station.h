#pragma once
// Tide and current stations of the harmonic method: the loaders that read a station's service data
// from the port database into the table's work area and fill the engines' records.
//
// Service data are little-endian: words signed 16-bit, floats IEEE singles read by
// ch_ReadFloatCache, whose no-value mark (all bytes 0xFF) stands for an absent value. Heights come
// in the station's unit (metres, or feet when the type word's unit bits are 1) and are kept in
// millimetres; current speeds in knots are kept in thousandths (hundredths for square-root
// stations). Every load reads the station afresh; a failed load leaves the record partly filled.
//
// Records shorter than their fixed part, counts past the 150 constituents, values that do not fit
// the fields they go to (non-finite floats where a number is needed, ratios and offsets beyond
// their fixed-point or 16-bit fields) and stations beyond the engines' domain are refused with
// TC_BAD_STATION; nothing is read past the bytes the port database delivered.

#include "vectorkit/gp_portp.h"

constexpr ERRORCODE TC_SUCCESS = 0x80000000u;
constexpr ERRORCODE TC_BAD_STATION = 0x1001Eu;      // too many pairs, or a value out of range
constexpr ERRORCODE TC_BAD_REFERENCE = 0x10023u;    // reference of a secondary not harmonic

// Type word of a station's data record.
constexpr SINT TC_UNIT_MASK = 0x3;
constexpr SINT TC_UNIT_FEET = 1;         // tide stations
constexpr SINT TC_UNIT_SQUARE_ROOT = 2;  // current stations
constexpr SINT TC_KIND_MASK = 0xC;
constexpr SINT TC_KIND_ROTARY = 8;
constexpr SINT TC_KIND_ROTARY_FLOOD_MAJOR = 12;
constexpr SINT TC_METHOD_MASK = 0xF0;

// Fixed parts of the records, bytes.
constexpr SINT TC_TIDE_RECORD = 36;
constexpr SINT TC_TIDE_SECONDARY_RECORD = 28;
constexpr SINT TC_CURRENT_RECORD = 44;
constexpr SINT TC_ROTARY_RECORD = 48;
constexpr SINT TC_CURRENT_SECONDARY_RECORD = 28;
constexpr SINT TC_CURRENT_SECONDARY_LONG = 64;

typedef struct {
    BPTABLE* BPTable;
    SLONG RefZoneOffset;      // seconds: the reference (or primary) station's meridian
    SLONG StationZoneOffset;  // seconds: the station's own meridian
    SLONG LocalShift;         // LocalTimeOffset - StationZoneOffset
    DOUBLE DatumValue;        // mm
    DOUBLE HighTimeDiff, LowTimeDiff;  // minutes
    DOUBLE HighRatio, LowRatio;
    DOUBLE HighOffset, LowOffset;  // mm
    DOUBLE RefHeights[4];          // mm
    HARMONIC_STATION Primary;
    SECONDARY_TIDE_STATION Secondary;
} NOAA_TIDE_GLOBALS;

typedef struct {
    BPTABLE* BPTable;
    SLONG RefZoneOffset;
    SLONG StationZoneOffset;
    SLONG LocalShift;
    DOUBLE DatumValue, DatumValueB;
    DOUBLE SlackTimeDiff1, SlackTimeDiff2, FloodTimeDiff, EbbTimeDiff;  // seconds
    DOUBLE FloodRatio, EbbRatio;
    DOUBLE FloodOffset, EbbOffset;  // always 0
    DOUBLE FloodDirValue, EbbDirValue;  // degrees, the reference's; 0 when absent
    DOUBLE SecFloodDirValue, SecEbbDirValue;  // the secondary's
    HARMONIC_CURRENT_STATION AxisA, AxisB;
    SECONDARY_CURRENT_STATION Secondary;
    ROTARY_STATION Rotary;
} NOAA_CURRENT_GLOBALS;

// Clears the record and binds it to the table; kind (0 tide, 1 current) changes nothing.
NOAA_TIDE_GLOBALS* tc_InitGlobalsStruct(NOAA_TIDE_GLOBALS* g, SINT kind, BPTABLE* table);
NOAA_CURRENT_GLOBALS* tc_InitGlobalsStruct(NOAA_CURRENT_GLOBALS* g, SINT kind, BPTABLE* table);

// A harmonic tide station (reference offset 0) or a secondary station and its reference. size and
// the type word are the station's; for a secondary they are replaced by its reference's.
ERRORCODE tc_NOAATideDataLoad(NOAA_TIDE_GLOBALS* g, SINT item, UINT32 offset, UINT32 refOffset, SINT size,
                              SINT* typeWord);
// The same for current stations: reversing, rotary (kind 8 or 12) and their secondaries.
ERRORCODE tc_NOAACurrentDataLoad(NOAA_CURRENT_GLOBALS* g, SINT item, UINT32 offset, SINT refTableId,
                                 UINT32 refOffset, SINT size, SINT* typeWord);
// A current secondary record (28 or 64 bytes).
ERRORCODE tc_SecondaryCurrentDataLoad(NOAA_CURRENT_GLOBALS* g, SINT item, UINT32 offset, UC_BUFFER* buffer);
// Reads bytes from..from+max of a data record into the buffer; the record must give `need` of
// them. A record longer than max is read in part (the list-full answer is no failure here).
ERRORCODE tc_ReadStationRecord(BPTABLE* t, SINT item, UINT32 offset, SINT from, SINT max, SINT need,
                               UC_BUFFER* out);
// first_year, num_epochs and max_cst from the first 12 bytes of common data 0.
ERRORCODE tc_GetGlobalCommonConstituents(BPTABLE* table);

// Reads a float at *pos into *out; whether it is the no-value mark.
BOOL IsNaN(UCHAR** pos, DOUBLE* out);
BOOL IsNaF(const DOUBLE* value);
// x x 65536 rounded half away from zero; x must lie inside the fixed range (tc_FitsFixed).
fixed tc_ToFixed(DOUBLE x);
DOUBLE tc_ToFLOAT(fixed f);
bool tc_FitsFixed(DOUBLE x);
