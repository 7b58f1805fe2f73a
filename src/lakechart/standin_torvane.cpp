/*
 * Answers with null or 0 and draws nothing, so callers find no request and no work done.
 */
#include "lakechart/standin_torvane.h"

TorvaneRequest* TorvaneCreateSelectionImage = nullptr;

void ProcessTorvaneCrossingPoints(TorvaneRequest*, QMKImageTile*) {}

int ProcessTorvaneCommand(TorvaneRequest*, double) {
    return 0;
}

TorvaneRequest* QMKTorvaneInit(double, double, double, int, int, double, char*, int*, int*, int*, int*) {
    return nullptr;
}
