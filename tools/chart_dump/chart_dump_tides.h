#pragma once
// chart_dump's view of a chart's tide tables.

// chart_dump tides FILE [--station N] --date D [--days n]: args are the words after "tides".
int chartDumpTides(int argc, char** argv);
// Draws one station's glyph into a PNG.
int chartDumpStation(int argc, char** argv);
