#pragma once
// Stand-in until the process task and the playback reader are built: the task entries take and drop their
// mail.

void T_READ_RECORD_PINGDATA_vMain(void);
void T_N_PROCESS_vMain(void);
