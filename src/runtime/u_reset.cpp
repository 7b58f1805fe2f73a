/*
 * Both flags are ignored; each call ends in the same shutdown.
 */
#include "runtime/u_reset.h"

#include "runtime/h_shutdown.h"

void U_RESET_vReset(BOOLEAN, BOOLEAN) {
    H_SHUTDOWN_vShutdown();
}
