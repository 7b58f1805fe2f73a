#pragma once
// Stand-in until the sonar history task is built: the task entries take and drop their mail.

void T_N_HISTORY_vMain(void);
