#pragma once
// What the sensor task fixtures share: a fresh unit state in a temporary folder, and mail left in
// mailboxes nobody serves, copied out for a test to read.

#include <stddef.h>
#include <stdlib.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"
#include "sensors/t_btremote.h"
#include "sensors/t_tone.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace tessix_test {

// A new runtime and settings database whose files live in root.
inline void freshUnit(const TempDir& root) {
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    setenv("TESSIX_CWD", root.path().c_str(), 1);
    vInitRuntime();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
}

// One message, copied before it was released.
struct Mail {
    CMD_ID cmd;
    std::vector<U8> bytes;
    template <typename M>
    const M& as() const {
        return *reinterpret_cast<const M*>(bytes.data());
    }
};

// How much of a message to copy: the record its command says it is.
inline size_t mailSize(CMD_ID cmd) {
    switch (cmd) {
        case CMD_ID_PLAY_TONE:
            return sizeof(MSG_PLAY_TONE);
        case CMD_ID_KEY_CHANGE:
            return sizeof(MSG_KEY_CHANGE);
        case CMD_ID_REGISTER_LAYER:
            return sizeof(MSG_REGISTER_LAYER);
        case CMD_ID_UNREGISTER_LAYER:
            return sizeof(MSG_UNREGISTER_LAYER);
        case CMD_ID_REGISTER_FOR_KEYS:
            return sizeof(MSG_REGISTER_FOR_KEYS);
        case CMD_ID_UNREGISTER_FOR_KEYS:
            return sizeof(MSG_UNREGISTER_FOR_KEYS);
        case CMD_ID_PASS_KEY_ON:
            return sizeof(MSG_PASS_KEY_ON);
        case CMD_ID_SET_ALARM:
        case CMD_ID_SET_EXT_ALARM:
            return sizeof(ALARM_SET_MESSAGE);
        case CMD_ID_CLEAR_ALARM:
            return sizeof(ALARM_CLEAR_MESSAGE);
        case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU:
            return sizeof(MSG_ACTIVATE_SINGLE_CENTERED_MENU);
        case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM:
            return sizeof(MSG_ADD_SINGLE_CENTERED_MENU_ITEM);
        case CMD_ID_REGISTER_MENU_ITEM:
            return sizeof(MSG_ADD_MENU_ITEM);
        case CMD_ID_UNREGISTER_MENU_ITEM:
            return sizeof(MSG_REMOVE_MENU);
        case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU:
            return sizeof(MSG_REMOVE_SINGLE_CENTERED_MENU);
        case CMD_ID_BLUETOOTH_REMOTE_TX:
            return sizeof(MSG_BLUETOOTH_REMOTE_GENERIC);
        case CMD_ID_INITIATE_SHUTDOWN:
            return sizeof(MSG_INITIATE_SHUTDOWN);
        default:
            return sizeof(GENERIC_MESSAGE);
    }
}

// Everything waiting in the mailbox, in order; the messages are released.
inline std::vector<Mail> drain(MBOX mbox) {
    std::vector<Mail> out;
    while (MsgHeader* h = L_MBOX_Receive(mbox)) {
        Mail m{reinterpret_cast<GENERIC_MESSAGE*>(h)->Cmd, {}};
        const U8* p = reinterpret_cast<const U8*>(h);
        m.bytes.assign(p, p + mailSize(m.cmd));
        out.push_back(std::move(m));
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

inline std::vector<Mail> only(const std::vector<Mail>& all, CMD_ID cmd) {
    std::vector<Mail> out;
    for (const Mail& m : all)
        if (m.cmd == cmd) out.push_back(m);
    return out;
}

}  // namespace tessix_test
