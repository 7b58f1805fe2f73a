#pragma once
// chart_dump's command for vector tiles; takes the words after its name and returns the exit
// status.

int chartDumpTile(int argc, char** argv);
