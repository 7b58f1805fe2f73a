#include "charttask/standin_tasks.h"

#include "chartsource/t_chart_layer.h"
#include "chartsource/u_chart_cache.h"
#include "charttask/t_chart_slots.h"
#include "runtime/model.h"
#include "charttask/t_chart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

namespace {

// The slot types published, then every chart file closed and loaded again.
void vLoadVectorCharts() {
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vReclaimChartMemory();
    T_CHART_vSetupCharts((U32)nCurrentLanguage());
    log_me("vector chart files: %d", (int)T_CHART_nNumCharts());
    for (U32 slot = 0; slot < 2; slot++) {
        void* name = nullptr;
        if (H_DATABASE_bFetchVoidPointer(slot ? FCC("CCH1") : FCC("CCHA"), &name) && name)
            log_me("vector chart card %u: %s", (unsigned)slot, static_cast<const char*>(name));
    }
}

}  // namespace

// Of the chart display task only its card slots and chart loading run: the slot types and the
// chart load at start and whenever a card comes or goes, the chart source after a change of the
// selection, the layer group keys and the custom layer menu of detail level 4.
void T_CHART_vMain(void) {
    const SEMA waits[] = {SEMA_MBOX_CHART, 0};
    for (;;) {
        L_SEMA_WaitMultiple(waits);
        while (MsgHeader* msg = L_MBOX_Receive(M_CHART)) {
            const CMD_ID cmd = reinterpret_cast<const GENERIC_MESSAGE*>(msg)->Cmd;
            if (cmd == CMD_ID_RUN_SYSTEM) {
                T_CHART_LAYER_vRegisterForDatabaseItems(M_CHART);
                T_CHART_LAYER_vSetupDatabaseItems(FALSE);
                H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_CHART, TRUE, FALSE, FALSE);
                H_DATABASE_bRegisterForDataWithConditions(FCC("CSD1"), M_CHART, TRUE, FALSE, FALSE);
                H_DATABASE_bRegisterForDataWithConditions(FCC("SCDL"), M_CHART, TRUE, FALSE, FALSE);
                // A map data update writes the selection back unchanged to have the charts
                // reloaded, so the key must exist: the chart-source menu creates it at "Auto".
                U32 selection = 0;
                if (!H_DATABASE_bFetchU32(FCC("SCSL"), &selection))
                    H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
                H_DATABASE_bRegisterForDataWithConditions(FCC("SCSL"), M_CHART, TRUE, FALSE, TRUE);
                vLoadVectorCharts();
            } else if (cmd == CMD_ID_RESET_POS) {
                T_CHART_LAYER_vSetupDatabaseItems(TRUE);
            } else if (cmd == CMD_ID_NEW_DATA) {
                const auto* d = reinterpret_cast<const MESSAGE_NEW_DATA*>(msg);
                if (d->FourCharId == FCC("CSD0") || d->FourCharId == FCC("CSD1"))
                    vLoadVectorCharts();
                else if (d->FourCharId == FCC("SCSL"))
                    T_CHART_vSetupCharts((U32)nCurrentLanguage());
                else if (d->FourCharId == FCC("SCDL"))
                    T_CHART_LAYER_vSetupCustomChartLayerMenu(d->dbValue.u32Val == 4 ? TRUE : FALSE);
                else
                    T_CHART_LAYER_vProcessLayerChange(d->FourCharId, d->dbValue.u32Val != 0 ? TRUE : FALSE);
            }
            H_MEMORY_vDumpMail(msg);
        }
    }
}
void T_CHART_3D_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART3D, SEMA_MBOX_CHART3D);
}
