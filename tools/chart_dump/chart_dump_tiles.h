#pragma once
// chart_dump's commands for views and tile coverage maps; each takes the words after its name and
// returns the exit status.

int chartDumpView(int argc, char** argv);
int chartDumpTilemap(int argc, char** argv);
