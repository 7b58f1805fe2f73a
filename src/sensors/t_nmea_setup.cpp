// Receiver set-up: resets, sentence rates per screen, acquisition mode, baud-rate changes and
// the identification probe of u-blox and SiRF receivers.
#include "sensors/t_nmea_setup.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/u_uart.h"
#include "view/u_view.h"

BOOLEAN s_bStartupAutoModeFix = FALSE;

namespace {

U32 s_u32LastRequest = 0;
bool s_bRequested = false;

const char* const cRateInitNames[6] = {"RMC", "GGA", "GSV", "GSA", "VTG", "GLL"};
// [set][frequency][sentence]: rates in navigation solutions.
const U8 cUbloxRates[3][2][6] = {
    {{5, 5, 10, 10, 0, 0}, {5, 10, 5, 20, 0, 0}},  // diagnostic
    {{5, 5, 5, 10, 0, 0}, {5, 10, 5, 20, 0, 0}},   // test
    {{1, 5, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}},     // chart
};
const U8 cRateInitMsgNumber[7] = {4, 0, 3, 2, 5, 1, 7};
const U8 cNavmanRatesDiag[7] = {5, 5, 10, 10, 0, 0, 5};
const U8 cNavmanRatesDiagNoFix[7] = {1, 1, 2, 2, 0, 0, 1};
const U8 cNavmanRatesTest[7] = {5, 5, 5, 10, 0, 0, 5};
const U8 cNavmanRatesChart[7] = {1, 5, 0, 0, 0, 0, 0};

const U8 UBX_ColdStart_Initialization[12] = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00,
                                             0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61};
const U8 UBX_SBAS_Initialization[16] = {0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x03, 0x03,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2B, 0xBD};
const U8 UBX_CFSRXM_Initialization[3][10] = {
    {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x00, 0x00, 0x19, 0x81},
    {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x01, 0x00, 0x1A, 0x83},
    {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x02, 0x00, 0x1B, 0x85},
};

U8 u8Port(const NMEA_PORT_INFO* p) {
    return p && p->pSerialInfo ? p->pSerialInfo->u8Port : 0xFF;
}

void vSendText(U8 uart, const char* pText) {
    if (uart == 0xFF) return;
    U_UART_bTransmitData(uart, reinterpret_cast<const U8*>(pText), (S32)strlen(pText));
}

// Formats a text ending in "*", completes it with checksum and CR LF and sends it.
void vSendSentence(U8 uart, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
void vSendSentence(U8 uart, const char* pFormat, ...) {
    char s[96];
    va_list args;
    va_start(args, pFormat);
    const int n = vsnprintf(s, sizeof s - 5, pFormat, args);
    va_end(args);
    if (n < 0 || (size_t)n >= sizeof s - 5) return;
    T_NMEA_vAppendChecksum(s);
    vSendText(uart, s);
}

// A UBX message with its checksum computed into the last two bytes.
void vSendUbx(U8 uart, U8* pMessage, U32 u32Length) {
    T_NMEA_vAppendUBloxChecksum(pMessage);
    if (uart != 0xFF) U_UART_bTransmitData(uart, pMessage, (S32)u32Length);
}

void vSendFixed(U8 uart, const U8* pMessage, U32 u32Length) {
    if (uart != 0xFF) U_UART_bTransmitData(uart, pMessage, (S32)u32Length);
}

bool bFixExists() {
    U32 gsm = 0, pfi = 0;
    BOOLEAN gsmValid = FALSE, pfiValid = FALSE;
    return H_DATABASE_bFetchU32(FCC("IGSM"), &gsm, &gsmValid) && gsmValid && gsm > 1 &&
           H_DATABASE_bFetchU32(FCC("IPFI"), &pfi, &pfiValid) && pfiValid && pfi != 0;
}

bool bNmeaOutOn() {
    BOOLEAN on = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SNOE"), &on) && on;
}

// Switches the UART and waits, with a bound, until the UART task has done it.
void vSwitchUart(U8 uart, S32 nBaudRate) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TURT"));
    if (!mbox) return;
    auto* m = U_MAIL_pNew<MSG_CHANGE_BAUD_RATE>(CMD_ID_CHANGE_BAUD_RATE);
    if (!m) return;
    m->baud_rate = (U32)nBaudRate;
    m->uart = uart;
    const S32 r = L_MBOX_SendWaitTicks(mbox, &m->hdr.msghdr, 3, SEMA_BAUDRATE_CHANGED, 2000);
    // After a time-out the UART task still holds the message and releases it itself.
    if (r != -lsTIMEOUT) H_MEMORY_vFree(m);
}

void vTryBaudRateCommand(NMEA_SERIAL_INFO* s, const char* pCommand) {
    static const S32 kRates[] = {4800, 9600, 38400};
    for (S32 rate : kRates) {
        vSwitchUart(s->u8Port, rate);
        vSendText(s->u8Port, pCommand);
        T_NMEA_bWaitTransmitDrained(s->TxDataQueue);
    }
}

void vSendBaudRateCommand(NMEA_SERIAL_INFO* s, S32 target) {
    vSwitchUart(s->u8Port, target);
    L_CLOCK_Sleep(100);
    if (s->TxDataQueue) L_QUEUE_Purge(s->TxDataQueue);
    if (s->RxDataQueue) L_QUEUE_Purge(s->RxDataQueue);
}

void vBaudCommand(NMEA_SERIAL_INFO* s, S32 target, bool ublox) {
    char text[64];
    snprintf(text, sizeof text - 5, ublox ? "$PUBX,41,1,0007,0003,%d,0*" : "$PSRF100,1,%d,8,1,0*",
             (int)target);
    T_NMEA_vAppendChecksum(text);
    vTryBaudRateCommand(s, text);
    vSendBaudRateCommand(s, target);
}

}  // namespace

BOOLEAN T_NMEA_bWaitTransmitDrained(QUEUE TxDataQueue) {
    if (!TxDataQueue) return TRUE;
    bool drained = false;
    // A port whose bytes never leave must not stall the task.
    for (int i = 0; i < 20 && !(drained = L_QUEUE_Inquire(TxDataQueue) <= 0); i++) L_CLOCK_Sleep(100);
    L_CLOCK_Sleep(100);
    return drained || L_QUEUE_Inquire(TxDataQueue) <= 0;
}

BOOLEAN T_NMEA_bStartupAutoModeFix(void) {
    return s_bStartupAutoModeFix;
}

void T_NMEA_vResetSetupForTest(void) {
    s_bStartupAutoModeFix = FALSE;
    s_bRequested = false;
    s_u32LastRequest = 0;
}

void T_NMEA_vInitializeGPS(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo) {
    // A service tool owns the internal receiver during pass-through.
    if (s_bEchoReceivedData && pNMEAPortInfo == s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS]) return;
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bRequested && now - s_u32LastRequest < 1000) return;
    s_bRequested = true;
    s_u32LastRequest = now;
    if (!pNMEAPortInfo || pNMEAPortInfo->ePortType != NMEA_PORT_TYPE_SERIAL) return;
    switch (pNMEAPortInfo->eGPSType) {
        case GPS_TYPE_NAVMAN:
            T_NMEA_vTransmitNavmanInitialization(eNMEAReset, pNMEAPortInfo);
            break;
        case GPS_TYPE_COMPASS:
            if (!s_balready_disconnected) {
                H_DATABASE_bUpdateEverythingU32(FCC("GPSC"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
                s_balready_disconnected = TRUE;
                s_bcompassIdentified = FALSE;
            }
            break;
        default:
            T_NMEA_vTransmitUBloxInitialization(eNMEAReset, pNMEAPortInfo);
            break;
    }
}

void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo) {
    const U8 uart = u8Port(pNMEAPortInfo);
    const U16 period = s_U32UbloxGPSFreq == UBLOX_INTERNAL_GPS_10HZ ? 100 : 200;
    if (eNMEAReset == NMEA_RESET_COLD) {
        vSendFixed(uart, UBX_ColdStart_Initialization, sizeof UBX_ColdStart_Initialization);
        s_bStartupAutoModeFix = TRUE;
        L_CLOCK_Sleep(100);
    }
    T_NMEA_vSetupSentences(pNMEAPortInfo, UNKNOWN_VIEW);
    U8 rate[14] = {0xB5, 0x62, 0x06, 0x08, 0x06, 0x00, (U8)period, (U8)(period >> 8), 0x01, 0x00, 0x00, 0x00};
    vSendUbx(uart, rate, sizeof rate);
    L_CLOCK_Sleep(100);
    vSendFixed(uart, UBX_SBAS_Initialization, sizeof UBX_SBAS_Initialization);
    L_CLOCK_Sleep(100);
    U8 warnings[16] = {0xB5, 0x62, 0x06, 0x02, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00};
    vSendUbx(uart, warnings, sizeof warnings);
    L_CLOCK_Sleep(10);
    U32 mode = AUTO_MODE;
    H_DATABASE_bFetchU32(FCC("SNAM"), &mode);
    T_NMEA_vTransmitAcquisitionMode(mode, TRUE, uart);
    L_CLOCK_Sleep(10);
}

void T_NMEA_vTransmitNavmanInitialization(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo) {
    const U8 uart = u8Port(pNMEAPortInfo);
    if (eNMEAReset == NMEA_RESET_COLD || eNMEAReset == NMEA_RESET_FACTORY) {
        vSendSentence(uart, "$PSRF101,0,0,0,0,0,0,12,%d*", eNMEAReset == NMEA_RESET_COLD ? 4 : 8);
        L_CLOCK_Sleep(100);
    }
    T_NMEA_vSetupSentences(pNMEAPortInfo, UNKNOWN_VIEW);
    vSendSentence(uart, "$PSRF103,00,6,00,0*");
    L_CLOCK_Sleep(100);
}

void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pNMEAPortInfo, S32 eView) {
    NMEA_PORT_INFO* p = pNMEAPortInfo;
    if (!p || p->eGPSType == GPS_TYPE_DISCONNECTED || p->eGPSType == GPS_TYPE_LEGACY) return;
    const S32 view = eView == UNKNOWN_VIEW ? (S32)U_VIEW_eCurrentView() : eView;
    NMEA_SENTENCE_RATE rate = NMEA_SENTENCE_RATE_CHART;
    COMPASS_MODE mode = COMPASS_NORMAL_MODE;
    if (view == DIAGNOSTIC_GPS_CARTOGRAPHY) {
        rate = NMEA_SENTENCE_RATE_DIAG;
        mode = COMPASS_DIAG_MODE;
    } else if (view == IN_LINE_TEST_LAYER) {
        rate = NMEA_SENTENCE_RATE_TEST;
    }
    if (u8Port(p) == 2 && bNmeaOutOn()) rate = NMEA_SENTENCE_RATE_DIAG;
    if (rate == p->eSentenceRate &&
        !(p->eSourceID == ID_INTERNAL_GPS && p->bCalculateCOG && !p->bReceivedVELNED))
        return;
    p->eSentenceRate = rate;
    if (p->eGPSType == GPS_TYPE_NAVMAN)
        T_NMEA_vSetupNavmanSentences(rate, p->pSerialInfo);
    else if (p->eGPSType == GPS_TYPE_COMPASS)
        T_NMEA_vSetCompassMode(mode);
    else
        T_NMEA_vSetupUBloxSentences(p);
}

void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO* pNMEAPortInfo) {
    NMEA_PORT_INFO* p = pNMEAPortInfo;
    const U8 uart = u8Port(p);
    if (uart == 0xFF) return;
    U8 otp[8] = {0xB5, 0x62, 0x06, 0x41, 0x00, 0x00};
    vSendUbx(uart, otp, sizeof otp);
    L_CLOCK_Sleep(30);
    U8 llc[8] = {0xB5, 0x62, 0x0A, 0x0D, 0x00, 0x00};
    vSendUbx(uart, llc, sizeof llc);
    L_CLOCK_Sleep(10);
    const U32 set = p->eSentenceRate == NMEA_SENTENCE_RATE_DIAG   ? 0
                    : p->eSentenceRate == NMEA_SENTENCE_RATE_TEST ? 1
                                                                  : 2;
    const U32 freq = s_U32UbloxGPSFreq == UBLOX_INTERNAL_GPS_10HZ ? 1 : 0;
    for (int i = 0; i < 6; i++) {
        vSendSentence(uart, "$PUBX,40,%s,0,%d,0,0*", cRateInitNames[i], cUbloxRates[set][freq][i]);
        L_CLOCK_Sleep(10);
    }
    U8 posllh[11] = {0xB5, 0x62, 0x06,
                     0x01, 0x03, 0x00,
                     0x01, 0x02, (U8)(p->eSentenceRate == NMEA_SENTENCE_RATE_DIAG ? 10 : 0)};
    vSendUbx(uart, posllh, sizeof posllh);
    L_CLOCK_Sleep(10);
    U8 velned[14] = {0xB5, 0x62, 0x06, 0x01, 0x06, 0x00, 0x01, 0x12, 0x00, 0x00, 0x00, 0x00};
    if (p->eSourceID == ID_INTERNAL_GPS && p->bCalculateCOG)
        velned[9] = p->eSentenceRate == NMEA_SENTENCE_RATE_CHART ? 1 : 5;
    vSendUbx(uart, velned, sizeof velned);
    L_CLOCK_Sleep(10);
    BOOLEAN glonass = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SGSC"), &glonass);
    T_NMEA_vGlonassOnOff(p, glonass);
}

void T_NMEA_vSetupNavmanSentences(NMEA_SENTENCE_RATE eSentenceRate, NMEA_SERIAL_INFO* pSerialInfo) {
    if (!pSerialInfo) return;
    const U8* rates = cNavmanRatesChart;
    if (eSentenceRate == NMEA_SENTENCE_RATE_DIAG)
        rates = bFixExists() ? cNavmanRatesDiag : cNavmanRatesDiagNoFix;
    else if (eSentenceRate == NMEA_SENTENCE_RATE_TEST)
        rates = cNavmanRatesTest;
    if (pSerialInfo->u8Port == 2 && bNmeaOutOn()) rates = cNavmanRatesDiag;
    if (s_u32SystemState == STATE_INLINE_TEST) rates = cNavmanRatesTest;
    for (int i = 0; i < 7; i++) {
        vSendSentence(pSerialInfo->u8Port, "$PSRF103,%02d,00,%02d,01*", cRateInitMsgNumber[i], rates[i]);
        L_CLOCK_Sleep(10);
    }
}

void T_NMEA_vTransmitAcquisitionMode(U32 u32AcquisitionMode, BOOLEAN bStartUp, U8 u8Port) {
    if (u32AcquisitionMode <= HIGH_SENSITIVITY) {
        if (!bStartUp) return;
        vSendFixed(u8Port, UBX_CFSRXM_Initialization[u32AcquisitionMode], 10);
        s_bStartupAutoModeFix = FALSE;
        return;
    }
    const bool fix = bFixExists();
    if (!fix && !s_bStartupAutoModeFix) {
        vSendFixed(u8Port, UBX_CFSRXM_Initialization[NORMAL_MODE], 10);
    } else if (fix && !bStartUp && !s_bStartupAutoModeFix) {
        vSendFixed(u8Port, UBX_CFSRXM_Initialization[HIGH_SENSITIVITY], 10);
        s_bStartupAutoModeFix = TRUE;
    }
}

void T_NMEA_vChangeBaudRate(S32 nBaudRate, GPS_TYPE eGPSType, NMEA_SERIAL_INFO* pSerialInfo) {
    if (!pSerialInfo) return;
    const S32 target =
        s_u32SystemState == STATE_BURN_IN || s_u32SystemState == STATE_POINT_OF_SALE ? 4800 : nBaudRate;
    if (eGPSType == GPS_TYPE_UBLOX) {
        vBaudCommand(pSerialInfo, target, true);
    } else if (eGPSType == GPS_TYPE_NAVMAN) {
        vBaudCommand(pSerialInfo, target, false);
    } else {
        vBaudCommand(pSerialInfo, target, true);
        vBaudCommand(pSerialInfo, target, false);
    }
}

void T_NMEA_vIdentifyGPS(NMEA_PORT_INFO* pNMEAPortInfo) {
    if (!pNMEAPortInfo || pNMEAPortInfo->ePortType != NMEA_PORT_TYPE_SERIAL) return;
    const U8 uart = u8Port(pNMEAPortInfo);
    T_NMEA_vSetupUBloxSentences(pNMEAPortInfo);
    vSendSentence(uart, "$PUBX,04*");
    L_CLOCK_Sleep(100);
    vSendSentence(uart, "$PSRF101,0,0,0,0,0,0,12,1*");
    L_CLOCK_Sleep(100);
}

void T_NMEA_vNavmanSwitchToBinary(NMEA_SERIAL_INFO* pSerialInfo, QUEUE TxDataQueue) {
    if (!pSerialInfo) return;
    vSendSentence(pSerialInfo->u8Port, "$PSRF100,0,38400,8,1,0*");
    T_NMEA_bWaitTransmitDrained(TxDataQueue);
}
