#pragma once
// chart_dump ftc: follow-the-contour on a chart file.

int chartDumpFtc(int argc, char** argv);
