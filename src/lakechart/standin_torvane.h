#pragma once
// Stand-in until the trolling-motor features are built: a selection is never drawn into tiles.

#include "lakechart/qmk_tiles.h"

void ProcessTorvaneCrossingPoints(TorvaneRequest* request, QMKImageTile* tile);
