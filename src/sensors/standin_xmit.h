#pragma once
// The alarm and tone records, under the name the first senders included them by.

#include "sensors/t_alarm.h"
#include "sensors/t_tone.h"
