#pragma once
// The GPS diagnostic view (a full-screen layer drawn from settings keys) and the satellite records
// the GSV parsers write for it under "ISA1".."ISAK" (GPS) and "ISB1".."ISBK" (GLONASS).

#include "graphics/g_types.h"
#include "runtime/h_database.h"
#include "runtime/types.h"
#include "view/u_view.h"

// Satellite record: 0 = none; bits 0-6 number, 8-14 elevation, 15-23 azimuth, 24-30 signal (dB-Hz),
// bit 31 used for the fix.
constexpr S32 NMEA_SAT_CHANNELS = 20;

struct SAT_RECORD_FIELDS {
    U32 u32SatNum;
    U32 u32Elevation;
    U32 u32Azimuth;
    U32 u32SNR;
    BOOLEAN bUsed;
};

// 0 when a field is out of range (number 1..99, elevation 0..90, azimuth 0..359, signal 0..99).
U32 T_NMEA_u32PackSatRecord(const SAT_RECORD_FIELDS& sat);
SAT_RECORD_FIELDS T_NMEA_sUnpackSatRecord(U32 u32Record);
// The key of satellite channel 1..20; 0 for any other channel.
FOURCHARID T_NMEA_fcidSatKey(S32 nChannel, BOOLEAN bGlonass);

// Footprint of a sky-chart label at angle 0..359: the nearest angle below (bUpper false) or above
// it where a neighbouring label no longer overlaps it.
U16 T_NMEA_u16LabelLimit(U16 u16Angle, BOOLEAN bUpper);

// Layer renderer of DIAGNOSTIC_GPS_CARTOGRAPHY; runs on the view task and only reads settings.
void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The longitude and latitude rows at left edge x.
void T_NMEA_vDrawDiagnosticLatLon(BITMAP* pBitmap, S32 x, BOOLEAN bBlinkStateOn, S32 nLang);
// Parses one "number,elevation,azimuth,signal" block from *ppSentence (advanced past it) and writes
// the channel's satellite key with *pPriority and a 4 s time-out. *ppnSatsInUse is the port's
// satellites-in-use list (NMEA_SATS_IN_USE entries, filled by the GSA sentences of an epoch; a zero
// entry ends it), or none.
void T_NMEA_vParseSatelliteDetails(char** ppSentence, S32 nChannel, const U32* pPriority, S32** ppnSatsInUse,
                                   BOOLEAN bGlonass);
// The fix-type text for the view (a 27-language text).
const char* const* T_NMEA_pFixType(void);
// 0 unknown, 1 no fix, 2 2D, 3 3D, 4 enhanced.
S32 T_NMEA_pFixTypeEnum(void);
const char* const* T_NMEA_pFixTypeFromEnum(S32 e);
// For the in-line test: mean of the satellite's last ten signal samples, or a diagnostic code
// (996 to 998, or 1000 + 100 x satellites seen + the last one's number) when it was not seen.
U32 T_NMEA_u32GetAvgCnoValues(U32 satNum);
