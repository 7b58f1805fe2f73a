/*
 * Turns the stored bytes of a tide or current station into the fixed-point records the harmonic
 * engines work on. A record is first cleared and bound to its table by tc_InitGlobalsStruct, then
 * filled by the tide or the current loader. For a secondary station the loader takes the
 * corrections from the station's own record, then switches offset, size and type word to the
 * reference and goes on as for a harmonic station. The read buffer and the component arrays belong
 * to the table, so a later load through the same table overwrites the components an earlier record
 * points to.
 */
#include "vectorkit/tc_station.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "vectorkit/ch_read.h"

namespace {

// The truncated value of v when it is finite and fits lo..hi.
bool bTruncated(DOUBLE v, S64 lo, S64 hi, S64* out) {
    // The bounds lie one outside lo..hi because the cast drops the fraction: for 0..65535, -0.4
    // passes as 0 and 65535.9 as 65535. The test must come before the cast, since converting a
    // double that does not fit the integer type is undefined.
    if (!std::isfinite(v) || v <= (DOUBLE)lo - 1.0 || v >= (DOUBLE)hi + 1.0) return false;
    *out = (S64)v;
    return true;
}

bool bFloat(UCHAR** pos, DOUBLE* out) {
    return !IsNaN(pos, out);
}

DOUBLE unitFactor(SINT typeWord) {
    return (typeWord & TC_UNIT_MASK) == TC_UNIT_FEET ? 304.8 : 1000.0;
}

SINT16 meridianAt(const UC_BUFFER& b) {
    // The meridian is the signed word at bytes 2 and 3, in minutes; the loaders multiply it by 60.
    // At least 4 bytes of the record must have been read.
    UCHAR* p = const_cast<UCHAR*>(b.Buff) + 2;
    return ch_ReadWordCache(&p);
}

// n (amplitude, phase in degrees) pairs at *pos into components; pairs of amplitude 0 are dropped
// and the others keep their position as the constituent row.
bool bComponents(UCHAR** pos, SINT n, DOUBLE factor, tide_component* out, ULONG* count) {
    *count = 0;
    for (SINT i = 0; i < n; i++) {
        DOUBLE amplitude, phase;
        if (!bFloat(pos, &amplitude) || !bFloat(pos, &phase)) return false;
        // The index i, not the output slot, is stored as the row, so a dropped pair does not shift
        // those behind it: amplitudes 0.5, 0 and 0.25 m give 500 in row 0 and 250 in row 2, with a
        // count of 2. Phases become fractions of a turn: 90 degrees is 0.25, stored as 16384.
        if (amplitude == 0.0) continue;
        S64 a;
        if (!bTruncated(amplitude * factor, 0, 65535, &a) || !tc_FitsFixed(phase / 360.0)) return false;
        out[*count] = {tc_ToFixed(phase / 360.0), (UINT16)a, (UINT16)i};
        (*count)++;
    }
    return true;
}

// A direction in degrees as a double and as arc-minutes (+0.5, truncated); 0 when absent.
bool bDirection(UCHAR* at, DOUBLE* degrees, UINT16* minutes) {
    UCHAR* p = at;
    DOUBLE v;
    *degrees = 0;
    *minutes = 0;
    // An absent direction counts as success with both results 0; only a number that does not fit
    // fails. 45.5 degrees gives 2730.5, stored as 2730 minutes.
    if (IsNaN(&p, &v)) return true;
    S64 m;
    if (!bTruncated(v * 60.0 + 0.5, 0, 65535, &m)) return false;
    *degrees = v;
    *minutes = (UINT16)m;
    return true;
}

SLONG zoneShift(const BPTABLE* t, SLONG zone) {
    // Widened to 64 bits for the subtraction and narrowed afterwards. A local offset of 3600 and a
    // zone of -18000 give a shift of 21600.
    return (SLONG)((S64)t->HarmonicInfoTable.LocalTimeOffset - zone);
}

}  // namespace

ERRORCODE tc_ReadStationRecord(BPTABLE* t, SINT item, UINT32 offset, SINT from, SINT max, SINT need,
                               UC_BUFFER* out) {
    SINT pos = from;
    const ERRORCODE s = bp_GetPortServiceDataOffset(t, item, offset, &pos, out, max);
    if (s != BP_SUCCESS && s != BP_LIST_FULL) return s;
    // The loaders parse at fixed offsets with no further length checks, so this comparison is what
    // keeps them inside the delivered bytes.
    return out->Count >= need ? TC_SUCCESS : TC_BAD_STATION;
}

BOOL IsNaN(UCHAR** pos, DOUBLE* out) {
    *out = ch_ReadFloatCache(pos);
    return IsNaF(out);
}

BOOL IsNaF(const DOUBLE* value) {
    return CH_bIsNoValue(*value) ? 1 : 0;
}

bool tc_FitsFixed(DOUBLE x) {
    // The 0.5 leaves room for the rounding in tc_ToFixed, so its result still fits 32 bits: 32768
    // gives 2147483648.5 and is refused.
    return std::isfinite(x) && std::fabs(x) * 65536.0 + 0.5 < 2147483648.0;
}

fixed tc_ToFixed(DOUBLE x) {
    const DOUBLE v = x * 65536.0;
    // Negative values are mirrored before rounding: -1.5 becomes -2, where a plain floor(v + 0.5)
    // would give -1.
    return (fixed)(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

DOUBLE tc_ToFLOAT(fixed f) {
    return f / 65536.0;
}

// This has to run before a load: the loaders take the table from BPTable, and they skip absent
// corrections, whose engine fields then keep the values set here.
NOAA_TIDE_GLOBALS* tc_InitGlobalsStruct(NOAA_TIDE_GLOBALS* g, SINT, BPTABLE* table) {
    *g = NOAA_TIDE_GLOBALS();
    g->BPTable = table;
    return g;
}

NOAA_CURRENT_GLOBALS* tc_InitGlobalsStruct(NOAA_CURRENT_GLOBALS* g, SINT, BPTABLE* table) {
    *g = NOAA_CURRENT_GLOBALS();
    g->BPTable = table;
    return g;
}

ERRORCODE tc_GetGlobalCommonConstituents(BPTABLE* t) {
    HARMONICINFOTABLE& h = t->HarmonicInfoTable;
    // The station records use this same buffer, so a record still being parsed there would be
    // lost. The three fields change only when all 12 bytes have arrived.
    const ERRORCODE s = bp_GetCommonData(t, 0, &h.UC_Buffer, 12);
    if (s != BP_SUCCESS) return s;
    if (h.UC_Buffer.Count < 12) return TC_BAD_STATION;
    UCHAR* p = h.UC_Buffer.Buff;
    h.first_year = (SINT)ch_GetChUDblWordCache(&p);
    h.num_epochs = (SINT)ch_GetChUDblWordCache(&p);
    h.max_cst = (SINT)ch_GetChUDblWordCache(&p);
    return TC_SUCCESS;
}

ERRORCODE tc_NOAATideDataLoad(NOAA_TIDE_GLOBALS* g, SINT item, UINT32 offset, UINT32 refOffset, SINT size,
                              SINT* typeWord) {
    BPTABLE* t = g->BPTable;
    HARMONICINFOTABLE& h = t->HarmonicInfoTable;
    UC_BUFFER& b = h.UC_Buffer;
    g->Primary.Components = h.MHC.HarmonicComponentA;
    g->Primary.Count = 0;
    ERRORCODE s;
    if (refOffset != 0) {
        s = tc_ReadStationRecord(t, item, offset, 0, TC_TIDE_SECONDARY_RECORD, TC_TIDE_SECONDARY_RECORD, &b);
        if (s != TC_SUCCESS) return s;
        g->StationZoneOffset = meridianAt(b) * 60;
        g->Secondary.ZoneOffset = g->StationZoneOffset;
        g->Secondary.ZoneShift = zoneShift(t, g->StationZoneOffset);
        UCHAR* p = b.Buff + 4;
        DOUBLE* values[6] = {&g->HighTimeDiff, &g->HighRatio, &g->HighOffset,
                             &g->LowTimeDiff,  &g->LowRatio,  &g->LowOffset};
        // All six values are read in stored order, high water then low, before any is converted.
        // Absent ones keep their mark, which the loops below test with IsNaF.
        for (DOUBLE* v : values) IsNaN(&p, v);
        S64 seconds;
        for (auto [minutes, out] : {std::pair<DOUBLE*, SLONG*>{&g->HighTimeDiff, &g->Secondary.HighTimeOffset},
                                    {&g->LowTimeDiff, &g->Secondary.LowTimeOffset}}) {
            if (IsNaF(minutes)) continue;
            if (!bTruncated(*minutes * 60.0, -2147483647, 2147483647, &seconds)) return TC_BAD_STATION;
            *out = (SLONG)seconds;
        }
        for (auto [ratio, out] : {std::pair<DOUBLE*, fixed*>{&g->HighRatio, &g->Secondary.HighHeightRatio},
                                  {&g->LowRatio, &g->Secondary.LowHeightRatio}}) {
            if (IsNaF(ratio)) continue;
            if (!tc_FitsFixed(*ratio)) return TC_BAD_STATION;
            *out = tc_ToFixed(*ratio);
        }
        SINT blockWord;
        UINT32 blockValue;
        // The reference's type word is needed before the height offsets can be scaled, because
        // they are taken in the reference's unit. A reference that is not harmonic is refused, so
        // references never chain.
        s = bp_GetPortServiceDataInfo(t, item, refOffset, typeWord, &size, &blockWord, &blockValue);
        if (s != BP_SUCCESS) return s;
        if ((*typeWord & TC_METHOD_MASK) != 0) return TC_BAD_REFERENCE;
        const DOUBLE factor = unitFactor(*typeWord);
        for (auto [value, out] : {std::pair<DOUBLE*, SINT16*>{&g->HighOffset, &g->Secondary.HighHeightOffset},
                                  {&g->LowOffset, &g->Secondary.LowHeightOffset}}) {
            if (IsNaF(value)) continue;
            *value *= factor;
            S64 mm;
            // With 0.5 added before truncation, an offset of 0.5 feet is 152.4 mm, then 152.9, and
            // is stored as 152. The double keeps 152.4.
            if (!bTruncated(*value + 0.5, -32768, 32767, &mm)) return TC_BAD_STATION;
            *out = (SINT16)mm;
        }
        // From here on offset, size and type word all describe the reference, and the code is
        // shared with stations that have none.
        offset = refOffset;
    }
    if (size < TC_TIDE_RECORD) return TC_BAD_STATION;
    // The pair count follows from the record size: 332 bytes give (332 - 36) / 8 = 37 pairs. Bytes
    // left over after the last whole pair are not read.
    const SINT n = (size - TC_TIDE_RECORD) / 8;
    h.num_cst = n;
    if (n > (SINT)MAX_STATION_COMPONENTS) return TC_BAD_STATION;
    const SINT length = TC_TIDE_RECORD + 8 * n;
    s = tc_ReadStationRecord(t, item, offset, 0, length, length, &b);
    if (s != TC_SUCCESS) return s;
    g->RefZoneOffset = meridianAt(b) * 60;
    g->Primary.ZoneOffset = g->RefZoneOffset;
    g->Primary.ZoneShift = zoneShift(t, g->RefZoneOffset);
    if (refOffset == 0) g->StationZoneOffset = g->RefZoneOffset;
    // The engines' shift uses the reference's meridian, this one the station's own. With a local
    // offset of 0, a reference at -300 minutes and a station at -360, ZoneShift is 18000 and
    // LocalShift 21600.
    g->LocalShift = zoneShift(t, g->StationZoneOffset);
    g->Secondary.Reference = g->Primary;

    const DOUBLE factor = unitFactor(*typeWord);
    // Four heights fill bytes 16 to 31, the datum 32 to 35, and the pairs start at 36. Absent
    // heights stay marked and unscaled, but the datum must be a number.
    UCHAR* p = b.Buff + 16;
    for (DOUBLE& height : g->RefHeights)
        if (!IsNaN(&p, &height)) height *= factor;
    DOUBLE datum;
    S64 whole;
    if (!bFloat(&p, &datum) || !bTruncated(datum * factor, -32768, 32767, &whole)) return TC_BAD_STATION;
    g->DatumValue = datum * factor;
    g->Primary.Datum = (SINT16)whole;
    if (!bComponents(&p, n, factor, h.MHC.HarmonicComponentA, &g->Primary.Count)) return TC_BAD_STATION;
    if (!harmonic_station_in_domain(&g->Primary)) return TC_BAD_STATION;
    // Reference is a copy, not a pointer, so it has to be taken again now that the datum and
    // component count are known.
    g->Secondary.Reference = g->Primary;
    return TC_SUCCESS;
}

ERRORCODE tc_SecondaryCurrentDataLoad(NOAA_CURRENT_GLOBALS* g, SINT item, UINT32 offset, UC_BUFFER* b) {
    BPTABLE* t = g->BPTable;
    // Up to 64 bytes are asked for but 28 are enough, so the delivered count tells a short record
    // from a long one.
    const ERRORCODE s =
        tc_ReadStationRecord(t, item, offset, 0, TC_CURRENT_SECONDARY_LONG, TC_CURRENT_SECONDARY_RECORD, b);
    if (s != TC_SUCCESS) return s;
    g->StationZoneOffset = meridianAt(*b) * 60;
    g->Secondary.ZoneOffset = g->StationZoneOffset;
    g->Secondary.ZoneShift = zoneShift(t, g->StationZoneOffset);
    UCHAR* p = b->Buff + 4;
    const std::pair<DOUBLE*, SLONG*> times[4] = {{&g->SlackTimeDiff1, &g->Secondary.SlackFloodTimeOffset},
                                                 {&g->FloodTimeDiff, &g->Secondary.FloodTimeOffset},
                                                 {&g->SlackTimeDiff2, &g->Secondary.SlackEbbTimeOffset},
                                                 {&g->EbbTimeDiff, &g->Secondary.EbbTimeOffset}};
    // The stored order is slack, flood, slack, ebb. Unlike the tide loader, which leaves its time
    // differences in minutes, this turns the doubles into seconds too.
    for (auto [value, out] : times) {
        if (IsNaN(&p, value)) continue;
        *value *= 60.0;
        S64 seconds;
        if (!bTruncated(*value, -2147483647, 2147483647, &seconds)) return TC_BAD_STATION;
        *out = (SLONG)seconds;
    }
    for (auto [value, out] : {std::pair<DOUBLE*, fixed*>{&g->FloodRatio, &g->Secondary.FloodSpeedRatio},
                              {&g->EbbRatio, &g->Secondary.EbbSpeedRatio}}) {
        if (IsNaN(&p, value)) continue;
        if (!tc_FitsFixed(*value)) return TC_BAD_STATION;
        *out = tc_ToFixed(*value);
    }
    g->Secondary.FloodSpeedOffset = 0;
    g->Secondary.EbbSpeedOffset = 0;
    g->FloodOffset = g->EbbOffset = 0;
    g->SecFloodDirValue = g->SecEbbDirValue = 0;
    g->Secondary.FloodDirection = g->Secondary.EbbDirection = 0;
    if (b->Count > TC_CURRENT_SECONDARY_RECORD) {
        // A long record carries both directions; one cut short of them is refused.
        if (b->Count < TC_CURRENT_SECONDARY_LONG) return TC_BAD_STATION;
        if (!bDirection(b->Buff + 44, &g->SecFloodDirValue, &g->Secondary.FloodDirection) ||
            !bDirection(b->Buff + 60, &g->SecEbbDirValue, &g->Secondary.EbbDirection))
            return TC_BAD_STATION;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_NOAACurrentDataLoad(NOAA_CURRENT_GLOBALS* g, SINT item, UINT32 offset, SINT refTableId,
                                 UINT32 refOffset, SINT size, SINT* typeWord) {
    BPTABLE* t = g->BPTable;
    HARMONICINFOTABLE& h = t->HarmonicInfoTable;
    UC_BUFFER& b = h.UC_Buffer;
    g->AxisA.Harmonics.Components = h.MHC.HarmonicComponentA;
    g->AxisB.Harmonics.Components = h.MHC.HarmonicComponentB;
    g->AxisA.Harmonics.Count = g->AxisB.Harmonics.Count = 0;
    ERRORCODE s;
    if (refOffset != 0) {
        s = tc_SecondaryCurrentDataLoad(g, item, offset, &b);
        if (s != TC_SUCCESS) return s;
        // The reference may belong to another table of the database, so item is replaced as well;
        // the secondary's own record must be read before this.
        s = bp_GetItemId(t, refTableId, &item);
        if (s != BP_SUCCESS) return s;
        SINT blockWord;
        UINT32 blockValue;
        s = bp_GetPortServiceDataInfo(t, item, refOffset, typeWord, &size, &blockWord, &blockValue);
        if (s != BP_SUCCESS) return s;
        if ((*typeWord & TC_METHOD_MASK) != 0) return TC_BAD_REFERENCE;
        // This points into the record itself, so a copy of the record would still refer to the
        // original's axis. A rotary reference replaces it at the end of the load.
        g->Secondary.Reference = &g->AxisA;
        offset = refOffset;
    }
    const bool squareRoot = (*typeWord & TC_UNIT_MASK) == TC_UNIT_SQUARE_ROOT;
    const DOUBLE factor = squareRoot ? 100.0 : 1000.0;
    g->AxisA.SquareRootSpeed = g->AxisB.SquareRootSpeed = squareRoot ? 1 : 0;
    const SINT kind = *typeWord & TC_KIND_MASK;
    const bool rotary = kind != 0;
    const SINT fixedPart = rotary ? TC_ROTARY_RECORD : TC_CURRENT_RECORD;
    if (size < fixedPart) return TC_BAD_STATION;
    // A rotary record holds two lists, 44 + 8n bytes for the first axis and 4 + 8n for the second.
    // With 37 pairs that is 340 + 300 = 640 bytes, and (640 - 48) / 16 gives 37 back.
    const SINT n = rotary ? (size - TC_ROTARY_RECORD) / 16 : (size - TC_CURRENT_RECORD) / 8;
    h.num_cst = n;
    if (n > (SINT)MAX_STATION_COMPONENTS) return TC_BAD_STATION;
    const SINT first = TC_CURRENT_RECORD + 8 * n;
    s = tc_ReadStationRecord(t, item, offset, 0, first, first, &b);
    if (s != TC_SUCCESS) return s;

    g->RefZoneOffset = meridianAt(b) * 60;
    g->AxisA.Harmonics.ZoneOffset = g->AxisB.Harmonics.ZoneOffset = g->RefZoneOffset;
    g->AxisA.Harmonics.ZoneShift = g->AxisB.Harmonics.ZoneShift = zoneShift(t, g->RefZoneOffset);
    if (refOffset == 0) g->StationZoneOffset = g->RefZoneOffset;
    g->LocalShift = zoneShift(t, g->StationZoneOffset);

    UINT16 flood, ebb;
    if (!bDirection(b.Buff + 20, &g->FloodDirValue, &flood) || !bDirection(b.Buff + 36, &g->EbbDirValue, &ebb))
        return TC_BAD_STATION;
    g->AxisA.FloodDirection = g->AxisB.FloodDirection = flood;
    g->AxisA.EbbDirection = g->AxisB.EbbDirection = ebb;

    UCHAR* p = b.Buff + 40;
    DOUBLE datum;
    S64 whole;
    if (!bFloat(&p, &datum) || !bTruncated(datum * factor, -32768, 32767, &whole)) return TC_BAD_STATION;
    g->DatumValue = datum * factor;
    g->AxisA.Harmonics.Datum = (SINT16)whole;
    if (!bComponents(&p, n, factor, h.MHC.HarmonicComponentA, &g->AxisA.Harmonics.Count)) return TC_BAD_STATION;
    if (!rotary) return current_station_in_domain(&g->AxisA) ? TC_SUCCESS : TC_BAD_STATION;

    // The second axis overwrites the first in the buffer, which works because everything from the
    // first part has already been copied out. It starts directly with its datum and has no header.
    s = tc_ReadStationRecord(t, item, offset, first, 4 + 8 * n, 4 + 8 * n, &b);
    if (s != TC_SUCCESS) return s;
    p = b.Buff;
    if (!bFloat(&p, &datum) || !bTruncated(datum * factor, -32768, 32767, &whole)) return TC_BAD_STATION;
    g->DatumValueB = datum * factor;
    g->AxisB.Harmonics.Datum = (SINT16)whole;
    if (!bComponents(&p, n, factor, h.MHC.HarmonicComponentB, &g->AxisB.Harmonics.Count)) return TC_BAD_STATION;
    // The axes are copied by value, so this must follow the filling of both.
    g->Rotary.AxisA = g->AxisA;
    g->Rotary.AxisB = g->AxisB;
    g->Rotary.MajorDirection = kind == TC_KIND_ROTARY_FLOOD_MAJOR ? flood : 0;
    g->Rotary.FloodDirection = flood;
    g->Rotary.EbbDirection = ebb;
    g->Secondary.Reference = &g->Rotary;
    return rotary_station_in_domain(&g->Rotary) ? TC_SUCCESS : TC_BAD_STATION;
}
