#pragma once
// Stand-in until the navigation task is built: the task entries take and drop their mail.

void T_NAV_vMain(void);
