#pragma once
// Stand-in until the lake chart library's object texts are built: an enumeration never starts,
// so the chart object info window lists no lake-chart objects.

#include "lakechart/chartlib.h"

// Starts an enumeration of the object texts around a position; 1 on success (never here).
int ClBeginEnumObjectsText(ClInstanceHandle instance, int flags, double latitude, double longitude, double scale1,
                           double scale2, void** handleOut);
// The next object text into buffer (at most length characters); 1 while there is one.
int ClEnumNextObjectText(void* handle, char* buffer, int length);
void ClEndEnumObjectsText(void* handle);
