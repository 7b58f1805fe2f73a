// Linked into every fuzz target, under libFuzzer's main and the replay's alike: the upper folders'
// hooks are set before the first input, as the unit's Main sets them, so that a target runs the
// unit's code as the unit does.

#include "app/app_main.h"

__attribute__((constructor)) static void vRegisterUnitHooks(void) {
    MAIN_vRegisterHooks();
}
