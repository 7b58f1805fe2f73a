#pragma once
// Stand-in until the PC-link and in-line test tasks are built: the task entries take and drop their
// mail.

void T_INLINETEST_vMain(void);
void T_PCC_vMain(void);
