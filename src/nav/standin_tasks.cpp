#include "nav/standin_tasks.h"

#include "navstore/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"

void T_NAV_vMain(void) {
    const SEMA waitList[] = {SEMA_MBOX_NAV, 0};
    bool loaded = false;
    for (;;) {
        L_SEMA_WaitMultiple(waitList);
        while (MsgHeader* msg = L_MBOX_Receive(M_NAV)) {
            // The store is loaded once the system runs, as the navigation task does at its start.
            if (!loaded && reinterpret_cast<GENERIC_MESSAGE*>(msg)->Cmd == CMD_ID_RUN_SYSTEM) {
                T_NAV_vInitTracksWaypointsRoutes();
                T_NAV_TWR_vInitialScan();
                loaded = true;
            }
            H_MEMORY_vDumpMail(msg);
        }
    }
}
