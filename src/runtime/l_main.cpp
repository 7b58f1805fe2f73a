// Command-line switches and the creation of the runtime objects.

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"

namespace {

// Number of keys the keypad can press by itself ("fake_key" takes 0 to this minus 1).
constexpr long kFakeKeys = 13;

// A decimal number from `text` up to `end` (or its terminator) within min..max; false for
// anything else: no digits, a sign, other characters, overflow.
bool parseDecimal(const char* text, const char* end, long min, long max, long* out) {
    if (!end) end = text + strlen(text);
    if (text == end) return false;
    long value = 0;
    for (const char* p = text; p < end; p++) {
        if (*p < '0' || *p > '9') return false;
        if (value > (LONG_MAX - (*p - '0')) / 10) return false;
        value = value * 10 + (*p - '0');
    }
    if (value < min || value > max) return false;
    *out = value;
    return true;
}

long numberOf(const char* sw, const char* text, long min, long max) {
    long value = 0;
    if (!parseDecimal(text, nullptr, min, max, &value))
        bail_out("invalid value %s for argument %s", text, sw);
    return value;
}

// Sets or clears task_disabled for each id of a comma-separated list; ids outside the table are
// ignored, pieces that are not numbers end the run as a bad command line.
void applyTaskList(const char* sw, const char* list, BOOLEAN disabled) {
    const char* p = list;
    for (;;) {
        const char* comma = strchr(p, ',');
        long id = 0;
        if (!parseDecimal(p, comma, 0, INT_MAX, &id)) bail_out("invalid value %s for argument %s", list, sw);
        if (id >= 1 && id <= (long)LSVC_NTASKS) task_disabled[id - 1] = disabled;
        if (!comma) break;
        p = comma + 1;
    }
}

}  // namespace

void LSVC_vParseCommandLine(int argc, char** argv) {
    // Before anything else: an interrupt from now on ends the run with its own status.
    LOG_vInstallSignalHandlers();
    signal(SIGPIPE, SIG_IGN);
    // "no_log" silences even the first line, which is written before the switches are read.
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "no_log")) opt_nolog = TRUE;
    }
    log_me("%s start", model_string);
    for (int i = 1; i < argc; i++) {
        const char* sw = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) bail_out("specifier required for argument %s", sw);
            return argv[++i];
        };
        if (!strcmp(sw, "task_flush")) {
            memset(task_disabled, TRUE, LSVC_NTASKS * sizeof task_disabled[0]);  // the unit's tasks
        } else if (!strcmp(sw, "task_add")) {
            applyTaskList(sw, value(), FALSE);
        } else if (!strcmp(sw, "task_rem")) {
            applyTaskList(sw, value(), TRUE);
        } else if (!strcmp(sw, "quit_sec")) {
            quit_seconds = (U64)numberOf(sw, value(), 0, INT_MAX) * 1000;
        } else if (!strcmp(sw, "fake_key")) {
            opt_fakekey = (U32)numberOf(sw, value(), 0, kFakeKeys - 1);
        } else if (!strcmp(sw, "debug_sec")) {
            debug_seconds = (U32)numberOf(sw, value(), 0, INT_MAX);
        } else if (!strcmp(sw, "sleeper")) {
            opt_sleeper = (U64)numberOf(sw, value(), 0, INT_MAX) * 1000;
        } else if (!strcmp(sw, "fake_transducer")) {
            opt_fake_transducer = TRUE;
        } else if (!strcmp(sw, "no_log")) {
            opt_nolog = TRUE;
        } else if (!strcmp(sw, "no_adc")) {
            opt_noadc = TRUE;
        } else if (!strcmp(sw, "fsync")) {
            opt_fsync = TRUE;
        } else if (!strcmp(sw, "nodisclaimer")) {
            opt_nodisclaimer = TRUE;
        } else if (!strcmp(sw, "notone")) {
            opt_notone = TRUE;
        } else {
            bail_out("invalid argument %s", sw);
        }
    }
}

void LSVC_vInitObjects(void) {
    MUTEX_Init();
    SEMA_Init();
    MEM_Init();
    TIMER_Init();
    MBOX_Init();
    QUEUE_Init();
    TASK_Init();
    LOG_vStartQuitTimer();
}
