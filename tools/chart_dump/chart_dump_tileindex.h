#pragma once
// chart_dump's commands for tile indexes and raster tiles; each takes the words after its name
// and returns the exit status.

int chartDumpFrames(int argc, char** argv);
int chartDumpNodes(int argc, char** argv);
int chartDumpRaster(int argc, char** argv);
