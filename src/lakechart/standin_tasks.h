#pragma once
// Stand-in until the fishing-spot search task is built: the task entries take and drop their mail.

void T_LURE_CAST_vMain(void);
