#pragma once
// chart_dump's commands for vector tiles; each takes the words after its name and returns the
// exit status.

int chartDumpTile(int argc, char** argv);
int chartDumpRender(int argc, char** argv);
int chartDumpSelect(int argc, char** argv);
int chartDumpGeometry(int argc, char** argv);
