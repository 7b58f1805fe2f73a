#pragma once
// Alarm task (stand-in until the alarms are built: only the service the info task calls).

// Once-a-second check of the user's alarm timer (no timer can be set yet: does nothing).
void T_ALARM_vCheckTimer(void);
