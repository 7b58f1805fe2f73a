#pragma once
// chart_dump's commands for views and tile coverage maps; each takes the words after its name and
// returns the exit status.

#include <QtCore/QSharedPointer>

#include "chartengine/tiles/jub_view.h"

int chartDumpView(int argc, char** argv);
// The view of the view options (--center LAT,LON --mpp M --size WxH [--rot DEG] [--min-tile N]);
// no view, after a message on a bad option, when they do not make one.
struct ViewArgs {
    QSharedPointer<JubLib::JubView> view;
    double lat = 0, lon = 0, rot = 0;
};
ViewArgs parseViewOptions(int argc, char** argv, const char* command);
int chartDumpTilemap(int argc, char** argv);
