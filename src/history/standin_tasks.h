#pragma once
// Stand-in until the sonar history task is built: the task entry lets the process task start and
// drops its mail.

void T_N_HISTORY_vMain(void);
