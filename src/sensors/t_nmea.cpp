// The NMEA task: its ports, start-up, wait loop, settings reactions and the checksum and transmit
// routines that every sender of sentences and receiver frames uses.
#include "sensors/t_nmea.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/u_uart.h"
#include "texts/u_text_nmea.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/u_view.h"

// Runs one loop that serves the GPS, compass and AIS ports. T_NMEA_vMain first publishes defaults
// and creates the port records, then waits on a list of semaphores and acts on whichever fired.
// Mailbox messages go to vHandleMessage, which hands database changes to vHandleNewData; received
// bytes go to the sentence parser or, during pass-through, straight to the internal receiver.
// These paths share the records in s_NMEAPortInfo and the system state. Baud rates, timer, menus
// and normal input wait until the run message reaches vRunSystem. Outgoing configuration messages
// must get their checksum before a transmit routine sends them.
NMEA_PORT_INFO* s_NMEAPortInfo[NMEA_PORT_SLOTS];
// Indexed by UART number, 0 to 3, not by PORT_INDEX. A set bLocked keeps the baud scan off that
// UART.
PORT_SCAN_STATUS s_aPortStatusArray[4];
// Local copy of the database key CCST, refreshed by vRunSystem and by each CCST change message;
// the state checks in this task read the copy, apart from vReceiverOverride, which fetches the key
// afresh.
U32 s_u32SystemState = STATE_STARTUP;
// Passed to T_NMEA_vHandleReceive with each batch of input. It stays TRUE through start-up, and
// vRunSystem clears it except in the simulation and point-of-sale states.
BOOLEAN s_bIgnoreInput = TRUE;
// TRUE while pass-through is active: bytes from the external port then bypass the sentence parser.
BOOLEAN s_bEchoReceivedData = FALSE;
BOOLEAN s_bcompassIdentified = FALSE;
BOOLEAN s_bCompassMenusOn = FALSE;
BOOLEAN s_balready_disconnected = TRUE;
// T_NMEA_vGetEfuseData copies this array whole, so its size is also what a caller's buffer must
// hold; change the two together.
char s_cEfuseOtpString[412];
char s_cEfuseLlcString[100];
AISPOOL s_aAisDB;
U32 s_u32SGPP = ID_AUTO_SELECT;
// Indexed by NMEA_TALKER_ID_TYPE, so the order must match that enum: 0 gives "IN", 1 gives "GP".
const char* const s_aNmeaTalkerId[2] = {"IN", "GP"};
NMEA_TALKER_ID_TYPE s_eNmeaTalkerId = NMEA_TALKER_ID_IN;
U32 s_U32UbloxGPSFreq = UBLOX_INTERNAL_GPS_5HZ;
S8 s_s8AcquisitionPeriod = 0;

namespace {

// One row for each source that T_NMEA_pInitPortInfo can look up. Only the serial rows carry a
// UART, a baud rate and queues; the others leave these at 0. The AIS row has no transmit queue, no
// write priority and no status key.
const NMEA_PORT_INITIALIZATION_DATA s_aInitializationData[] = {
    {ID_NMEA2K_GPS, NMEA_PORT_TYPE_NMEA2K, 0, 0, 0, 0, P_NMEA2K_GPS, 0},
    {ID_INTERNAL_GPS, NMEA_PORT_TYPE_SERIAL, 1, 38400, Q_RECEIVE_UART1, Q_TRANSMIT_UART1, P_INTERNAL_GPS,
     FCC("GPSI")},
    {ID_EXTERNAL_GPS, NMEA_PORT_TYPE_SERIAL, 2, 38400, Q_RECEIVE_UART2, Q_TRANSMIT_UART2, P_EXTERNAL_GPS,
     FCC("GPSE")},
    {ID_NETWORK_GPS, NMEA_PORT_TYPE_NETWORK, 0, 0, 0, 0, P_NETWORK_GPS, 0},
    {ID_GATEWAY_ATTACHED_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_GATEWAY_ATTACHED_GPS, FCC("GPSG")},
    {ID_REMOTE_EXTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_EXTERNAL_GPS, FCC("GPSX")},
    {ID_REMOTE_INTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_INTERNAL_GPS, FCC("GPSR")},
    {ID_EXTERNAL_AIS, NMEA_PORT_TYPE_SERIAL, 3, 4800, Q_RECEIVE_UART3, 0, 0, 0},
};

BOOLEAN s_sbNmeaOutOn = FALSE;
U32 s_eDataBoxOption = 0;
TIMER_INFO* s_pNMEATimer = nullptr;
BOOLEAN bDiagnosticMode = FALSE;
// Value of SVGD before diagnostic mode forced it on; it is written back at shutdown, and only if
// bDiagnosticMode is set.
BOOLEAN bInitialState = FALSE;

// Wait list: nine places; free places hold -1, which the wait skips, so that a semaphore added to
// a later place counts even while an earlier one is still free.
constexpr SEMA kFreeSlot = -1;
// The wait receives just the array and no count, so the closing 0 has to stay in the last place.
// The first five entries are fixed; places 5, 6 and 7 are filled by vAddToWaitList once the
// receive queues are wanted.
SEMA s_aWaitList[9] = {SEMA_MBOX_NMEA,
                       SEMA_OPEN_GPS_CHANNEL,
                       SEMA_TIMER_NMEA,
                       SEMA_QUEUE_RX1,
                       SEMA_NMEA_DETECTED,
                       kFreeSlot,
                       kFreeSlot,
                       kFreeSlot,
                       0};

// Pass-through from the external port to the internal receiver: a line holding only "=" ends it.
BOOLEAN s_bEchoLineStart = TRUE;
// TRUE while a "=" that opened a line is kept back, because only the next byte tells whether it
// ends pass-through or is ordinary data.
BOOLEAN s_bEchoHeldEquals = FALSE;

// Adding a semaphore twice changes nothing. The queue of UART 2 can be asked for in place 5 (port
// detected) or in place 7 (pass-through request); whichever comes first wins, and the search over
// the first eight places stops the second from listing it again.
void vAddToWaitList(U32 slot, SEMA sema) {
    for (U32 i = 0; i < 8; i++)
        if (s_aWaitList[i] == sema) return;
    s_aWaitList[slot] = sema;
}

// Pass-through is a service tool: a stray "=" on the bus must not hand the receiver to whatever
// talks there in normal use.
bool bPassThroughAllowed() {
    return s_u32SystemState == STATE_DIAGNOSTIC || s_u32SystemState == STATE_PC_CONNECT ||
           s_u32SystemState == STATE_SPECIAL_IN_HOUSE;
}

// Does nothing if pass-through is not active, so callers need not check first.
void vEndPassThrough() {
    if (!s_bEchoReceivedData) return;
    s_bEchoReceivedData = FALSE;
    s_bEchoHeldEquals = FALSE;
    s_bEchoLineStart = TRUE;
    NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    // The parser saw none of the bytes that were passed through. Without this reset it would go on
    // with a sentence begun before pass-through and join it to unrelated bytes.
    if (ext && ext->pRxParseInfo) ext->pRxParseInfo->eReceiveState = WAITING_DOLLAR;
    log_me("NMEA: pass-through to the internal receiver ended");
}

// Moves bytes from the external port's receive queue to the internal receiver's transmit queue
// until the queue is empty or the end mark arrives. For "=" CR at the start of a line, the "=" is
// held, the CR ends pass-through and neither is forwarded. For "=A" the "=" is held, then both
// bytes go out in order. A "=" in mid-line is forwarded at once. The state lives in file
// variables, so a line may be split over several calls.
void vEchoExternalBytes() {
    U16 element;
    while (s_bEchoReceivedData && L_QUEUE_Get(Q_RECEIVE_UART2, &element) == 0) {
        U8 byte = (U8)element;
        const bool lineEnd = byte == '\r' || byte == '\n';
        if (s_bEchoHeldEquals) {
            s_bEchoHeldEquals = FALSE;
            if (lineEnd) {
                // This clears s_bEchoReceivedData. Bytes still in the queue are left there, and
                // the main loop gives them to the parser in the same pass.
                vEndPassThrough();
                break;
            }
            const U8 equals = '=';
            L_QUEUE_Put(Q_TRANSMIT_UART1, &equals);
        }
        if (s_bEchoLineStart && byte == '=') {
            s_bEchoHeldEquals = TRUE;
            s_bEchoLineStart = FALSE;
            continue;
        }
        // Either CR or LF counts as a line end, so after CR LF the next byte is still at the start
        // of a line.
        s_bEchoLineStart = lineEnd;
        L_QUEUE_Put(Q_TRANSMIT_UART1, &byte);
    }
}

void vOpenGpsChannel() {
    U16 element;
    // Taken out even if the request is then refused, so that it reaches neither the parser nor the
    // internal receiver.
    L_QUEUE_Get(Q_RECEIVE_UART2, &element);  // the "=" itself
    // Done before the state check: the external queue is served from now on whether or not
    // pass-through is granted.
    vAddToWaitList(7, SEMA_QUEUE_RX2);
    if (!bPassThroughAllowed()) {
        log_me("NMEA: pass-through request refused in system state %u", (unsigned)s_u32SystemState);
        return;
    }
    s_bEchoReceivedData = TRUE;
    // The opening "=" has just been consumed, so the stream is in mid-line. The line end that
    // follows it is forwarded as data and cannot be taken for the end mark.
    s_bEchoLineStart = FALSE;
    s_bEchoHeldEquals = FALSE;
    log_me("NMEA: external port passed through to the internal receiver");
}

// Indexed by source ID minus ID_NETWORK_GPS (4). ID_EXTERNAL_GPS is 6, so entry 2 gives
// PORT_INDEX_EXTERNAL_GPS; ID_EXTERNAL_AIS is 12, so entry 8 gives PORT_INDEX_EXTERNAL_AIS. IDs 10
// and 11 have no slot. A new source ID needs an entry here and a matching range check in
// T_NMEA_eGetPortIndex.
const S8 s_aPortIndexBySource[10] = {PORT_INDEX_NETWORK_GPS,
                                     PORT_INDEX_GATEWAY_GPS,
                                     PORT_INDEX_EXTERNAL_GPS,
                                     PORT_INDEX_INTERNAL_GPS,
                                     PORT_INDEX_REMOTE_EXTERNAL_GPS,
                                     PORT_INDEX_REMOTE_INTERNAL_GPS,
                                     PORT_INDEX_INVALID,
                                     PORT_INDEX_INVALID,
                                     PORT_INDEX_EXTERNAL_AIS,
                                     PORT_INDEX_EXTERNAL_AIS2};

// Sends the switch-to-NMEA message at 38400 and then sets the port to the rate in its record.
// Burn-in and point of sale skip the message and only set the rate. The message call blocks, so
// this can hold up the task for about two seconds per port.
void vFixBaudRate(NMEA_PORT_INFO* pPort) {
    if (!pPort || !pPort->pSerialInfo) return;
    if (s_u32SystemState != STATE_BURN_IN && s_u32SystemState != STATE_POINT_OF_SALE) {
        U_UART_bChangeBaudRate(pPort->pSerialInfo->u8Port, 38400);
        T_NMEA_vNavmanSwitchToNMEA(pPort);
    }
    T_NMEA_vChangeBaudRate(pPort->pSerialInfo->nBaudRate, pPort->eGPSType, pPort->pSerialInfo);
}

void vCreateMenus() {
    static const MENU_TEXT onOff[] = {Off, On};
    static const U32 values01[] = {0, 1};
    static const MENU_TEXT talker[] = {Talker_IN_Integrated_Navigation, Talker_GP_Global_Positioning_System};
    static const MENU_TEXT rate[] = {GPS_Output_5_Hz, GPS_Output_10_Hz};
    U_MENU_bRegisterMainSelectorMenu(NMEA_0183_Output, Setup, MENU_NMEA_OUTPUT, FCC("SNOE"), 2, onOff,
                                     values01, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Configure_NMEA_Talker_ID, Setup, MENU_NMEA_TALKER_ID, FCC("SNTP"), 2,
                                     talker, values01, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(GPS_Output, Setup, MENU_GPS_OUTPUT, FCC("SGPO"), 2, rate, values01,
                                     M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(GPS_GLONASS, Setup, MENU_GPS_GLONASS, FCC("SGSC"), 2, onOff, values01,
                                     M_ADVANCED);
    // Registered here and not in vStartUp, so GLONASS changes start to reach vHandleNewData only
    // once the system runs.
    H_DATABASE_bRegisterForDataWithConditions(FCC("SGSC"), M_NMEA, TRUE, FALSE, FALSE);
}

// Turns the GPS diagnostic view on in the diagnostic state, first remembering the user's setting
// so that the shutdown message can put it back. If SVGD cannot be fetched, FALSE is remembered.
void vCheckDiagnosticMode() {
    if (s_u32SystemState != STATE_DIAGNOSTIC) return;
    BOOLEAN shown = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SVGD"), &shown);
    bInitialState = shown;
    H_DATABASE_bUpdateValueBoolean(FCC("SVGD"), TRUE, P_NORMAL);
    bDiagnosticMode = TRUE;
}

// Second stage of the start, triggered by CMD_ID_RUN_SYSTEM. It relies on the port records and the
// timer that vStartUp created.
void vRunSystem() {
    U32 state;
    BOOLEAN valid = FALSE;
    // The state chooses the branches below, so it is fetched first; if the key is absent or not
    // valid, the last known state stays in force.
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state, &valid) && valid) s_u32SystemState = state;

    vFixBaudRate(s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]);
    if (s_u32SystemState != STATE_POINT_OF_SALE && s_u32SystemState != STATE_PC_CONNECT &&
        s_u32SystemState != STATE_INLINE_TEST) {
        U_UART_bRegisterForChannel(2, 0, -1);
        // The task signals itself: back in the main loop, this adds the queues of UARTs 2 and 3 to
        // the wait list without waiting for a start character to be detected.
        L_SEMA_Signal(SEMA_NMEA_DETECTED);
        vFixBaudRate(s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS]);
    }
    L_TIMER_Start(s_pNMEATimer, 500, 500, SEMA_TIMER_NMEA);
    s_s8AcquisitionPeriod = 40;
    if (s_u32SystemState == STATE_BURN_IN || s_u32SystemState == STATE_POINT_OF_SALE) {
        // Comes after vFixBaudRate, so that 4800 is the rate that remains, and the lock then keeps
        // the baud scan from moving UARTs 0 to 2 away from it.
        for (U8 uart = 0; uart < 3; uart++) {
            U_UART_bChangeBaudRate(uart, 4800);
            s_aPortStatusArray[uart].bLocked = TRUE;
        }
    }
    vCreateMenus();
    if (s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE) {
        U_VIEW_bRegisterLayer(T_NMEA_vDrawDiagnosticView, DIAGNOSTIC_GPS_CARTOGRAPHY, USED_BY_NONE, 0,
                              FCC("SVGD"), FALSE, nullptr, nullptr, nullptr);
        U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_GPS_DIAGNOSTIC_LAYER,
                              DIAGNOSTIC_GPS_CARTOGRAPHY, 0, 0, TRUE, nullptr, nullptr, nullptr);
        L_SEMA_Signal(SEMA_GPS_DETECTED);
    } else {
        // From here on received data counts. In the two states above, s_bIgnoreInput keeps its
        // start value TRUE.
        s_bIgnoreInput = FALSE;
    }
    vCheckDiagnosticMode();
}

// Makes the chosen receiver win by raising the write priority of its port. Both local receivers
// first drop back to their normal priority, so a former choice does not keep its override when the
// user switches from one to the other.
void vReceiverOverride(U32 value) {
    s_u32SGPP = value;
    if (NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS]) ext->GPSWritePriority = P_EXTERNAL_GPS;
    if (NMEA_PORT_INFO* in = s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]) in->GPSWritePriority = P_INTERNAL_GPS;
    // "Automatic" ends here: ID_AUTO_SELECT is 14, above the last source ID 13, so the index is
    // invalid, no port is found and both receivers keep their normal priorities. ID_INTERNAL_GPS
    // (7) gives slot 3, and that port is raised.
    const PORT_INDEX idx = T_NMEA_eGetPortIndex((GPS_SOURCE_ID)value);
    NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(idx);
    if (!port) return;
    port->GPSWritePriority = P_SELECTED_GPS_OVERRIDE;
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    // The current source normally expires unless it is renewed; in simulation and point of sale it
    // is written without a timeout.
    const U32 timeout = (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) ? DB_NO_TIMEOUT : 4;
    H_DATABASE_bUpdateEverythingU32(FCC("CGPS"), port->eSourceID, P_SELECTED_GPS_OVERRIDE, D_UNKNOWN, nullptr,
                                    timeout);
}

void vSendGpsRate(LAYER_ID view) {
    T_NMEA_vConfigureGPS(view);
}

// Also guarantees that the external record and its pSerialInfo exist; the SNOE case dereferences
// both on the strength of this check.
bool bExternalOnUart2WithoutCompass() {
    NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    return ext && ext->pSerialInfo && ext->pSerialInfo->u8Port == 2 && ext->eGPSType != GPS_TYPE_COMPASS;
}

void vIdentifyUBloxGPS(NMEA_PORT_INFO* pPort) {
    T_NMEA_vSetupUBloxSentences(pPort);
    // The "XX" CR LF and the closing zero are exactly the five characters that
    // T_NMEA_vAppendChecksum overwrites after the "*". The XOR of "PUBX,04" is 0x37, so
    // "$PUBX,04*37" is sent.
    char poll[] = "$PUBX,04*XX\r\n";
    T_NMEA_vAppendChecksum(poll);
    T_NMEA_vTransmitConfigString(pPort, poll);
    L_CLOCK_Sleep(100);
}

// Applies one changed database value. Some keys are only cached for later use, others reconfigure
// a receiver at once. The key decides how the value is read: as U32, as BOOLEAN, or as signed for
// CVEW and CHDR.
void vHandleNewData(const MESSAGE_NEW_DATA* m) {
    const U32 v = m->dbValue.u32Val;
    switch (m->FourCharId) {
        case FCC("SDBO"):
            s_eDataBoxOption = v;
            break;
        case FCC("SNTP"):
            s_eNmeaTalkerId = (NMEA_TALKER_ID_TYPE)v;
            break;
        case FCC("SNOE"): {
            s_sbNmeaOutOn = (BOOLEAN)v;
            if (s_u32SystemState == STATE_INLINE_TEST || !bExternalOnUart2WithoutCompass()) break;
            NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
            // The two branches run in opposite order: when output goes on, the receiver is
            // configured before the drop to 4800; when it goes off, the rate is raised to 38400
            // first. The configuration is thus requested on the fast side of the change both
            // times.
            if (v) {
                vSendGpsRate(UNKNOWN_VIEW);
                T_NMEA_vChangeBaudRate(4800, ext->eGPSType, ext->pSerialInfo);
            } else {
                T_NMEA_vChangeBaudRate(38400, ext->eGPSType, ext->pSerialInfo);
                ext->eSentenceRate = NMEA_SENTENCE_RATE_CHART;
                vSendGpsRate(UNKNOWN_VIEW);
            }
            break;
        }
        case FCC("SGPO"):
            s_U32UbloxGPSFreq = v;
            if (NMEA_PORT_INFO* in = s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]) {
                T_NMEA_vTransmitUBloxInitialization(NMEA_RESET_HOT, in);
                vIdentifyUBloxGPS(in);
            }
            break;
        case FCC("SGSC"):
            for (PORT_INDEX idx : {PORT_INDEX_INTERNAL_GPS, PORT_INDEX_EXTERNAL_GPS}) {
                NMEA_PORT_INFO* p = s_NMEAPortInfo[idx];
                // Only ports identified as u-blox get the message, since its frame is in that
                // maker's format.
                if (p && p->eGPSType == GPS_TYPE_UBLOX) T_NMEA_vGlonassOnOff(p, (BOOLEAN)v);
            }
            break;
        case FCC("GPSE"):
        case FCC("GPSI"):
            T_NMEA_vRegenerateGPSSourcePriorityMenu();
            break;
        case FCC("SCCG"):
            vSendGpsRate(UNKNOWN_VIEW);
            break;
        case FCC("SGPP"):
            vReceiverOverride(v);
            break;
        case FCC("CCST"):
            s_u32SystemState = v;
            // Leaving the service states must also close a pass-through that is already open; the
            // check in vOpenGpsChannel covers only new requests.
            if (!bPassThroughAllowed()) vEndPassThrough();
            if (v == STATE_INLINE_TEST)
                T_NMEA_vInitializeGPS(NMEA_RESET_FACTORY, s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]);
            break;
        case FCC("CVEW"):
            vSendGpsRate((LAYER_ID)m->dbValue.s32Val);
            break;
        case FCC("CHDR"):
            T_NMEA_vSetQwexHDGRate((S32)v);
            break;
        default:
            break;
    }
}

// Dispatches on Cmd, which alone tells the real type behind the generic header; each cast below
// holds only for its own command. The caller frees the message afterwards, so no handler may keep
// a pointer to it.
void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SHUTDOWN:
            if (bDiagnosticMode) H_DATABASE_bUpdateValueBoolean(FCC("SVGD"), bInitialState, P_NORMAL);
            break;
        case CMD_ID_NEW_DATA:
            vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            T_NMEA_vSetDefaultSettings(TRUE);
            break;
        case CMD_ID_RUN_SYSTEM:
            vRunSystem();
            break;
        case CMD_ID_NMEA_TOGGLE_ECHO:
            // Despite its name, this command only ends pass-through; starting it takes a "=" on
            // the external port.
            vEndPassThrough();
            break;
        case CMD_ID_NMEA_GPS_DETECT:
            T_NMEA_vHandleGPSDetect(pMsg);
            break;
        case CMD_ID_NMEA_GPS_RATE:
            T_NMEA_vHandleGPSRate(pMsg);
            break;
        case CMD_ID_NMEA_GPS_RESET:
            T_NMEA_vHandleGPSReset(pMsg);
            break;
        case CMD_ID_PROGRAM_EFUSE:
            T_NMEA_vHandleProgramEfuse(pMsg);
            break;
        case CMD_ID_COMPASS_HDG_RATE:
            T_NMEA_vSetQwexHDGRate(reinterpret_cast<COMPASS_MSG*>(pMsg)->s32CompassCmd);
            break;
        case CMD_ID_COMPASS_BAUD_RATE:
            T_NMEA_vSetQwexBaudRate(reinterpret_cast<COMPASS_MSG*>(pMsg)->s32CompassCmd);
            break;
        case CMD_ID_COMPASS_PNR_RATE:
            T_NMEA_vSetQwexPnRRate(reinterpret_cast<COMPASS_MSG*>(pMsg)->s32CompassCmd);
            break;
        case CMD_ID_COMPASS_TEST_CMD:
            T_NMEA_vSendQwexTestCmd(reinterpret_cast<COMPASS_MSG*>(pMsg)->s32CompassCmd);
            break;
        case CMD_ID_COMPASS_MODE_CMD:
            T_NMEA_bSetQwexCompassMode(reinterpret_cast<COMPASS_MSG*>(pMsg)->s32CompassCmd);
            break;
        case CMD_ID_BLUETOOTH_REMOTE_TX:
            T_NMEA_vHandleBluetoothRemoteTxMessage(pMsg);
            break;
        default:
            break;
    }
}

// First stage of the start, run once before the wait loop. Keys are given their values before the
// task registers for them, and the port records are in place before the first message is handled.
void vStartUp() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NMEA_vMain", (long)syscall(SYS_gettid));
    // The key TNME announces which mailbox belongs to this task. A nonzero result is treated as a
    // clash with another owner, and the unit is reset.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TNME"), M_NMEA, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_nmea.c", __LINE__, "Somebody else registered the NMEA Task Mailbox");
        U_RESET_vReset(FALSE, FALSE);
    }
    T_NMEA_vSetDefaultSettings(FALSE);
    T_NMEA_vBeginReceiverSearch();
    H_DATABASE_bRegisterForDataWithConditions(FCC("SGPP"), M_NMEA, TRUE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SNOE"), M_NMEA, TRUE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SNTP"), M_NMEA, TRUE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_NMEA, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), M_NMEA, TRUE, FALSE, FALSE);
    // Must come before the first T_NMEA_pInitPortInfo call, which reads SCCG into the
    // bCalculateCOG field of the record.
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCCG"), TRUE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SCCG"), M_NMEA, TRUE, FALSE, FALSE);

    T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    // Status 0 keeps the receiver out of the override menu, which offers a source only if its
    // status key is valid and nonzero.
    H_DATABASE_bUpdateEverythingU32(FCC("GPSI"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_UART_bAllocateChannel(1);
    U_UART_bRegisterForChannel(2, '=', SEMA_OPEN_GPS_CHANNEL);
    H_DATABASE_bRegisterForDataWithConditions(FCC("GPSI"), M_NMEA, TRUE, TRUE, FALSE);

    T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    H_DATABASE_bUpdateEverythingU32(FCC("GPSE"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_UART_bRegisterForChannel(2, '$', SEMA_NMEA_DETECTED);
    H_DATABASE_bRegisterForDataWithConditions(FCC("GPSE"), M_NMEA, TRUE, TRUE, FALSE);

    T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SITP"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    U_UART_bRegisterForChannel(2, '!', SEMA_NMEA_DETECTED);
    U_UART_bRegisterForChannel(3, '!', SEMA_NMEA_DETECTED);
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    H_DATABASE_bRegisterForDataWithConditions(FCC("GPSC"), M_NMEA, TRUE, TRUE, FALSE);

    U32 freq;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SGPO"), &freq, &valid) && valid) s_U32UbloxGPSFreq = freq;
    H_DATABASE_bRegisterForDataWithConditions(FCC("SGPO"), M_NMEA, TRUE, FALSE, TRUE);
    // Both texts start out empty, so a reader that asks early gets a terminated string.
    s_cEfuseOtpString[0] = 0;
    s_cEfuseLlcString[0] = 0;
    H_DATABASE_bFetchU32(FCC("SDBO"), &s_eDataBoxOption);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_NMEA, TRUE, FALSE, FALSE);

    // Only allocated here; vRunSystem starts it, so no timer pass runs before the system does.
    s_pNMEATimer = L_TIMER_Allocate();
    if (!s_pNMEATimer) {
        ERROR_error("t_nmea.c", __LINE__, "NO TIMER");
        U_RESET_vReset(FALSE, FALSE);
    }
}

}  // namespace

// IDs outside 4 to 13 are turned away before the table is read. This covers ID_INVALID (0) and
// ID_AUTO_SELECT (14).
PORT_INDEX T_NMEA_eGetPortIndex(GPS_SOURCE_ID eSourceID) {
    if (eSourceID < ID_NETWORK_GPS || eSourceID > ID_EXTERNAL_AIS2) return PORT_INDEX_INVALID;
    return (PORT_INDEX)s_aPortIndexBySource[eSourceID - ID_NETWORK_GPS];
}

// Accepts PORT_INDEX_INVALID (-1) and returns null for it, so the result of T_NMEA_eGetPortIndex
// can be passed in unchecked. A valid index also gives null until its record has been created.
NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX eIndex) {
    return eIndex >= 0 && eIndex < NMEA_PORT_SLOTS ? s_NMEAPortInfo[eIndex] : nullptr;
}

// A repeated call reuses the record and its serial and parser blocks, so pointers held elsewhere
// stay valid; only the satellite list is freed and has to be created again on use.
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID) {
    const NMEA_PORT_INITIALIZATION_DATA* row = nullptr;
    for (const auto& r : s_aInitializationData)
        if (r.eSourceID == eSourceID) row = &r;
    BOOLEAN bCalculateCOG = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCCG"), &bCalculateCOG);
    const PORT_INDEX idx = T_NMEA_eGetPortIndex(eSourceID);
    // A source needs both a table row and a slot. ID_NMEA2K_GPS has a row but no slot,
    // ID_EXTERNAL_AIS2 has a slot but no row; both give null.
    if (!row || idx == PORT_INDEX_INVALID) return nullptr;

    NMEA_PORT_INFO*& slot = s_NMEAPortInfo[idx];
    if (!slot) slot = static_cast<NMEA_PORT_INFO*>(H_MEMORY_pvCalloc(1, sizeof(NMEA_PORT_INFO)));
    NMEA_PORT_INFO* p = slot;
    if (row->ePortType == NMEA_PORT_TYPE_SERIAL) {
        if (!p->pSerialInfo)
            p->pSerialInfo = static_cast<NMEA_SERIAL_INFO*>(H_MEMORY_pvCalloc(1, sizeof(NMEA_SERIAL_INFO)));
        if (!p->pRxParseInfo)
            p->pRxParseInfo = static_cast<RX_PARSE_INFO*>(H_MEMORY_pvCalloc(1, sizeof(RX_PARSE_INFO)));
    }
    p->eState = NMEA_STATE_OFFLINE;
    p->eGPSType = GPS_TYPE_DISCONNECTED;
    p->ePortType = row->ePortType;
    p->eSentenceRate = NMEA_SENTENCE_RATE_UNKNOWN;
    p->eSourceID = eSourceID;
    p->GPSWritePriority = row->GPSWritePriority;
    p->fcidGPSStatus = row->fcidGPSStatus;
    p->bDataReceived = p->bSentenceReceived = p->bBinaryMsgReceived = FALSE;
    p->bConfiguredNavmanSBAS = p->bChannelIsAIS = p->bReceivedVELNED = p->bPositionDelivered = FALSE;
    p->bCalculateCOG = bCalculateCOG;
    p->fLastCOG = 0;
    p->nDataTimeout = p->nStateTimeout = p->nWarmStarts = 0;
    p->u32PFI = 0;
    p->fPositionError = 0;
    if (p->pnSatsInUse) {
        H_MEMORY_vFree(p->pnSatsInUse);
        p->pnSatsInUse = nullptr;
    }
    p->RMC_Lat = p->RMC_Lon = p->RMC_pre_Lat = p->RMC_pre_Lon = 0;
    // Only serial ports have this block, and for them pRxParseInfo was created along with it,
    // which is why it is used below without a check of its own.
    if (NMEA_SERIAL_INFO* s = p->pSerialInfo) {
        s->u8Port = row->u8PortNumber;
        s->nBaudRate = s->nNewBaudRate = row->nBaudRate;
        s->RxDataQueue = row->RxDataQueue;
        s->TxDataQueue = row->TxDataQueue;
        s->u8BaudRateIndex = 0;
        s->u8BaudShiftCounter = 0;
        // Also removes a baud lock: after a port is set up again, its UART is open to the scan
        // until it is locked anew.
        if (row->u8PortNumber < 4) s_aPortStatusArray[row->u8PortNumber] = PORT_SCAN_STATUS{FALSE, FALSE};
        p->pRxParseInfo->eReceiveState = WAITING_DOLLAR;
    }
    return p;
}

// Writes the defaults, then refreshes the cached copies. At start-up they go in with the
// default-setting priority; a forced reset uses normal priority, the same as other ordinary writes
// in this task.
void T_NMEA_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
    const U32 prio = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
    static const char* const kDiagnosticViewText[NUMBER_OF_LANGUAGES] = {
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View",
        "GPS Diagnostic View", "GPS Diagnostic View", "GPS Diagnostic View"};
    struct Default {
        const char* key;
        DATA_TYPE type;
        DB_TEXT text;
        U32 value;
    };
    const Default defaults[] = {
        {"SNOE", D_UNKNOWN, nullptr, 0},
        {"SNGE", D_UNKNOWN, nullptr, 1},
        {"SNNE", D_UNKNOWN, nullptr, 1},
        {"SNTP", D_UNKNOWN, nullptr, 0},
        {"SVGD", D_UNKNOWN, kDiagnosticViewText, 0},
        {"SGPP", D_UNKNOWN, nullptr, ID_AUTO_SELECT},
        {"SNAM", D_UNKNOWN, nullptr, 3},
        {"SLBL", D_UNKNOWN, nullptr, 1},
        {"SAIS", D_UNKNOWN, nullptr, 0},
        {"STCL", D_TIME, nullptr, 300},
        {"SCHO", D_SIGNED32, nullptr, 0},
        {"SNHL", D_UNKNOWN, nullptr, 0},
        {"GPSC", D_UNKNOWN, nullptr, 6},
        {"SGPO", D_UNKNOWN, nullptr, 0},
        {"SGSC", D_UNKNOWN, nullptr, 0},
    };
    for (const Default& d : defaults) {
        // Builds the ID at run time with the first character in the lowest byte: "SNOE" becomes
        // 0x454F4E53. It has to agree with what FCC yields for the same text, and each key needs
        // four characters.
        const FOURCHARID id = ((FOURCHARID)(U8)d.key[0]) | ((FOURCHARID)(U8)d.key[1] << 8) |
                              ((FOURCHARID)(U8)d.key[2] << 16) | ((FOURCHARID)(U8)d.key[3] << 24);
        H_DATABASE_bUpdateEverythingU32(id, d.value, prio, d.type, d.text, DB_NO_TIMEOUT);
    }
    s_balready_disconnected = TRUE;
    s_bcompassIdentified = FALSE;
    s_bCompassMenusOn = FALSE;
    U32 v = 0;
    // Read back from the database instead of taken from the table above, so the cached values
    // follow what the database actually holds.
    if (H_DATABASE_bFetchU32(FCC("SNTP"), &v)) s_eNmeaTalkerId = (NMEA_TALKER_ID_TYPE)v;
    BOOLEAN on = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SNOE"), &on)) s_sbNmeaOutOn = on;
}

void T_NMEA_vMain(void) {
    vStartUp();
    for (;;) {
        const S32 fired = L_SEMA_WaitMultiple(s_aWaitList);
        switch (fired) {
            case SEMA_MBOX_NMEA:
                // Empties the mailbox on each wake-up. Each message is released straight after its
                // handler returns.
                while (MsgHeader* msg = L_MBOX_Receive(M_NMEA)) {
                    vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_QUEUE_RX1:
                T_NMEA_vHandleReceive(s_bIgnoreInput, s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]);
                break;
            case SEMA_QUEUE_RX2:
                if (s_bEchoReceivedData) vEchoExternalBytes();
                // A second test and not an else: if the end mark came during vEchoExternalBytes,
                // the rest of the queue goes to the parser now and does not wait for another
                // signal.
                if (!s_bEchoReceivedData)
                    T_NMEA_vHandleReceive(s_bIgnoreInput, s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS]);
                break;
            case SEMA_QUEUE_RX3:
                T_NMEA_vHandleReceive(s_bIgnoreInput, s_NMEAPortInfo[PORT_INDEX_EXTERNAL_AIS]);
                break;
            case SEMA_NMEA_DETECTED:
                // Repeated detections are harmless, since vAddToWaitList ignores a semaphore that
                // is already listed.
                vAddToWaitList(5, SEMA_QUEUE_RX2);
                vAddToWaitList(6, SEMA_QUEUE_RX3);
                break;
            case SEMA_OPEN_GPS_CHANNEL:
                vOpenGpsChannel();
                break;
            case SEMA_TIMER_NMEA:
                T_NMEA_vHandleTimer(s_aWaitList);
                break;
            default:
                break;
        }
    }
}

// Like the three getters below, returns 0 as long as the port has no record, so other tasks may
// ask before this one has set up its ports.
U32 T_NMEA_u32GetInternalIPFI(void) {
    const NMEA_PORT_INFO* p = s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS];
    return p ? p->u32PFI : 0;
}

U32 T_NMEA_u32GetExternalIPFI(void) {
    const NMEA_PORT_INFO* p = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    return p ? p->u32PFI : 0;
}

// The 0 for a port without a record equals GPS_TYPE_DISCONNECTED, so callers see such a port as
// disconnected.
U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag) {
    const NMEA_PORT_INFO* p = s_NMEAPortInfo[ext_flag ? PORT_INDEX_EXTERNAL_GPS : PORT_INDEX_INTERNAL_GPS];
    return p ? (U32)p->eGPSType : 0;
}

U32 T_NMEA_u32GetExternalDataTimeout(void) {
    const NMEA_PORT_INFO* p = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    return p ? (U32)p->nDataTimeout : 0;
}

// Copies the whole array and not just the text: 412 bytes for which equal to 1, 100 bytes for any
// other value.
void T_NMEA_vGetEfuseData(char* pBuffer, U32 which) {
    if (which == 1)
        memcpy(pBuffer, s_cEfuseOtpString, sizeof s_cEfuseOtpString);
    else
        memcpy(pBuffer, s_cEfuseLlcString, sizeof s_cEfuseLlcString);
}

// The text must already contain the "*". Without a "$", or without a "*" after it, the text is
// left unchanged. Anything behind the "*" is overwritten, so a placeholder such as "XX" may stand
// there.
void T_NMEA_vAppendChecksum(char* pText) {
    char* p = pText;
    if (*p != '$') p = strchr(p, '$');
    if (!p) return;
    U8 sum = 0;
    for (p++; *p && *p != '*'; p++) sum ^= (U8)*p;
    if (*p != '*') return;
    static const char kHex[] = "0123456789ABCDEF";
    p[1] = kHex[sum >> 4];
    p[2] = kHex[sum & 15];
    p[3] = '\r';
    p[4] = '\n';
    p[5] = 0;
}

// Sends up to, but not including, the closing zero. Frames that can contain zero bytes must go
// through T_NMEA_vTransmitConfigBinary, which takes an explicit length.
void T_NMEA_vTransmitConfigString(NMEA_PORT_INFO* pPort, const char* pText) {
    if (!pPort || !pPort->pSerialInfo || !pText) return;
    U_UART_bTransmitData(pPort->pSerialInfo->u8Port, reinterpret_cast<const U8*>(pText), (S32)strlen(pText));
}

// Two running sums, each modulo 256, over bytes 2 to length + 5: all but the two start bytes, so
// the length field is covered too. The length is stored low byte first. For the GLONASS message,
// 0x2C 0x00 gives 44, and the sums land at offsets 50 and 51, the last two of its 52 bytes.
void T_NMEA_vAppendUBloxChecksum(U8* pMessage) {
    const U32 length = pMessage[4] | ((U32)pMessage[5] << 8);
    U8 a = 0, b = 0;
    for (U32 i = 2; i < length + 6; i++) {
        a = (U8)(a + pMessage[i]);
        b = (U8)(b + a);
    }
    pMessage[length + 6] = a;
    pMessage[length + 7] = b;
}

// Here the length is stored high byte first and only the payload is summed, kept to 15 bits. In
// the switch-to-NMEA message 0x00 0x18 gives 24, so bytes 4 to 27 are added up to 0x0126; 0x01 and
// 0x26 go to offsets 28 and 29, and the trailer fills 30 and 31.
void T_NMEA_vAppendNavmanChecksum(U8* pMessage) {
    const U32 length = ((U32)pMessage[2] << 8) | pMessage[3];
    U16 sum = 0;
    for (U32 i = 4; i < length + 4; i++) sum = (U16)(sum + pMessage[i]);
    sum &= 0x7FFF;
    pMessage[length + 4] = (U8)(sum >> 8);
    pMessage[length + 5] = (U8)sum;
    pMessage[length + 6] = 0xB0;
    pMessage[length + 7] = 0xB3;
}

void T_NMEA_vTransmitConfigBinary(NMEA_PORT_INFO* pPort, const U8* pMessage, U32 u32Length) {
    if (!pPort || !pPort->pSerialInfo) return;
    U_UART_bTransmitData(pPort->pSerialInfo->u8Port, pMessage, (S32)u32Length);
}

void T_NMEA_vNavmanSwitchToNMEA(NMEA_PORT_INFO* pPort) {
    if (!pPort || !pPort->pSerialInfo) return;
    U8 msg[32] = {0xA0, 0xA2, 0x00, 0x18, 0x81, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01,
                  0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
                  0x01, 0x00, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00, 0xB0, 0xB3};
    T_NMEA_vAppendNavmanChecksum(msg);
    T_NMEA_vTransmitConfigBinary(pPort, msg, sizeof msg);
    if (!pPort->pSerialInfo->TxDataQueue) return;  // nothing can have been sent
    // A port whose bytes never leave (no peer, UART task not serving it) must not stall the
    // task: give up after two seconds.
    for (int i = 0; i < 20 && L_QUEUE_Inquire(pPort->pSerialInfo->TxDataQueue) > 0; i++) L_CLOCK_Sleep(100);
    // An empty queue does not mean that the last bytes have left the UART. The extra pause gives
    // them time, because vFixBaudRate changes the baud rate right after this call.
    L_CLOCK_Sleep(100);
}

void T_NMEA_vGlonassOnOff(NMEA_PORT_INFO* pPort, BOOLEAN bOn) {
    U8 msg[52] = {0xB5, 0x62, 0x06, 0x3E, 0x2C, 0x00, 0x00, 0x20, 0x20, 0x05, 0x00, 0x08, 0x10,
                  0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01, 0x00, 0x01, 0x01,
                  0x03, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x03, 0x00, 0x00,
                  0x00, 0x00, 0x01, 0x06, 0x08, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    // The only two bytes that depend on bOn. They have to be set before the checksum is computed,
    // as it covers them.
    msg[46] = msg[48] = bOn ? 1 : 0;
    T_NMEA_vAppendUBloxChecksum(msg);
    T_NMEA_vTransmitConfigBinary(pPort, msg, sizeof msg);
    L_CLOCK_Sleep(10);
}

// Builds the list from the receivers that currently report a status. "Automatic" is always there,
// so the menu has one to three entries and the arrays hold the maximum. They are static so that
// they outlive the call that registers them.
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
    // Cleared again so that a TRUE left over from the GPSE fetch cannot vouch for GPSI.
    valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("GPSI"), &v, &valid) && valid && v) {
        choices[n] = Internal_GPS;
        values[n++] = ID_INTERNAL_GPS;
    }
    // The old entry is removed first, so a status change replaces the menu instead of adding a
    // second one.
    U_MENU_bUnregisterMainMenuItem(GPS_Receiver_Override, Nav_Tab);
    U_MENU_bRegisterMainSelectorMenu(GPS_Receiver_Override, Nav_Tab, MENU_GPS_RECEIVER_OVERRIDE, FCC("SGPP"),
                                     n, choices, values, M_ADVANCED);
}

// The lock lasts until T_NMEA_pInitPortInfo sets the port up again. A null port, a port without a
// UART and UART 3 are ignored.
void T_NMEA_vLockBaud(NMEA_PORT_INFO* pPort) {
    if (pPort && pPort->pSerialInfo && pPort->pSerialInfo->u8Port < 3)
        s_aPortStatusArray[pPort->pSerialInfo->u8Port].bLocked = TRUE;
}
