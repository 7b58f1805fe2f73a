#pragma once
// Chart-info texts of the lake chart library: what lies around a position under the cursor. On
// the depth layers the first text is the nearest exact depth within the search radius (or the
// depth range at the position) and the following ones the texts of the navigation aids around
// it; zoomed out, the one text is the name of the largest lake in range.

#include "lakechart/qmk_objects.h"

struct QMKTextEnum {
    int firstCall;
    int x, y;  // UTM metres
    double radius;
    double scale;
    int pixelRadius;  // -1: no bound (the scale gives no pixel size)
    int level;
    int tileCell;
    int pixelColumn, pixelRow;
    int depthKind;  // 0 none, 1 an exact depth, 2 a depth range
    CL_RGBQUAD depthColour;
    QMKObjectEnum* objects;
    int namesOnly;  // objects enumerates lake names
};

// 1 with *handle set, 0 when the heap is exhausted.
int QMKBeginEnumObjectsText(int x, int y, double radius, double scale, QMKTextEnum** handle);
// Non-zero when a text of at most maxLen characters and a NUL was stored in buffer.
int QMKEnumNextObjectText(QMKTextEnum* handle, char* buffer, int maxLen);
void QMKEndEnumObjectsText(QMKTextEnum* handle);
// The name "objlst.txt" gives the symbol, into buffer (at least 1025 bytes): 1, or 0 when the
// file or the entry is missing.
int QMKGetObjectNameFromID(int symbol, char* buffer);
