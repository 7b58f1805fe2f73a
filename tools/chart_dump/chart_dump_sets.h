#pragma once
// chart_dump catalogue and set: the chart catalogue of chart folders and the chart set built
// from it.

int chartDumpCatalogue(int argc, char** argv);
int chartDumpSet(int argc, char** argv);
