#pragma once
// Reset and shutdown: on this platform both end the process with status 10.

#include "runtime/types.h"

[[noreturn]] void U_RESET_vReset(BOOLEAN bUpload, BOOLEAN bBootROM);
