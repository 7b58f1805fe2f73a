/*
 * Turns the device's running count into pulses per call by subtracting the previous reading, kept
 * in statics, so two callers would split the pulses between them.
 */
#include "platform/dd_speed.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/dd_devfile.h"
#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/l_log.h"
#include "runtime/u_reset.h"

namespace {
int s_iHandle = -1;
U32 count = 0;
BOOLEAN state = 0;  // a first count was read
}  // namespace

void DD_SPEED_vInit(void) {
    if (s_iHandle >= 0) return;
    s_iHandle = open(DD_PATH_sDevicePath("/dev/paddlewheel").c_str(), O_RDONLY | O_CLOEXEC);
    if (s_iHandle >= 0) return;
    if (!DD_PATH_bOnDevice()) {
        log_me("dd_speed: no paddle wheel");
        return;
    }
    ERROR_error("dd_speed", __LINE__, "DD_SPEED_vInit open?");
    U_RESET_vReset(FALSE, FALSE);
}

U32 DD_SPEED_u32GetPulses(void) {
    if (s_iHandle < 0) return 0;
    U32 now = 0;
    // A failed read leaves count untouched, so the next good one also returns the pulses missed
    // here.
    if (!DD_DEVFILE_bRead(s_iHandle, sizeof now, &now)) return 0;
    // Unsigned subtraction carries across the counter's wrap: from 0xFFFFFFFE to 3 gives 5.
    const U32 pulses = state ? now - count : 0;
    count = now;
    state = 1;
    return pulses;
}
