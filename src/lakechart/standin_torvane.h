#pragma once
// Stand-in until the trolling-motor features are built: no request is ever made, a selection is
// never drawn into tiles and a pick finds nothing.

#include "lakechart/qmk_tiles.h"

// The request a render hands to the tile walk; none yet.
extern TorvaneRequest* TorvaneCreateSelectionImage;

void ProcessTorvaneCrossingPoints(TorvaneRequest* request, QMKImageTile* tile);
// One pass of a request at metresPerPixel: 1 when it did its work (the scale may have changed).
int ProcessTorvaneCommand(TorvaneRequest* request, double metresPerPixel);
// A pick at the UTM position: the request, or NULL when the pick fails.
TorvaneRequest* QMKTorvaneInit(double easting, double northing, double pickRadius, int maxTrackPoints, int unused,
                               double trackPointSpacing, char* text, int* depth, int azimuths[2],
                               int deeperSides[2], int userSides[2]);
