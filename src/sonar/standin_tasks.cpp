#include "sonar/standin_tasks.h"

#include <unistd.h>

// Has no mailbox: it waits until recordings are replayed.
void T_READ_RECORD_PINGDATA_vMain(void) {
    for (;;) sleep(3600);
}
