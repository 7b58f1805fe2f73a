// Serial bytes of the GPS, compass and AIS ports: the receive machine and the sentence parsers on
// any input, in the system states that change what is parsed; then the NMEA output built from
// whatever they published, which must never carry a value that is not a number. The navigation
// values of RMB, APB and BWR come from no sentence; the last 20 input bytes are taken as them, bit
// for bit, so that they too may be any float.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/lsvc.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_nmea_out.h"

namespace {

NMEA_PORT_INFO* s_ports[3];

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCHO"), 15, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNGE"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDST"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SLTZ"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNNE"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IOWP"), 0xFFFF, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDWP"), 0xFFFF, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("IACE"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("IPPD"), FALSE, P_NORMAL);
    const GPS_SOURCE_ID ids[] = {ID_INTERNAL_GPS, ID_EXTERNAL_GPS, ID_EXTERNAL_AIS};
    for (int i = 0; i < 3; i++) {
        s_ports[i] = T_NMEA_pInitPortInfo(ids[i]);
        // Whatever the parsers send goes nowhere, and nothing waits for it to leave.
        s_ports[i]->pSerialInfo->u8Port = 3;
        s_ports[i]->pSerialInfo->TxDataQueue = 0;
        s_ports[i]->pSerialInfo->RxDataQueue = Q_RECEIVE_UART1;
    }
    return true;
}

// Each sentence on its own, so that the transmit queue (with nobody emptying it) never fills.
void checkOutput(const uint8_t* data, size_t size) {
    static const char kNav[][5] = {"ITRK", "IXTE", "IBRG", "IDTG", "IDCV"};
    float nav[5] = {};
    for (size_t k = 0; k < 5; k++) {
        if (size >= 21) memcpy(&nav[k], data + size - 20 + 4 * k, sizeof nav[k]);
        H_DATABASE_bUpdateValueFloat(FCC(kNav[k]), nav[k], P_NORMAL);
    }
    // Where each navigation value goes: sentence, field (the address is field 0), value. A value
    // that is not finite must leave its field empty, not limited to a number.
    static const struct {
        const char* type;
        size_t field;
        int value;
    } kNavFields[] = {{"RMB", 2, 1}, {"RMB", 10, 3}, {"RMB", 11, 2}, {"RMB", 12, 4}, {"APB", 3, 1},
                      {"APB", 8, 0}, {"APB", 11, 2}, {"BWR", 6, 2},  {"BWR", 10, 3}};
    NMEA_OUT_DATA d;
    T_NMEA_vFetchData(&d);
    void (*const sentences[])(const NMEA_OUT_DATA*) = {
        T_NMEA_vTransmitDPT, T_NMEA_vTransmitHDG, T_NMEA_vTransmitHDT, T_NMEA_vTransmitGLL,
        T_NMEA_vTransmitVTG, T_NMEA_vTransmitMTW, T_NMEA_vTransmitRMC, T_NMEA_vTransmitGGA,
        T_NMEA_vTransmitZDA, T_NMEA_vTransmitRMB, T_NMEA_vTransmitAPB, T_NMEA_vTransmitBWR};
    for (auto send : sentences) {
        send(&d);
        std::string out;
        U8 byte;
        while (L_QUEUE_Get(Q_TRANSMIT_UART2, &byte) == 0) out += (char)byte;
        if (out.find("nan") != std::string::npos || out.find("inf") != std::string::npos) abort();
        if (!out.empty() && (out.size() < 5 || out.compare(out.size() - 2, 2, "\r\n") != 0)) abort();
        for (const auto& f : kNavFields) {
            if (out.size() < 6 || out.compare(3, 3, f.type) != 0 || isfinite(nav[f.value])) continue;
            size_t at = 0;
            for (size_t i = 0; i < f.field && at != std::string::npos; i++) at = out.find(',', at + 1);
            if (at != std::string::npos && out[at + 1] != ',' && out[at + 1] != '*') abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1) return 0;
    static const U32 kStates[] = {STATE_NORMAL_RUN, STATE_SIMULATION, STATE_POINT_OF_SALE, STATE_PLAYBACK};
    NMEA_PORT_INFO* port = s_ports[(data[0] & 3) % 3];
    s_u32SystemState = kStates[(data[0] >> 2) & 3];
    port->bChannelIsAIS = (data[0] & 0x10) ? port->bChannelIsAIS : FALSE;
    L_QUEUE_Purge(Q_RECEIVE_UART1);
    size_t i = 1;
    while (i < size) {
        for (; i < size; i++) {
            const U16 element = (U16)(data[i] | ((data[0] & 0x20) && data[i] == 0x7F ? 0x0100 : 0));
            if (L_QUEUE_Put(Q_RECEIVE_UART1, &element) != 0) break;
        }
        while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
    }
    if (s_u32SystemState == STATE_NORMAL_RUN) checkOutput(data, size);
    // The remote task's share: its mail is taken and dropped.
    while (MsgHeader* m = L_MBOX_Receive(M_BT_REMOTE)) H_MEMORY_vDumpMail(m);
    return 0;
}
