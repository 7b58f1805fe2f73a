#pragma once
// Stand-in until the sensor, serial and tone tasks are built: the task entries take and drop their mail.

void T_ACC_vMain(void);
void T_BTREMOTE_vMain(void);
