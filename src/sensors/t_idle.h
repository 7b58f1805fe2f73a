#pragma once
// Task entries that keep their slots and mailboxes but have no work in this system.

// Releases its mail, waking at least once a second; on each wake it also reads the analogue
// inputs, so that battery and temperature readings go on where no coprocessor transfer reads them.
void T_ADC_vMain(void);
// These end their own task at once.
void T_ACC_COMM_vMain(void);
void T_SUDP_IN_vMain(void);
void T_SUDP_OUT_vMain(void);
void T_NET_PING_RECEIVE_vMain(void);
void T_NMEA2K_STACK_vMain(void);
