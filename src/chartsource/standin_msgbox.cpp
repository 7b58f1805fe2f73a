#include "chartsource/standin_msgbox.h"

U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void) {
    return 0;
}
