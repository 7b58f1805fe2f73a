/*
 * Drains the live-mapping mailbox and keeps card notices as a count and a last code.
 */
#include "livemap/standin_tasks.h"

#include <atomic>

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_QUARVIS_LIVE_vMain(void) {
    U_MAIL_vDropMailForever(M_QUARVIS_LIVE, SEMA_MBOX_QUARVISLIVE);
}

namespace {
std::atomic<U32> s_u32Messages{0}, s_u32LastMessage{0};
}

void T_QUARVIS_LIVE_vAddMessage(U32 u32Code) {
    // Stored before the count rises, so a reader who sees the new count finds this code or a later
    // one.
    s_u32LastMessage = u32Code;
    s_u32Messages++;
}

U32 T_QUARVIS_LIVE_u32MessageCount(void) {
    return s_u32Messages;
}

U32 T_QUARVIS_LIVE_u32LastMessage(void) {
    return s_u32LastMessage;
}
