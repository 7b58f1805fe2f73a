#include "lakechart/standin_torvane.h"

void ProcessTorvaneCrossingPoints(TorvaneRequest*, QMKImageTile*) {}
