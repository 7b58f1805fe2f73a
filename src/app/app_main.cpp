#include "app/app_main.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "app/t_startup.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_task.h"
#include "history/t_n_history_task.h"
#include "livemap/t_quarvis_live.h"
#include "nav/t_nav_main.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_twr.h"
#include "platform/h_platform.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/u_uart.h"
#include "sonar/t_n_ping.h"
#include "storage/t_mmc.h"
#include "vectorkit/pl_defs.h"

std::atomic<BOOLEAN> bStartupTaskInitialized{FALSE};

namespace {

std::mutex s_startupMutex;
std::condition_variable s_startupCond;

struct Binding {
    MBOX mbox;
    SEMA sema;
};

// The standing mailbox-to-semaphore bindings, made before any task runs.
constexpr Binding kBindings[] = {
    {M_COM1A, SEMA_MBOX_COM1A},
    {M_DUMMY, SEMA_MBOX_DUMMY},
    {M_DISPLAY, SEMA_MBOX_DISPLAY},
    {M_VIEW, SEMA_MBOX_VIEW},
    {M_VIEWKEY, SEMA_MBOX_VIEWKEY},
    {M_KEYB, SEMA_MBOX_KEYB},
    {M_ADC, SEMA_MBOX_ADC},
    {M_SPEED, SEMA_MBOX_SPEED},
    {M_PROCESS, SEMA_MBOX_PROCESS},
    {M_HISTORY, SEMA_MBOX_HISTORY},
    {M_PING, SEMA_MBOX_PING},
    {M_MENU, SEMA_MBOX_MENU},
    {M_INFO, SEMA_MBOX_INFO},
    {M_CHART, SEMA_MBOX_CHART},
    {M_NAV, SEMA_MBOX_NAV},
    {M_NVRAM, SEMA_MBOX_NVRAM},
    {M_STARTUP, SEMA_MBOX_STARTUP},
    {M_TONE, SEMA_MBOX_TONE},
    {M_NMEA, SEMA_MBOX_NMEA},
    {M_ALARM, SEMA_MBOX_ALARM},
    {M_PCCOM, SEMA_MBOX_PCC},
    {M_BAROMETER, SEMA_MBOX_BAR},
    {M_WTEMP, SEMA_MBOX_WTEMP},
    {M_BATTERY, SEMA_MBOX_BATT},
    {M_INLINETEST, SEMA_MBOX_INLINETEST},
    {M_ACCESSORY, SEMA_MBOX_ACC},
    {M_ACC_COMM, SEMA_MBOX_ACC_COMM},
    {M_MMC, SEMA_MBOX_MMC},
    {M_BUTTON, SEMA_MBOX_BUTTON},
    {M_CHART_INFO, SEMA_MBOX_CHART_INFO},
    {M_3D_HISTORY, SEMA_MBOX_3D_HISTORY},
    {M_3D_PROCESS, SEMA_MBOX_3D_PROCESS},
    {M_3D_RENDER, SEMA_MBOX_3D_RENDER},
    {M_DEVELOPMENT, SEMA_MBOX_DEVELOPMENT},
    {M_BATHYMETRY, SEMA_MBOX_BATHYMETRY},
    {M_CHART3D, SEMA_MBOX_CHART3D},
    {M_HTML, SEMA_MBOX_HTML},
    {M_ETHERNET, SEMA_MBOX_ETHERNET},
    {M_FCIDSERVER, SEMA_MBOX_FCIDSERVER},
    {M_SOUND, SEMA_MBOX_SOUND},
    {M_GMSG, SEMA_MBOX_GMSG},
    {M_GMSG_TEST, SEMA_MBOX_GMSG_TEST},
    {M_SUDPIN, SEMA_MBOX_SUDPIN},
    {M_SUDPOUT, SEMA_MBOX_SUDPOUT},
    {M_NMEA2K_STACK, SEMA_MBOX_NMEA2K},
    {M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT},
    {M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX},
    {M_BT_REMOTE, SEMA_MBOX_BTREMOTE},
    {M_BTNC, SEMA_MBOX_BTNC},
    {M_VANTLE_NETWORKING, SEMA_MBOX_VANTLE_NETWORKING},
    {M_PLENDOR_NETWORKING, SEMA_MBOX_PLENDOR_NETWORKING},
    {M_QUARVIS_LIVE, SEMA_MBOX_QUARVISLIVE},
    {M_LURE_CAST, SEMA_MBOX_LURECAST},
    {M_CHART_SELECT, SEMA_MBOX_TRESSET},
};
static_assert(sizeof kBindings / sizeof kBindings[0] == 54, "54 standing bindings");

// Started by Main after the start-up task is ready, in this order.
constexpr TASK kMainStartOrder[] = {
    INLINETESTTASK,    QUARVISLIVETASK,
    LURECASTTASK,      TRESSETTASK,
    TONETASK,          INFOTASK,
    ACCTASK,           MESSAGEBOXTASK,
    SPEEDTASK,         MMCTASK,
    CHARTTASK,         CHART3DTASK,
    HTMLTASK,          NAVTASK,
    CHARTINFOTASK,     NMEATASK,
    ALARMTASK,         BATTTASK,
    PCCTASK,           WTEMPTASK,
    PINGTASK,          PINGRECORDREADTASK,
    PROCESSTASK,       HISTORYTASK,
    BTREMOTETASK,      BTNCTASK,
    VANTLENETWORKTASK, PLENDORNETWORKTASK,
};
static_assert(sizeof kMainStartOrder / sizeof kMainStartOrder[0] == 28, "28 tasks started by Main");

BOOLEAN present(TASK task) {
    return TaskParams[task - 1].TParamStartFunction != nullptr;
}

}  // namespace

void MAIN_vBindMailboxes(void) {
    for (const Binding& b : kBindings) L_MBOX_DefineSema(b.mbox, b.sema);
}

void Main(void) {
    H_DATABASE_vInit();
    MAIN_vStart();
    for (;;) sleep(3600);
}

void MAIN_vStartupTaskInitialized(void) {
    std::lock_guard<std::mutex> lock(s_startupMutex);
    bStartupTaskInitialized = TRUE;
    s_startupCond.notify_all();
}

void MAIN_vRegisterHooks(void) {
    T_N_HISTORY_vRegisterHooks();
    T_NAV_vRegisterHooks();
    T_NAV_EDIT_vRegisterHooks();
    U_CHART_GENERIC_vRegisterHooks();
    T_CHART_vRegisterHooks();
    T_NAV_TWR_vRegisterHooks();
    T_NAV_GROUP_vRegisterHooks();
    T_N_PING_vRegisterHooks();
    T_STARTUP_vRegisterHooks();
    T_QUARVIS_LIVE_vRegisterHooks();
    T_MMC_vRegisterHooks();
    T_NMEA_vRegisterHooks();
    U_UART_vRegisterHooks();
    T_ALARM_vRegisterHooks();
}

void MAIN_vStart(void) {
    srand((unsigned)time(nullptr));
    static const H_PLATFORM_CHART_STEPS kChartSteps = {U_CHART_CACHE_vInit, plt_InstallPatternsAndBitmaps,
                                                       T_CHART_3D_vInitImageToolkit};
    H_PLATFORM_vSetChartSteps(&kChartSteps);
    H_PLATFORM_vSetup();

    MAIN_vBindMailboxes();
    MAIN_vRegisterHooks();
    U_CONVERT_vInitialiseConversionUtility();
    LS_sync_vInit();

    // Tasks this build does not contain yet are left out, as disabled ones are.
    if (present(UARTTASK)) L_TASK_Start(UARTTASK);
    if (present(STARTTASK)) {
        L_TASK_Start(STARTTASK);
        std::unique_lock<std::mutex> lock(s_startupMutex);
        s_startupCond.wait(lock, [] { return (bool)bStartupTaskInitialized; });
    }
    for (TASK t : kMainStartOrder) {
        if (present(t)) L_TASK_Start(t);
    }
}
