// Port supervision every 500 ms: baud scan, identification, configuration and restarts of each
// port's receiver, the start-up acquisition period, the NMEA output and the release of a silent
// external port.
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_nmea_out.h"
#include "sensors/t_nmea_setup.h"
#include "sensors/u_uart.h"

namespace {

// The scan walks this table in order and wraps round, so 4800 is followed by 38400 again.
constexpr S32 kBaudRates[3] = {38400, 9600, 4800};
// Marks a place in the wait list as unused. It must not be 0, because the first 0 ends the list
// and the semaphores behind it would no longer be waited on.
constexpr SEMA kFreeSlot = -1;

// Counts supervision ticks from 1 to 40 and then rests at 41, so the silence check of the external
// port in T_NMEA_vHandleTimer runs once.
S8 timerCtr = 1;
// Ticks left until the next NMEA output. Reloading it with 2 gives one output a second at the 500
// ms period.
S32 s_nTimeDivider = 2;
BOOLEAN s_bPortScanTimeOut = FALSE;
// Ticks left until the automatic acquisition mode is sent again; 40 ticks are 20 s. One count
// serves the whole task, not one per port.
U32 s_u32AcquisitionTimeOut = 40;

enum RECEIVER_SEARCH : U8 { SEARCH_NOT_BEGUN, SEARCH_RUNNING, SEARCH_DONE };
// Read by the view task's chart check.
std::atomic<RECEIVER_SEARCH> s_eReceiverSearch{SEARCH_NOT_BEGUN};

// While the system is in one of these states, the scan of ports other than the internal one, the
// AIS poll, the acquisition count and the NMEA output all stand still. The port state machines
// keep running.
bool bServiceState() {
    return s_u32SystemState == STATE_POINT_OF_SALE || s_u32SystemState == STATE_PC_CONNECT ||
           s_u32SystemState == STATE_INLINE_TEST;
}

bool bSerial(const NMEA_PORT_INFO* p) {
    return p->ePortType == NMEA_PORT_TYPE_SERIAL && p->pSerialInfo;
}
bool bExternal(const NMEA_PORT_INFO* p) {
    return p->eSourceID == ID_EXTERNAL_GPS;
}
bool bAisPort(const NMEA_PORT_INFO* p) {
    return p->eSourceID == ID_EXTERNAL_AIS || p->eSourceID == ID_EXTERNAL_AIS2;
}
bool bCompass(const NMEA_PORT_INFO* p) {
    return p->eGPSType == GPS_TYPE_COMPASS;
}

// A missing database entry counts as output switched off.
bool bNmeaOutOn() {
    BOOLEAN on = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SNOE"), &on) && on;
}

// Drops what is still queued in both directions. After a change of rate the waiting bytes belong
// to the old rate and would be read as damaged sentences.
void vPurge(NMEA_SERIAL_INFO* s) {
    if (s->RxDataQueue) L_QUEUE_Purge(s->RxDataQueue);
    if (s->TxDataQueue) L_QUEUE_Purge(s->TxDataQueue);
}

void vScan(NMEA_PORT_INFO* p, S32 nMin, S32 nMax) {
    T_NMEA_vHandleScanBaudRate(p->eSourceID, p->pSerialInfo, nMin, nMax);
}

void vAisPoll(NMEA_PORT_INFO* p) {
    T_NMEA_bPollForAisReceiver(p);
}

// Sets the port up anew from its source ID. The start-up fix flag and the acquisition count are
// shared by the task, so re-creating an external port starts them again too.
NMEA_PORT_INFO* pRecreate(NMEA_PORT_INFO* p) {
    s_bStartupAutoModeFix = FALSE;
    s_u32AcquisitionTimeOut = 40;
    return T_NMEA_pInitPortInfo(p->eSourceID);
}

void vRestart(NMEA_PORT_INFO* p) {
    // The silence is counted again from here, so each warm start gets its own 5 s.
    p->nDataTimeout = 0;
    // The first two calls send a hot set-up, with nWarmStarts going to 1 and 2; the third
    // re-creates the port. States that hear a receiver, such as identification, set the count back
    // to 0.
    if (++p->nWarmStarts > 2)
        pRecreate(p);
    else
        T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
}

// First step of a port: decides from what has been heard so far whether to go online, identify the
// receiver, set up SBAS or start scanning.
void vOffline(NMEA_PORT_INFO* p) {
    // Without a serial line there is no rate to search for, so the port just waits here for its
    // first sentence.
    if (!bSerial(p)) {
        if (p->bSentenceReceived) p->eState = NMEA_STATE_ONLINE;
        return;
    }
    if (p->bSentenceReceived) {
        p->nWarmStarts = 0;
        // An AIS channel or a compass has already been recognised, so it skips identification and
        // the GPS set-up that follows it.
        if (p->bChannelIsAIS || bCompass(p)) {
            p->eState = NMEA_STATE_ONLINE;
        } else {
            T_NMEA_vIdentifyGPS(p);
            p->eState = NMEA_STATE_IDENT;
        }
    } else if (bExternal(p) && p->bBinaryMsgReceived) {
        p->nWarmStarts = 0;
        // Binary data without a sentence is taken as a Navman receiver that is already in binary
        // mode. Entering the first SBAS state with bBinaryMsgReceived still set makes the next
        // tick enable SBAS without another switch to binary.
        p->eGPSType = GPS_TYPE_NAVMAN;
        T_NMEA_vLockBaud(p);
        p->eState = NMEA_STATE_NAVMAN_SBAS_1;
    } else if (bExternal(p)) {
        // The limits 3 and 13 give a dwell of 3 to 12 ticks at a rate, that is 1.5 to 6 s.
        vScan(p, 3, 13);
        p->eState = NMEA_STATE_SCAN;
        vAisPoll(p);
    } else if (bAisPort(p)) {
        p->nWarmStarts = 0;
        vScan(p, 3, 13);
        p->eState = NMEA_STATE_SCAN;
        if (s_s8AcquisitionPeriod >= 0) vAisPoll(p);
    } else {
        p->nWarmStarts = 0;
        // Equal limits give a dwell of one tick, so the internal port tries another rate on each
        // tick.
        vScan(p, 1, 1);
        p->eState = NMEA_STATE_SCAN;
    }
}

// One tick of scanning: a sentence ends the scan and locks the rate it came at; otherwise the port
// moves on to another rate, is held for output, or is re-created.
void vScanState(NMEA_PORT_INFO* p) {
    if (p->bSentenceReceived) {
        p->nWarmStarts = 0;
        if (p->bChannelIsAIS) {
            p->eState = NMEA_STATE_ONLINE;
        } else if (bCompass(p)) {
            L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
            p->eState = NMEA_STATE_ONLINE;
        } else {
            T_NMEA_vIdentifyGPS(p);
            p->eState = NMEA_STATE_IDENT;
        }
        T_NMEA_vLockBaud(p);
        return;
    }
    if (bExternal(p) || bAisPort(p)) {
        NMEA_SERIAL_INFO* s = p->pSerialInfo;
        // Once the acquisition period has run out and output is on, UART 2 is held at 4800 baud,
        // the usual NMEA 0183 rate, instead of being scanned. The purge is done just when the rate
        // really changes, so later passes do not throw away queued output.
        if (s_s8AcquisitionPeriod <= 0 && bNmeaOutOn() && s && s->u8Port == 2) {
            if (s->nBaudRate != 4800) {
                s->nBaudRate = 4800;
                U_UART_bChangeBaudRate(s->u8Port, 4800);
                p->nWarmStarts = 0;
                vPurge(s);
            }
            p->eState = NMEA_STATE_OFFLINE;
            T_NMEA_vLockBaud(p);
        } else {
            p->nWarmStarts = 0;
            vScan(p, 3, 13);
            if (s_s8AcquisitionPeriod >= 0) vAisPoll(p);
        }
        return;
    }
    // The internal port tries one rate per tick, so the six ticks allowed here cover the three
    // rates twice before the port is set up from scratch.
    if (p->nStateTimeout > 6) {
        pRecreate(p);
        return;
    }
    vScan(p, 1, 1);
}

// Supervises a working port in order of priority: a pending rate change, the SBAS set-up, silence,
// then the repeat of the acquisition mode. The first three end the tick.
void vOnline(NMEA_PORT_INFO* p) {
    NMEA_SERIAL_INFO* s = p->pSerialInfo;
    // Differing rates mean a change still has to be made. The sentence flag is cleared so that a
    // sentence heard after the change confirms it, and nBaudRate takes the new value in the baud
    // rate state after that.
    if (bSerial(p) && s->nNewBaudRate != s->nBaudRate) {
        T_NMEA_vChangeBaudRate(s->nNewBaudRate, p->eGPSType, s);
        p->bSentenceReceived = FALSE;
        p->eState = NMEA_STATE_BAUDRATE;
        return;
    }
    // Enabling SBAS needs binary mode, so the receiver goes through the three SBAS states and
    // comes back here with bConfiguredNavmanSBAS set, which keeps it from looping.
    if (p->eGPSType == GPS_TYPE_NAVMAN && !p->bConfiguredNavmanSBAS) {
        T_NMEA_vNavmanSwitchToBinary(s, s ? s->TxDataQueue : 0);
        p->bBinaryMsgReceived = FALSE;
        p->eState = NMEA_STATE_NAVMAN_SBAS_1;
        return;
    }
    if (p->nDataTimeout > 10) {
        vRestart(p);
        return;
    }
    if (p->eSourceID != ID_INTERNAL_GPS || !s) return;
    U32 pfi = 0, mode = 0;
    if (!H_DATABASE_bFetchU32(FCC("IPFI"), &pfi)) return;
    if (pfi == 0) {
        s_u32AcquisitionTimeOut = 40;
    } else if (H_DATABASE_bFetchU32(FCC("SNAM"), &mode) && mode == AUTO_MODE && !s_bStartupAutoModeFix) {
        // The count is unsigned, so it is tested before the decrement; taking 1 from 0 would wrap
        // to a huge value and stop the repeats.
        if (s_u32AcquisitionTimeOut > 0) s_u32AcquisitionTimeOut--;
        if (s_u32AcquisitionTimeOut == 0) {
            T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, FALSE, s->u8Port);
            // Without a 3D fix yet, ask again after another period instead of every tick.
            s_u32AcquisitionTimeOut = 40;
        }
    }
}

void vHandleState(NMEA_PORT_INFO* p) {
    NMEA_SERIAL_INFO* s = p->pSerialInfo;
    switch (p->eState) {
        case NMEA_STATE_OFFLINE:
            vOffline(p);
            break;
        case NMEA_STATE_SCAN:
            if (s) vScanState(p);
            break;
        case NMEA_STATE_IDENT:
            // The receiver type is not known yet, so the query is repeated after more than 10
            // ticks.
            if (p->eGPSType == GPS_TYPE_DISCONNECTED || p->eGPSType == GPS_TYPE_LEGACY) {
                if (p->nStateTimeout > 10) {
                    T_NMEA_vIdentifyGPS(p);
                    p->nStateTimeout = 0;
                }
            } else {
                p->nWarmStarts = 0;
                T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
                p->eState = NMEA_STATE_ONLINE;
            }
            break;
        case NMEA_STATE_BAUDRATE:
            if (!s) break;
            // A sentence proves that the receiver follows at the new rate. Input is then accepted
            // again unless "SITP" is set.
            if (p->bSentenceReceived) {
                BOOLEAN itp = FALSE;
                H_DATABASE_bFetchBoolean(FCC("SITP"), &itp);
                if (!itp) s_bIgnoreInput = FALSE;
                s->nBaudRate = s->nNewBaudRate;
                p->eState = NMEA_STATE_ONLINE;
            } else if (p->nStateTimeout > 10) {
                T_NMEA_vChangeBaudRate(s->nNewBaudRate, p->eGPSType, s);
                p->bSentenceReceived = FALSE;
                // The state does not change on a retry, so the state machine will not clear this
                // count. Left above 10, it would make the retry repeat on each tick.
                p->nStateTimeout = 0;
            }
            break;
        case NMEA_STATE_NAVMAN_SBAS_1:
            if (p->bBinaryMsgReceived) {
                p->nWarmStarts = 0;
                T_NMEA_vNavmanEnableSBAS(p);
                p->eState = NMEA_STATE_NAVMAN_SBAS_2;
            } else if (p->nStateTimeout > 10) {
                T_NMEA_vNavmanSwitchToBinary(s, s ? s->TxDataQueue : 0);
                p->bBinaryMsgReceived = FALSE;
                p->nStateTimeout = 0;
            } else if (bCompass(p) && p->nDataTimeout > 10) {
                if (bSerial(p))
                    vRestart(p);
                else
                    T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
            }
            break;
        // Lasts a single tick, so the return to NMEA goes out one period after the SBAS command.
        case NMEA_STATE_NAVMAN_SBAS_2:
            T_NMEA_vNavmanSwitchToNMEA(p);
            p->bSentenceReceived = FALSE;
            p->eState = NMEA_STATE_NAVMAN_SBAS_3;
            break;
        case NMEA_STATE_NAVMAN_SBAS_3:
            if (p->bSentenceReceived) {
                p->nWarmStarts = 0;
                // The sentence rates are sent after the first NMEA sentence, which shows that the
                // receiver has left binary mode.
                T_NMEA_vSetupNavmanSentences(p->eSentenceRate, s);
                p->bConfiguredNavmanSBAS = TRUE;
                p->eState = NMEA_STATE_ONLINE;
                if (bNmeaOutOn())
                    H_DATABASE_bUpdateEverythingBoolean(FCC("SNOE"), FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                                        DB_NO_TIMEOUT);
            } else if (p->nStateTimeout > 10) {
                // On a serial port two timeouts repeat the switch to NMEA and the third re-creates
                // the port. Other ports go on repeating it.
                if (bSerial(p) && ++p->nWarmStarts > 2) {
                    pRecreate(p);
                } else {
                    T_NMEA_vNavmanSwitchToNMEA(p);
                    p->bSentenceReceived = FALSE;
                    p->nStateTimeout = 0;
                }
            }
            break;
        case NMEA_STATE_ONLINE:
            vOnline(p);
            break;
        default:
            break;
    }
}

// Stops waiting on the external receive semaphore; the places stay free slots, so the places
// after them are still waited on.
void vDropFromWaitList(SEMA* wait_list, SEMA sema) {
    for (SEMA* w = wait_list; w && *w != 0; w++)
        if (*w == sema) *w = kFreeSlot;
}

}  // namespace

// One scan step, called once per tick. A dwell of 3 stores a counter of 2: the next two calls
// count it down and the third moves to another rate. Nothing changes on a locked port.
void T_NMEA_vHandleScanBaudRate(GPS_SOURCE_ID eSourceID, NMEA_SERIAL_INFO* pSerialInfo, S32 nMinShift,
                                S32 nMaxShift) {
    if (!pSerialInfo) return;
    if (bServiceState() && eSourceID != ID_INTERNAL_GPS) return;
    if (pSerialInfo->u8Port < 4 && s_aPortStatusArray[pSerialInfo->u8Port].bLocked) return;
    if (pSerialInfo->u8BaudShiftCounter != 0) {
        pSerialInfo->u8BaudShiftCounter--;
        return;
    }
    const U8 index = pSerialInfo->u8BaudRateIndex % 3;
    const S32 candidate = kBaudRates[index];
    pSerialInfo->nNewBaudRate = candidate;
    pSerialInfo->u8BaudRateIndex = (U8)((index + 1) % 3);
    // With limits 3 and 13 the remainder runs from 0 to 9. The comparison also keeps equal limits
    // from dividing by zero.
    const S32 dwell = nMaxShift > nMinShift ? nMinShift + rand() % (nMaxShift - nMinShift) : nMinShift;
    if (candidate != pSerialInfo->nBaudRate) {
        pSerialInfo->nBaudRate = candidate;
        U_UART_bChangeBaudRate(pSerialInfo->u8Port, (U32)candidate);
        vPurge(pSerialInfo);
    }
    pSerialInfo->u8BaudShiftCounter = (U8)(dwell > 0 ? dwell - 1 : 0);
}

void T_NMEA_vNavmanEnableSBAS(NMEA_PORT_INFO* pPort) {
    if (!pPort || !pPort->pSerialInfo) return;
    U8 msg[15] = {0xA0, 0xA2, 0x00, 0x07, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    T_NMEA_vAppendNavmanChecksum(msg);
    T_NMEA_vTransmitConfigBinary(pPort, msg, sizeof msg);
    // The supervision waits here until the command has left the queue or the wait gives up,
    // because the following state switches the receiver back to NMEA.
    T_NMEA_bWaitTransmitDrained(pPort->pSerialInfo->TxDataQueue);
}

// TRUE means that the query was handed over for sending, not that a receiver has answered. A port
// that already delivers sentences is left alone.
BOOLEAN T_NMEA_bPollForAisReceiver(NMEA_PORT_INFO* pPort) {
    if (!pPort || bServiceState() || pPort->bSentenceReceived) return FALSE;
    // The text takes 23 characters, and the checksum is added in place, so the buffer needs its
    // spare room.
    char poll[40] = "$PSMT,0,0,0,2,appver,0*";
    T_NMEA_vAppendChecksum(poll);
    T_NMEA_vTransmitConfigString(pPort, poll);
    return TRUE;
}

void T_NMEA_vHandlePortStateMachine(NMEA_PORT_INFO* pPort) {
    if (!pPort) return;
    pPort->nStateTimeout++;
    pPort->nDataTimeout++;
    const NMEA_STATE before = pPort->eState;
    vHandleState(pPort);
    // A state entered in this tick starts at 0, so a test for more than 10 first holds on the
    // eleventh tick after it, about 5.5 s later.
    if (pPort->eState != before) pPort->nStateTimeout = 0;
    // The internal port leaves its scan with a sentence heard. A round of its rates without one
    // does not end the search: each rate is held for one tick, half of the second in which a
    // receiver sends once, and the round's two dwells at a rate just cover that second between
    // them. Output sent as the port changes rate (or read only after a late tick has purged it)
    // falls between them, so a receiver that is there can go unheard for a round; a busy unit,
    // whose late ticks shorten the dwells, misses it more often. Without a sentence the search
    // lasts the acquisition period.
    const bool scanning = pPort->eState == NMEA_STATE_OFFLINE || pPort->eState == NMEA_STATE_SCAN;
    if (pPort->eSourceID == ID_INTERNAL_GPS && !scanning) {
        if (s_eReceiverSearch == SEARCH_RUNNING && pPort->pSerialInfo)
            log_me("nmea: the internal receiver heard at %d baud", (int)pPort->pSerialInfo->nBaudRate);
        s_eReceiverSearch = SEARCH_DONE;
    }
}

void T_NMEA_vHandleTimer(SEMA* wait_list) {
    // Starting from 1, the count reaches 40 on the 39th tick, about 19.5 s after the start.
    if (timerCtr < 40 && ++timerCtr == 40) {
        timerCtr = 41;
        const NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
        if (!ext || (!ext->bSentenceReceived && !ext->bBinaryMsgReceived)) {
            U_UART_bReleaseChannel(2, TRUE);
            vDropFromWaitList(wait_list, SEMA_QUEUE_RX2);
            // Whatever talks there next loses its first line: worth knowing on the bench.
            log_me("nmea: no sentence on the external port: released until one comes");
        }
    }
    for (NMEA_PORT_INFO* p : s_NMEAPortInfo) {
        // While a service tool talks to the internal receiver through the external port, both
        // ends are the tool's: no probes, set-up or purges in between.
        if (s_bEchoReceivedData &&
            (p == s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS] || p == s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS]))
            continue;
        T_NMEA_vHandlePortStateMachine(p);
    }
    T_NMEA_vCompassNormalModeRetry();
    if (bServiceState()) return;
    // The period counts down past 0 to -1. The tick that reaches 0 closes the start-up, the
    // following one reaches -1, and output begins after that.
    if (s_s8AcquisitionPeriod >= 0) {
        if (--s_s8AcquisitionPeriod == 0) {
            if (bNmeaOutOn())
                H_DATABASE_bUpdateEverythingBoolean(FCC("SNOE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr,
                                                    DB_NO_TIMEOUT);
            // A locked UART is skipped by the baud scan, so each port stays at the rate it has
            // now.
            for (U8 uart = 0; uart < 3; uart++) s_aPortStatusArray[uart].bLocked = TRUE;
            s_bPortScanTimeOut = TRUE;
            if (s_eReceiverSearch == SEARCH_RUNNING)
                log_me("nmea: no sentence on the internal port in the acquisition period");
            s_eReceiverSearch = SEARCH_DONE;
        }
    } else if (--s_nTimeDivider <= 0) {
        T_NMEA_vHandleTransmit();
        s_nTimeDivider = 2;
    }
}

// Takes effect just from the not begun state, so a late or repeated call cannot reopen a search
// that has ended.
void T_NMEA_vBeginReceiverSearch(void) {
    RECEIVER_SEARCH expected = SEARCH_NOT_BEGUN;
    s_eReceiverSearch.compare_exchange_strong(expected, SEARCH_RUNNING);
}

// False before the search has begun as well as after it has ended.
BOOLEAN T_NMEA_bSearchingForReceiver(void) {
    return s_eReceiverSearch == SEARCH_RUNNING;
}

void T_NMEA_vResetTimerForTest(void) {
    s_eReceiverSearch = SEARCH_NOT_BEGUN;
    timerCtr = 1;
    s_nTimeDivider = 2;
    s_bPortScanTimeOut = FALSE;
    s_u32AcquisitionTimeOut = 40;
}

S32 T_NMEA_nTimerCounter(void) {
    return timerCtr;
}
