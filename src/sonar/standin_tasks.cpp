#include "sonar/standin_tasks.h"

#include <unistd.h>

#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_ping_pool.h"

// Has no mailbox: it waits until recordings are replayed.
void T_READ_RECORD_PINGDATA_vMain(void) {
    for (;;) sleep(3600);
}

// Processes nothing, but gives every descriptor straight back so that the ping task keeps pinging.
void T_N_PROCESS_vMain(void) {
    const SEMA waitList[] = {SEMA_MBOX_PROCESS, 0};
    for (;;) {
        L_SEMA_WaitMultiple(waitList);
        while (MsgHeader* pMsg = L_MBOX_Receive(M_PROCESS)) {
            const auto* pGeneric = reinterpret_cast<const GENERIC_MESSAGE*>(pMsg);
            if (pGeneric->Cmd == CMD_ID_SONAR_PROCESS_PING)
                S_PING_POOL_vReturn(reinterpret_cast<const PING_MESSAGE*>(pMsg)->pReturnDescriptor);
            H_MEMORY_vDumpMail(pMsg);
        }
    }
}
