/*
 * Reports the waypoint manager window as closed through a constant FALSE.
 */
#include "navscreens/standin_databox.h"

BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void) {
    return FALSE;
}
