// The info window's lines of an AIS vessel.
#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/u_ais_mid.h"
#include "texts/u_text_navinfo.h"

namespace {

// One text per language, so the index must stay below NUMBER_OF_LANGUAGES.
typedef const char* const USER_TEXT[NUMBER_OF_LANGUAGES];

// Builds one line at a time in two reused buffers: set label, set value, then call vAdd. Whatever
// a step leaves in a buffer remains there until the next step overwrites it.
struct VESSEL_LINES {
    U32 lang;
    // Turns false at the first line that cannot be added and stays false, so later vAdd calls do
    // nothing and the list ends there without gaps.
    bool ok = true;
    char label[128];
    char value[128];

    void vLabel(const USER_TEXT& text, const char* prefix, const char* suffix) {
        // Two zero bytes form an empty wide string. Without them, a label with no prefix would be
        // appended to the previous label.
        label[0] = label[1] = 0;
        if (prefix) U_WSTRING_vAscii2Unicode(label, prefix, 8, FALSE);
        U_WSTRING_vw_strncat(label, text[lang], 96, FALSE);
        if (suffix) U_WSTRING_vAscii2UnicodeCat(label, suffix, 0);
    }
    // A narrow value in the current text form.
    void vValue(const char* narrow) {
        memset(value, 0, sizeof value);
        // The limit counts characters of two bytes: 128 / 2 - 2 gives 62, which leaves room for
        // the terminator.
        U_WSTRING_vAscii2Unicode(value, narrow, sizeof value / 2 - 2, FALSE);
    }
    void vAdd(bool bValue) {
        // A null value makes a line of the label alone, as used for headings.
        if (ok) ok = T_NAV_INFO_bAddChartInfoLine(label, bValue ? value : nullptr, FALSE, 0) != FALSE;
    }
    // "Label: value", or "---" when the field is not valid.
    void vField(const USER_TEXT& text, bool valid, const char* narrow, const char* prefix = nullptr) {
        vLabel(text, prefix, ": ");
        vValue(valid ? narrow : "---");
        vAdd(true);
    }
};

// Text fields of the record, which may lack their terminator.
void vField(char* out, size_t n, const UCHAR* field, size_t size) {
    // The search for the terminator stops at the field's size, so a completely filled field is not
    // read past its end.
    const size_t len = strnlen(reinterpret_cast<const char*>(field), size);
    snprintf(out, n, "%.*s", (int)len, reinterpret_cast<const char*>(field));
}

// Indexed directly by NavStatus, from 0 to 7, so the order of the entries must follow that
// numbering.
const USER_TEXT* const kStatus[] = {&AIS_Underway_Using_Engine, &AIS_At_Anchor,   &AIS_Not_Under_Command,
                                    &AIS_Restricted_Man,        &AIS_Constrained_By_Draught, &AIS_Moored,
                                    &AIS_Aground,               &AIS_Engaged_In_Fishing};

// The report's time: the receive time with the report's second. The protocol's 60 to 63 (not
// available and the like) give the receive time itself; a second later than the receive second
// belongs to the previous minute.
U32 u32ReportTime(U32 u32Received, U32 u32Second) {
    if (u32Second >= 60) return u32Received;
    U32 t = u32Received - u32Received % 60 + u32Second;
    // Received at 125 (second 5) with report second 58: 120 + 58 = 178 would lie in the future, so
    // 60 is taken off and 118 remains, 7 seconds before reception.
    if (u32Second > u32Received % 60) t -= 60;
    return t;
}

}  // namespace

// Fills the info window with the vessel's lines in display order. A null pointer or an inactive
// window adds nothing.
void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pAisInfo) {
    if (!pAisInfo) return;
    // Guards s_Info and the added lines; each return after this point has to go through
    // T_NAV_INFO_vUnlock.
    L_MUTEX_LockWait(RES_NAV_INFO);
    if (!s_Info.bActive) {
        T_NAV_INFO_vUnlock();
        return;
    }
    s_Info.psTitle = Target_Info;
    const aisTargetINFO& a = pAisInfo->aisInfo;
    const BOOL* f = a.validityFlag;
    VESSEL_LINES v;
    // The modulo keeps the language a valid index for every text table used below.
    v.lang = s_Info.nLang % NUMBER_OF_LANGUAGES;
    char n[96];

    v.vLabel(Target_Info, nullptr, ": ");
    v.vAdd(false);
    vField(n, sizeof n, a.Name, sizeof a.Name);
    // A name flagged as valid but empty also shows "---".
    v.vField(AIS_Name, f[AIS_VALID_NAME] && n[0], n);
    char type[AIS_SHIP_TYPE_TEXT_SIZE] = {};
    if (f[AIS_VALID_SHIP_TYPE]) T_NMEA_vGetShipTypeStr(a.ShipType, v.lang, type);
    v.vLabel(AIS_Ship_Type, nullptr, ": ");
    if (f[AIS_VALID_SHIP_TYPE]) {
        // The type text is already in the wide form, so it is copied as it is instead of going
        // through vValue, which converts narrow text.
        memset(v.value, 0, sizeof v.value);
        U_WSTRING_vw_strncpy(v.value, type, sizeof type, FALSE);
    } else {
        v.vValue("---");
    }
    v.vAdd(true);
    // Without dimensions the heading itself carries the "---" and the four side lines are left
    // out.
    const bool dims = f[AIS_VALID_DIMENSION] != 0;
    v.vLabel(AIS_Ship_Dimension, nullptr, dims ? ": " : ": ---");
    v.vAdd(false);
    if (dims) {
        const USER_TEXT* sides[] = {&AIS_Bow, &AIS_Stern, &AIS_Port, &AIS_Starboard};
        const UINT sizes[] = {a.ShipDimension.DimBow_A, a.ShipDimension.DimStern_B, a.ShipDimension.DimPort_C,
                              a.ShipDimension.DimStarboard_D};
        for (int i = 0; i < 4; i++) {
            // The leading space indents the sides below their heading.
            v.vLabel(*sides[i], " ", nullptr);
            snprintf(n, sizeof n, "%d", (int)sizes[i]);
            v.vValue(n);
            v.vAdd(true);
        }
    }
    // Numbers are formatted before their flag is looked at; vField drops the text if the flag is
    // not set. "%f" gives six decimals, so 12.5 shows as 12.500000.
    snprintf(n, sizeof n, "%f", a.Sog);
    v.vField(AIS_Speed, f[AIS_VALID_SOG], n);
    snprintf(n, sizeof n, "%f", a.Cog);
    v.vField(AIS_Course, f[AIS_VALID_COG], n);
    v.vLabel(AIS_Position, nullptr, ": ");
    v.vAdd(false);
    v.vLabel(Latitude, " ", ": ");
    // The formatter writes straight into the value buffer, using the window's position format, so
    // vValue is not needed here.
    U_NAV_vFormatPosition(D_POSITION_LAT, a.Latitude, v.value, s_Info.ePosFormat, v.lang, IPS_SPACE);
    v.vAdd(true);
    v.vLabel(Longitude, " ", ": ");
    U_NAV_vFormatPosition(D_POSITION_LON, a.Longitude, v.value, s_Info.ePosFormat, v.lang, IPS_SPACE);
    v.vAdd(true);
    snprintf(n, sizeof n, "%ld", (long)a.MMSI);
    v.vField(AIS_MMSI, true, n);
    v.vLabel(AIS_Position_Accuracy, nullptr, ": ");
    if (f[AIS_VALID_POS_ACCURACY])
        U_WSTRING_vw_strncpy(v.value, (a.PosAccuracy == GREATER_TEN_METERS ? AIS_Greater_Ten_Meters
                                                                          : AIS_Lower_Ten_Meters)[v.lang],
                             96, FALSE);
    else
        v.vValue("---");
    v.vAdd(true);
    v.vLabel(AIS_Rotation, nullptr, ": ");
    if (f[AIS_VALID_ROT]) {
        snprintf(n, sizeof n, "%6.2f\xBA", a.Rot.Value);
        v.vValue(n);
        // Must follow vValue, which clears the buffer; the direction is appended to the number.
        U_WSTRING_vw_strncat(v.value, (a.Rot.Right ? AIS_Right : AIS_Left)[v.lang], 32, FALSE);
    } else {
        v.vValue("---");
    }
    v.vAdd(true);
    snprintf(n, sizeof n, "%d", (int)a.TrueHeading);
    v.vField(AIS_Heading_True, f[AIS_VALID_TRUE_HEADING], n);
    v.vLabel(AIS_Navigation_Status, nullptr, ": ");
    // The cast turns a negative status into a large number, so one comparison rejects both ends: 7
    // is the last status with a text, and 8 shows "---".
    if (f[AIS_VALID_NAV_STATUS] && (U32)a.NavStatus < sizeof kStatus / sizeof kStatus[0])
        U_WSTRING_vw_strncpy(v.value, (*kStatus[a.NavStatus])[v.lang], 96, FALSE);
    else
        v.vValue("---");
    v.vAdd(true);
    snprintf(n, sizeof n, "%f", a.TCPA);
    v.vField(AIS_TCPA, true, n);
    snprintf(n, sizeof n, "%ld", (long)a.IMO);
    v.vField(AIS_IMO, f[AIS_VALID_IMO], n);
    snprintf(n, sizeof n, "%s", GetRegInfoFromMMSI(a.MMSI));
    v.vField(AIS_Registration, true, n);
    vField(n, sizeof n, a.CallSign, sizeof a.CallSign);
    v.vField(AIS_Call_Sign, f[AIS_VALID_CALL_SIGN], n);
    vField(n, sizeof n, a.Destination, sizeof a.Destination);
    v.vField(AIS_Destination, f[AIS_VALID_DESTINATION], n);
    snprintf(n, sizeof n, "%f", a.Draught);
    v.vField(AIS_Draught, f[AIS_VALID_DRAUGHT], n);
    // The decoder keeps no validity flag of its own for the message number: 0 is none.
    snprintf(n, sizeof n, "%d", (int)a.LastMsg);
    v.vField(AIS_Last_Message, a.LastMsg != 0, n);
    // Preset so that the 12-hour form applies if the fetch leaves the variable untouched.
    U32 format = F_12HOUR;
    H_DATABASE_bFetchU32(FCC("SITF"), &format);
    v.vLabel(AIS_Time_Stamp, nullptr, ": ");
    // The buffer still holds the last message number, so it is cleared before the time is written.
    memset(v.value, 0, sizeof v.value);
    T_INFO_vFormatTime(u32ReportTime(pAisInfo->ReceiveLastTime, a.TimeStamp_UTCsec), TRUE,
                       format == F_12HOUR ? TRUE : FALSE, v.value, nullptr, nullptr);
    v.vAdd(true);
    T_NAV_INFO_vUnlock();
}
