/*
 * Answers FALSE at each checkpoint, so the caller carries on rendering.
 */
#include "charttask/standin_render.h"

BOOLEAN T_CHART_bCheckpointDetailed(void) {
    return FALSE;
}
