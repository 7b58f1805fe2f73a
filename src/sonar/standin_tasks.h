#pragma once
// Stand-in until the ping task is built: its entries take and drop their mail.

void T_N_PING_vMain(void);
void T_READ_RECORD_PINGDATA_vMain(void);
