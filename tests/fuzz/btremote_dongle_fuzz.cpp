// The Bluetooth remote's dongle on the external port: its sentences ("$PZRK,...") through the NMEA
// task's receive machine, and every mail that makes for the remote task handled by it, with mails of
// any field values besides (keys, states, status texts, acknowledgements), the unit's keys, view
// changes and the remote task's timers in between. Whatever the dongle says, the remote task must
// neither crash nor index past its tables.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"
#include "sensors/t_btremote.h"
#include "sensors/t_btremote_internal.h"
#include "sensors/t_nmea_internal.h"

namespace {

NMEA_PORT_INFO* s_port;

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_BTREMOTE_vSetDefaults(FALSE);
    s_port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    // What the parser answers the dongle goes nowhere.
    s_port->pSerialInfo->u8Port = 3;
    s_port->pSerialInfo->TxDataQueue = 0;
    s_port->pSerialInfo->RxDataQueue = Q_RECEIVE_UART2;
    return true;
}

// Mail that the remote task sends to others piles up where no task takes it: emptied after each
// step, so that a long input does not run out of pool blocks.
void drainOthers() {
    for (MBOX b = 1; b < 84; b++) {
        if (b == M_BT_REMOTE) continue;
        while (MsgHeader* m = L_MBOX_Receive(b)) H_MEMORY_vDumpMail(m);
    }
}

struct Reader {
    const uint8_t* p;
    size_t n;
    U8 u8() { return n ? (n--, *p++) : 0; }
    U32 u32() {
        U32 v = 0;
        for (int i = 0; i < 4; i++) v |= (U32)u8() << (8 * i);
        return v;
    }
};

void post(GENERIC_MESSAGE* m) {
    if (L_MBOX_Send(M_BT_REMOTE, &m->msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    Reader r{data, size};
    while (r.n) {
        switch (r.u8() % 8) {
            case 0: {  // dongle bytes, up to a line end
                L_QUEUE_Purge(Q_RECEIVE_UART2);
                while (r.n) {
                    const U8 b = r.u8();
                    const U16 e = b;
                    if (L_QUEUE_Put(Q_RECEIVE_UART2, &e) != 0 || b == '\n') break;
                }
                while (nmea::bReceivePending(s_port)) T_NMEA_vHandleReceive(FALSE, s_port);
                break;
            }
            case 1: {  // a button of any key and state
                auto* m = U_MAIL_pNew<MSG_BLUETOOTH_REMOTE_BUTTON>(CMD_ID_BLUETOOTH_REMOTE_RX);
                m->eMsgtype = BLUETOOTH_TYPE_BUTTON;
                m->eRemoteKey = (REMOTE_KEY)r.u8();
                m->eRemoteKeyState = (REMOTE_KEY_STATE)r.u8();
                m->u32Timestamp = r.u32();
                post(&m->Header);
                break;
            }
            case 2: {  // a status of any type and text
                auto* m = U_MAIL_pNew<MSG_BLUETOOTH_REMOTE_STATUS>(CMD_ID_BLUETOOTH_REMOTE_RX);
                m->eMsgtype = BLUETOOTH_TYPE_STATUS;
                m->eStatusType = (REMOTE_STATUS_TYPE)r.u8();
                for (U8& c : m->au8Status) c = r.u8();
                post(&m->Header);
                break;
            }
            case 3: {  // any other message type with any value
                auto* m = U_MAIL_pNew<MSG_BLUETOOTH_REMOTE_GENERIC>(CMD_ID_BLUETOOTH_REMOTE_RX);
                m->eMsgtype = (REMOTE_MSG_TYPE)r.u8();
                m->u8Value = r.u8();
                post(&m->Header);
                break;
            }
            case 4: {  // a key of the unit
                auto* m = U_MAIL_pNew<MSG_KEY_CHANGE>(CMD_ID_KEY_CHANGE);
                m->key = 1u << (r.u8() % 12);
                m->state = (KEY_STATE)(1 + r.u8() % 2);
                m->cursor = (CURSOR_POSITION)(r.u8() % 10);
                post(&m->Header);
                break;
            }
            case 5: {  // the view, the pane or ice mode changed
                static const FOURCHARID kKeys[] = {FCC("CVEW"), FCC("CVAS"), FCC("SICE")};
                auto* m = U_MAIL_pNew<MESSAGE_NEW_DATA>(CMD_ID_NEW_DATA);
                m->FourCharId = kKeys[r.u8() % 3];
                m->dbValue = DB_dbFromU32(r.u32());
                m->bValid = r.u8() & 1;
                post(&m->Header);
                break;
            }
            case 6: {  // one of the task's timers
                static const SEMA kTimers[] = {SEMA_TIMER_BT_BUTTON, SEMA_TIMER_BT_ACK, SEMA_TIMER_BT_HB,
                                               SEMA_TIMER_BT_CONF};
                T_BTREMOTE_vHandleEvent(kTimers[r.u8() % 4]);
                break;
            }
            default:  // the heartbeat's silence
                T_BTREMOTE_vAgeLastMessageForTest(r.u8());
                break;
        }
        T_BTREMOTE_vHandleEvent(SEMA_MBOX_BTREMOTE);
        // As the other tasks would take their mail: a long input must not use up the pools.
        drainOthers();
    }
    return 0;
}
