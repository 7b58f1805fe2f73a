#pragma once
// The live depth-map log's file side.

#include "runtime/types.h"

// Closes the live depth-map log so that the cards can be unmounted. No log is kept yet: TRUE.
BOOLEAN U_LIVEMAPPER_bCloseLog(void);
