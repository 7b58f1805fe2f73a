#pragma once
// Stand-in until the in-line test task is built: its entry takes and drops its mail.

void T_INLINETEST_vMain(void);
