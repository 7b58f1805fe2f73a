#include "chartsource/t_chart_layer.h"

// The chart layers are not kept yet: there is nothing to set up.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce) {
    (void)bForce;
}
