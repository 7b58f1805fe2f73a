#pragma once
// chart_dump's commands for vector tiles; each takes the words after its name and returns the
// exit status.

#include "chart_dump_tileindex.h"
#include "chartengine/tiles/jub_vector_tile.h"

// The vector tile at the tile's node of the layer, loaded for the render assets with render
// items; null after a message.
QSharedPointer<JubLib::JubVectorTile> loadVectorTile(const Chart& chart, const JubLib::JubTileId& tile,
                                                     int layer, const JubLib::JubRenderAssetsPtr& assets,
                                                     JubLib::JubBlockPtr* blockOut = nullptr);

int chartDumpTile(int argc, char** argv);
int chartDumpRender(int argc, char** argv);
int chartDumpSelect(int argc, char** argv);
int chartDumpGeometry(int argc, char** argv);
