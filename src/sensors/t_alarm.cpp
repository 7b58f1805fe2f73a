#include "sensors/t_alarm.h"

void T_ALARM_vCheckTimer(void) {}
