#pragma once
// Stand-in until the chart task is built: the declutter the Bluetooth remote asks for.

// The stand-in has no chart to declutter: it gives the good key click.
void T_CHART_vChartDeclutter(void);
