#pragma once
// chart_dump's commands for tile indexes and raster tiles; each takes the words after its name
// and returns the exit status.

#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_tile_id.h"

struct Chart {
    JubLib::JubFileSourceFilePtr source;
    QSharedPointer<JubLib::JubFile> file;
    JubLib::JubQuadTreePtr tree;
};
// The chart and its tile index; false after a message when it has none.
bool openChart(const char* path, Chart* chart);
bool layerOption(const char* text, int* layer);
// "X,Y,LEVEL" (a tile) or "LAT,LON" (a point); false for anything else.
bool tileOrPoint(const char* text, JubLib::JubTileId* tile, JubLib::JubTilePointF* point, bool* isTile);

int chartDumpFrames(int argc, char** argv);
int chartDumpNodes(int argc, char** argv);
int chartDumpRaster(int argc, char** argv);
