#pragma once
// Stand-in until the HTML page task is built: the task entries take and drop their mail.

void T_HTML_vMain(void);
