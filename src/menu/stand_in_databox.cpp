/*
 * Satisfies the instrumentation call with an empty body, ignoring both arguments.
 */
#include "menu/stand_in_databox.h"

void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
