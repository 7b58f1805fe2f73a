// The task table: stack bytes, table priority and entry of each task, by task id.
// A task whose subsystem this build does not contain has no entry and is not started; a started task
// this system has nothing for ends itself at once (app/task_stubs.h).

#include "app/t_startup.h"
#include "app/task_stubs.h"
#include "chartsource/t_chart_select.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_task.h"
#include "history/t_n_history_task.h"
#include "lakechart/t_lure_cast.h"
#include "livemap/t_quarvis_live.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav_main.h"
#include "navscreens/t_chart_info.h"
#include "pilotbook/t_html.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_objects.h"
#include "runtime/t_nvram.h"
#include "sensors/t_accessory.h"
#include "sensors/t_alarm.h"
#include "sensors/t_battery.h"
#include "sensors/t_btremote.h"
#include "sensors/t_idle.h"
#include "sensors/t_nmea.h"
#include "sensors/t_speed.h"
#include "sensors/t_temp.h"
#include "sensors/t_tone.h"
#include "sensors/t_uart.h"
#include "sonar/t_n_ping_playback.h"
#include "storage/t_inlinetest.h"
#include "storage/t_mmc_review.h"
#include "storage/t_network_dormant.h"
#include "storage/t_pcc.h"
#include "view/t_display.h"
#include "view/t_keyboard.h"
#include "view/t_view.h"
#include "view/t_viewkey.h"

TASK_PARAM TaskParams[LSVC_NTASKS] = {
    /*  1 KDEBUGTASK           */ {1024, 100, kdebug},
    /*  2 UARTTASK             */ {1024, 70, T_UART_vMain},
    /*  3 DUMMYTASK            */ {1024, 100, T_DUMMY_vMain},
    /*  4 DISPTASK             */ {1024, 100, T_DISPLAY_vMain},
    /*  5 VIEWTASK             */ {8192, 100, T_VIEW_vMain},
    /*  6 VIEWKEYTASK          */ {512, 98, T_VIEWKEY_vMain},
    /*  7 ADCTASK              */ {1024, 90, T_ADC_vMain},
    /*  8 KBDTASK              */ {2048, 95, T_KEYBOARD_vMain},
    /*  9 SPEEDTASK            */ {1024, 100, T_SPEED_vMain},
    /* 10 INFOTASK             */ {1024, 100, T_INFO_vMain},
    /* 11 PROCESSTASK          */ {2048, 81, T_N_PROCESS_vMain},
    /* 12 PINGTASK             */ {2048, 100, T_N_PING_vMain},
    /* 13 CHARTTASK            */ {61440, 100, T_CHART_vMain},
    /* 14 NVRTASK              */ {1024, 100, T_NVRAM_vMain},
    /* 15 MENUTASK             */ {4098, 98, T_MENU_vMain},
    /* 16 NAVTASK              */ {16384, 98, T_NAV_vMain},
    /* 17 BTNCTASK             */ {32768, 100, T_BTNC_vMain},
    /* 18 STARTTASK            */ {2048, 95, T_STARTUP_vMain},
    /* 19 TONETASK             */ {1024, 92, T_TONE_vMain},
    /* 20 NMEATASK             */ {4096, 70, T_NMEA_vMain},
    /* 21 ALARMTASK            */ {1024, 100, T_ALARM_vMain},
    /* 22 PCCTASK              */ {2048, 100, T_PCC_vMain},
    /* 23 BARTASK              */ {1024, 100, T_BAROMETER_vMain},
    /* 24 ACCTASK              */ {512, 100, T_ACC_vMain},
    /* 25 WTEMPTASK            */ {1024, 100, T_TEMP_vMain},
    /* 26 BATTTASK             */ {1024, 100, T_BATTERY_vMain},
    /* 27 INLINETESTTASK       */ {4096, 100, T_INLINETEST_vMain},
    /* 28 ACCCOMM              */ {1024, 100, T_ACC_COMM_vMain},
    /* 29 MMCTASK              */ {4096, 100, T_MMC_vMain},
    /* 30 HISTORYTASK          */ {2048, 100, T_N_HISTORY_vMain},
    /* 31 BUTTONTASK           */ {1024, 100, T_BUTTON_vMain},
    /* 32 CHARTINFOTASK        */ {32768, 100, T_CHART_INFO_vMain},
    /* 33 HISTORY3DTASK        */ {1024, 100, T_3D_HISTORY_vMain},
    /* 34 PROCESS3DTASK        */ {1024, 100, T_3D_PROCESS_vMain},
    /* 35 DEVELOPMENTTASK      */ {1024, 100, T_DEVELOPMENT_vMain},
    /* 36 RENDER3DTASK         */ {1024, 100, T_3D_HISTORY_RENDER_vMain},
    /* 37 BATHYMETRYTASK       */ {1024, 100, T_BATHYMETRY_vMain},
    /* 38 CHART3DTASK          */ {32768, 100, T_CHART_3D_vMain},
    /* 39 HTMLTASK             */ {8192, 100, T_HTML_vMain},
    /* 40 ETHERNETTASK         */ {1024, 100, T_ETHERNET_vMain},
    /* 41 SOUNDTASK            */ {1024, 100, T_SOUND_vMain},
    /* 42 SLPDTASK             */ {16384, 90, T_SLPD_vMain},
    /* 43 SLPTESTTASK          */ {16384, 100, T_SLPTEST_vMain},
    /* 44 SOCKETTASK           */ {1024, 100, T_SOCKET_vMain},
    /* 45 XIDTASK              */ {1024, 100, T_XDUCERID_vMain},
    /* 46 GMSGTASK             */ {1024, 100, T_GMSG_vMain},
    /* 47 GMSGSOCKETTASK       */ {1024, 100, T_GMSG_vSocketMain},
    /* 48 GMSGTESTTASK         */ {1024, 100, T_GMSG_vTestMain},
    /* 49 SLPCLIENTTASK        */ {16384, 100, T_SLP_CLIENT_vMain},
    /* 50 SUDPIN               */ {1024, 100, T_SUDP_IN_vMain},
    /* 51 SUDPOUT              */ {1024, 100, T_SUDP_OUT_vMain},
    /* 52 RADARTASK            */ {2048, 100, T_RADAR_vMain},
    /* 53 RADARDATATASK        */ {1024, 100, T_RADAR_DATA_vMain},
    /* 54 RADARSERVERTASK      */ {2048, 85, T_RADAR_SERVER_vMain},
    /* 55 PINGRECORDREADTASK   */ {2048, 100, T_READ_RECORD_PINGDATA_vMain},
    /* 56 RADARCLIENTTASK      */ {1024, 100, T_RADAR_CLIENT_vMain},
    /* 57 ETHBCASTTASK         */ {1024, 100, T_ETHBCAST_vMain},
    /* 58 ETHUPDATERTASK       */ {1024, 100, T_ETH_UPDATER_vMain},
    /* 59 MSSCONTROLTASK       */ {1024, 100, T_MSSCONTROL_vMain},
    /* 60 MSSBCASTTASK         */ {1024, 100, T_MSSBCAST_vMain},
    /* 61 NETPINGRECEIVETASK   */ {1024, 100, T_NET_PING_RECEIVE_vMain},
    /* 62 TORVANETASK          */ {1024, 100, T_TORVANE_vMain},
    /* 63 BTREMOTETASK         */ {2048, 90, T_BTREMOTE_vMain},
    /* 64 MESSAGEBOXTASK       */ {2048, 100, T_MESSAGEBOX_vMain},
    /* 65 QUARVISLIVETASK      */ {16384, 100, T_QUARVIS_LIVE_vMain},
    /* 66 LURECASTTASK         */ {4096, 126, T_LURE_CAST_vMain},
    /* 67 TORVANEREMOTETASK    */ {1024, 100, T_TORVANE_REMOTE_vMain},
    /* 68 TRESSETTASK          */ {4096, 126, T_CHART_SELECT_vMain},
    /* 69 CHIRPRADARSERVERTASK */ {2048, 85, T_RADAR_SERVER_CHIRP_vMain},
    /* 70 FCIDSERVERTASK       */ {1024, 100, T_FCIDSERVER_vMain},
    /* 71 VANTLENETWORKTASK    */ {1024, 85, T_VANTLE_NETWORKING_vMain},
    /* 72 PLENDORNETWORKTASK   */ {1024, 85, T_PLENDOR_NETWORKING_vMain},
    /* 73 NMEA2KSTACKTASK      */ {1024, 100, T_NMEA2K_STACK_vMain},
};
