// Out-codes of points and boxes against rectangles, which the layer and feature walks filter with
// (the feature searches build on them).
#include "vectorkit/gp2chart.h"

SINT ch2_CheckPointAgainstRect(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top) {
    SINT code = 0;
    if (y > top) code |= 1;
    if (y < bottom) code |= 2;
    if (x > right) code |= 4;
    if (x < left) code |= 8;
    return code;
}

SINT ch2_CheckPointAgainstRectInMeter(SLONG x, SLONG y, SLONG left, SLONG bottom, SLONG right, SLONG top) {
    if (right < left) {
        x = nv_AllAround(x);
        left = nv_AllAround(left);
        right = nv_AllAround(right);
    }
    return ch2_CheckPointAgainstRect(x, y, left, bottom, right, top);
}

SINT ch2_CheckBoundingBoxesInMeters(SLONG x1, SLONG y1, SLONG x2, SLONG y2, SLONG left, SLONG bottom,
                                    SLONG right, SLONG top) {
    const SINT a = ch2_CheckPointAgainstRectInMeter(x1, y1, left, bottom, right, top);
    const SINT b = ch2_CheckPointAgainstRectInMeter(x2, y2, left, bottom, right, top);
    if (a == 0 && b == 0) return 2;
    if ((a & b) != 0) return x2 < x1 ? 1 : 0;
    return 1;
}
