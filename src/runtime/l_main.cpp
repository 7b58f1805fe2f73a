// Command-line switches and the creation of the runtime objects.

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

// Sets or clears task_disabled for each id of a comma-separated list; other ids are ignored.
void applyTaskList(const char* list, BOOLEAN disabled) {
    const char* p = list;
    while (*p) {
        int id = atoi(p);
        if (id >= 1 && id <= (int)LSVC_NTASKS) task_disabled[id - 1] = disabled;
        const char* comma = strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
}

}  // namespace

void LSVC_vParseCommandLine(int argc, char** argv) {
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
            applyTaskList(value(), FALSE);
        } else if (!strcmp(sw, "task_rem")) {
            applyTaskList(value(), TRUE);
        } else if (!strcmp(sw, "quit_sec")) {
            quit_seconds = (U64)(U32)atoi(value()) * 1000;
        } else if (!strcmp(sw, "fake_key")) {
            opt_fakekey = (U32)atoi(value());
        } else if (!strcmp(sw, "debug_sec")) {
            debug_seconds = (U32)atoi(value());
        } else if (!strcmp(sw, "sleeper")) {
            opt_sleeper = (U64)(U32)atoi(value()) * 1000;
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
}
