#pragma once
// Task entries of the radar link and the service-location daemon, client and test task: this
// system has nothing for them to do. Each ends its own task at once (after at most a log line);
// the start-up does not start them.

void T_SLPD_vMain(void);
void T_SLPTEST_vMain(void);
void T_SLP_CLIENT_vMain(void);
void T_RADAR_vMain(void);
void T_RADAR_DATA_vMain(void);
void T_RADAR_SERVER_vMain(void);
void T_RADAR_CLIENT_vMain(void);
void T_RADAR_SERVER_CHIRP_vMain(void);
