#pragma once
// chart_dump s52: what the S-52 conditional procedures choose for each ENC feature of a chart.

// chart_dump s52 FILE [options]: args are the words after "s52".
int chartDumpS52(int argc, char** argv);
