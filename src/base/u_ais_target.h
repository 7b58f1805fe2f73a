#pragma once
// The AIS targets as the decoder (sensors/u_ais.h) keeps them in its pool: the records that the
// waypoint store, the navigation task and the screens read under RES_AIS_DATA.

#include "runtime/types.h"

// The decoder's own integer types (BOOL is 32 bits wide).
typedef S32 BOOL;
typedef U32 ULONG;
typedef U32 UINT;
typedef U8 UCHAR;

constexpr U32 AIS_MAX_TARGETS = 150;

enum enNavStatus : U32 {
    UNDER_WAY_USING_ENGINE = 0,
    AT_ANCHOR = 1,
    NOT_UNDER_COMMAND = 2,
    RESTRICTED_MAN = 3,
    CONSTRAINED_BY_DRAUGHT = 4,
    MOORED = 5,
    AGROUND = 6,
    ENGAGED_IN_FISHING = 7,
    UNDER_WAY_SAILING = 8,
    FOR_FUTURE_HSC = 9,
    FOR_FUTURE_WIG = 10,
    FOR_FUTURE_11 = 11,
    FOR_FUTURE_12 = 12,
    FOR_FUTURE_13 = 13,
    FOR_FUTURE_14 = 14,
    NAV_STATUS_NOT_DEFINED = 15
};

enum enPosAccuracy : U32 { GREATER_TEN_METERS = 0, LOWER_TEN_METERS = 1 };

// Index into validityFlag: set once the field has been received with a value.
enum AIS_VALIDITY : U32 {
    AIS_VALID_NAV_STATUS = 0,
    AIS_VALID_ROT,
    AIS_VALID_SOG,
    AIS_VALID_POS_ACCURACY,
    AIS_VALID_LATITUDE,
    AIS_VALID_LONGITUDE,
    AIS_VALID_COG,
    AIS_VALID_TRUE_HEADING,
    AIS_VALID_TIME_STAMP,
    AIS_VALID_ALTITUDE,
    AIS_VALID_NAME,
    AIS_VALID_SHIP_TYPE,
    AIS_VALID_DIMENSION,
    AIS_VALID_IMO,
    AIS_VALID_CALL_SIGN,
    AIS_VALID_ETA,
    AIS_VALID_DESTINATION,
    AIS_VALID_DRAUGHT,
    AIS_VALID_CPA,
    AIS_VALIDITY_FLAGS
};

typedef U32 UT_TIMEOFS;

// Month, day, hour and minute as sent (0 or 24/60: not available); no year on the air.
struct UT_DATETIME {
    U16 Year;
    U8 Month;
    U8 Day;
    U8 Hour;
    U8 Minute;
    U8 Second;
};

// The rate is valid with AIS_VALID_ROT; a ship turning without a rate reported (+-127 on the air)
// has Right set or clear and the rate flag clear.
struct strRot {
    double Value;  // degrees per minute
    BOOL Right;
};

struct strDimRefPos {
    UINT DimBow_A;
    UINT DimStern_B;
    UINT DimPort_C;
    UINT DimStarboard_D;
};

struct aisTargetINFO {
    BOOL validTarget;
    ULONG MMSI;
    UCHAR LastMsg;
    enNavStatus NavStatus;
    strRot Rot;
    double Sog;  // knots
    enPosAccuracy PosAccuracy;
    double Latitude;  // degrees
    double Longitude;
    double Cog;  // degrees
    UINT TrueHeading;
    UCHAR TimeStamp_UTCsec;
    UINT Altitude;
    UCHAR Name[21];
    UCHAR ShipType;
    strDimRefPos ShipDimension;
    ULONG IMO;
    UCHAR CallSign[8];
    UT_DATETIME Eta;
    UCHAR Destination[21];
    double Draught;  // metres
    double CPA;
    double TCPA;  // minutes
    BOOL validityFlag[AIS_VALIDITY_FLAGS];
};

struct ais_DeviceInfo {
    aisTargetINFO aisInfo;
    UT_TIMEOFS ReceiveLastTime;
    BOOL bAisAlarmActive;
    BOOL bAisAlarmCleared;
    char sAlarmString[21];
};
