#pragma once
// Task entries that only end their own task: this system has nothing for them to do, for good
// (not stand-ins of subsystems still to come).

void T_3D_HISTORY_vMain(void);
void T_3D_HISTORY_RENDER_vMain(void);
void T_3D_PROCESS_vMain(void);
void T_BAROMETER_vMain(void);
void T_BATHYMETRY_vMain(void);
void T_BTNC_vMain(void);
void T_BUTTON_vMain(void);
void T_DEVELOPMENT_vMain(void);
void T_DUMMY_vMain(void);
void T_ETHBCAST_vMain(void);
void T_ETHERNET_vMain(void);
void T_ETH_UPDATER_vMain(void);
void T_FCIDSERVER_vMain(void);
void T_GMSG_vMain(void);
void T_GMSG_vSocketMain(void);
void T_GMSG_vTestMain(void);
void T_TORVANE_vMain(void);
void T_TORVANE_REMOTE_vMain(void);
void T_MSSBCAST_vMain(void);
void T_MSSCONTROL_vMain(void);
void T_VANTLE_NETWORKING_vMain(void);
void T_PLENDOR_NETWORKING_vMain(void);
void T_XDUCERID_vMain(void);
