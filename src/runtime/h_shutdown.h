/*
 * Declares a shutdown call that never returns to its caller.
 */
#pragma once

[[noreturn]] void H_SHUTDOWN_vShutdown(void);
