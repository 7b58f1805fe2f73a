/*
 * Keeps one fixed port record per port index, with a serial record beside it for rows that name a
 * UART, and builds the receiver choice menu from the live settings. T_NMEA_pInitPortInfo has to
 * run for a source before T_NMEA_pGetPortInfo returns anything but null for its index. Both hand
 * out pointers into static storage, so nothing is allocated or freed, and a second set-up clears
 * the same record under anyone still holding it.
 */
#include "sensors/standin_uartgps.h"

#include "menu/u_menu.h"
#include "runtime/h_database.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// The wide form stores the high byte first. Its written final zero and the literal's own zero
// together make the two-byte end.
const char* const GPS_Receiver_Override[NUMBER_OF_LANGUAGES] =
    TEXT27("GPS Receiver Override", "\0G\0P\0S\0 \0R\0e\0c\0e\0i\0v\0e\0r\0 \0O\0v\0e\0r\0r\0i\0d\0e\0");
const char* const GPS_Source_Auto[NUMBER_OF_LANGUAGES] = TEXT27("Auto", "\0A\0u\0t\0o\0");
const char* const External_GPS[NUMBER_OF_LANGUAGES] =
    TEXT27("External GPS", "\0E\0x\0t\0e\0r\0n\0a\0l\0 \0G\0P\0S\0");
const char* const Internal_GPS[NUMBER_OF_LANGUAGES] =
    TEXT27("Internal GPS", "\0I\0n\0t\0e\0r\0n\0a\0l\0 \0G\0P\0S\0");
const char* const Nav_Tab[NUMBER_OF_LANGUAGES] = TEXT27("Nav", "\0N\0a\0v\0");

PORT_SCAN_STATUS s_aPortStatusArray[4];
BOOLEAN s_balready_disconnected = TRUE;
U32 s_u32SGPP = ID_AUTO_SELECT;

namespace {

struct Row {
    GPS_SOURCE_ID eSourceID;
    PORT_INDEX eIndex;
    U8 u8Uart;  // 0xFF: not a serial port
    U32 u32Priority;
    FOURCHARID fcidStatus;
};

constexpr Row kRows[] = {
    {ID_NETWORK_GPS, PORT_INDEX_NETWORK_GPS, 0xFF, 4, 0},
    {ID_GATEWAY_ATTACHED_GPS, PORT_INDEX_GATEWAY_GPS, 0xFF, 5, FCC("GPSG")},
    {ID_EXTERNAL_GPS, PORT_INDEX_EXTERNAL_GPS, 2, 6, FCC("GPSE")},
    {ID_INTERNAL_GPS, PORT_INDEX_INTERNAL_GPS, 1, 7, FCC("GPSI")},
    {ID_REMOTE_EXTERNAL_GPS, PORT_INDEX_REMOTE_EXTERNAL_GPS, 0xFF, 8, FCC("GPSX")},
    {ID_REMOTE_INTERNAL_GPS, PORT_INDEX_REMOTE_INTERNAL_GPS, 0xFF, 9, FCC("GPSR")},
    {ID_EXTERNAL_AIS, PORT_INDEX_EXTERNAL_AIS, 3, 0, 0},
};

NMEA_PORT_INFO s_ports[NMEA_PORT_SLOTS];
NMEA_SERIAL_INFO s_serial[NMEA_PORT_SLOTS];
NMEA_PORT_INFO* s_slots[NMEA_PORT_SLOTS];

}  // namespace

NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID) {
    for (const Row& r : kRows) {
        if (r.eSourceID != eSourceID) continue;
        NMEA_PORT_INFO& p = s_ports[r.eIndex];
        p = NMEA_PORT_INFO{};
        p.eSourceID = eSourceID;
        p.GPSWritePriority = r.u32Priority;
        p.fcidGPSStatus = r.fcidStatus;
        if (r.u8Uart != 0xFF) {
            s_serial[r.eIndex] = NMEA_SERIAL_INFO{};
            s_serial[r.eIndex].u8Port = r.u8Uart;
            p.pSerialInfo = &s_serial[r.eIndex];
        }
        // The serial rows use UARTs 1 to 3, which fit the four-entry array; 0xFF fails the test.
        // Set-up also drops an earlier baud lock.
        if (r.u8Uart < 4) s_aPortStatusArray[r.u8Uart] = PORT_SCAN_STATUS{FALSE, FALSE};
        s_slots[r.eIndex] = &p;
        return &p;
    }
    // Sources without a row, such as ID_AUTO_SELECT or ID_EXTERNAL_AIS2, end here.
    return nullptr;
}

NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX eIndex) {
    return eIndex >= 0 && eIndex < NMEA_PORT_SLOTS ? s_slots[eIndex] : nullptr;
}

void T_NMEA_vRegenerateGPSSourcePriorityMenu(void) {
    static MENU_TEXT choices[3];
    static U32 values[3];
    U32 n = 0;
    choices[n] = GPS_Source_Auto;
    values[n++] = ID_AUTO_SELECT;
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("GPSE"), &v, &valid) && valid && v) {
        choices[n] = External_GPS;
        values[n++] = ID_EXTERNAL_GPS;
    }
    // Cleared again so that the first fetch's result cannot count for this one.
    valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("GPSI"), &v, &valid) && valid && v) {
        choices[n] = Internal_GPS;
        values[n++] = ID_INTERNAL_GPS;
    }
    // The old item goes first, then the new one is registered with n choices, 1 to 3. With only
    // GPSI non-zero, n is 2 and the values are 14 and 7.
    U_MENU_bUnregisterMainMenuItem(GPS_Receiver_Override, Nav_Tab);
    U_MENU_bRegisterMainSelectorMenu(GPS_Receiver_Override, Nav_Tab, MENU_GPS_RECEIVER_OVERRIDE, FCC("SGPP"),
                                     n, choices, values, M_ADVANCED);
}

void T_NMEA_vLockBaud(NMEA_PORT_INFO* pPort) {
    // Port 3, the AIS row's UART, takes no lock here.
    if (pPort && pPort->pSerialInfo && pPort->pSerialInfo->u8Port < 3)
        s_aPortStatusArray[pPort->pSerialInfo->u8Port].bLocked = TRUE;
}

void T_NMEA_vAisCalculateCollisionValue(void) {}

void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
