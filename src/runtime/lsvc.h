#pragma once
// The whole runtime interface.

#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"
