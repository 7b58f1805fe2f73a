#pragma once
// Stand-in until the live-mapping task is built: the task entries take and drop their mail.

void T_QUARVIS_LIVE_vMain(void);
