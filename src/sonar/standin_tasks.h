#pragma once
// Stand-in until the playback reader is built: its entry waits for ever.

void T_READ_RECORD_PINGDATA_vMain(void);
