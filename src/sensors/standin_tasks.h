#pragma once
// Stand-in until the sensor, serial and tone tasks are built: the task entries take and drop their mail.

void T_ADC_vMain(void);
void T_SPEED_vMain(void);
void T_TONE_vMain(void);
void T_ALARM_vMain(void);
void T_BATTERY_vMain(void);
void T_TEMP_vMain(void);
