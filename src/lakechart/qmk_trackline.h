#pragma once
// Polyline operations of the trolling-motor tracks, on arrays of DPOINT in UTM metres taken from
// the library heap: the sideways offset of a contour, the removal of the loops ("knots") an offset
// forms at tight bends, three- and five-point smoothing and the resampling to evenly spaced
// points. An operation that builds a new array releases the one it was given and hands the new
// one back through the caller's pointer; when the heap cannot supply it, the input stays as it was.

#include "lakechart/cl_types.h"

struct TorvaneRequest;

// pOffsetPoints/nOffsetPoints from pPoints/nPoints, moved by dblOffset (positive to the right of
// travel), cleaned of knots and smoothed; returns nOffsetPoints. No point: nTrackPoints = 0.
int OffsetTrackPoints(TorvaneRequest* request);
int RemoveKnots(int count, DPOINT** points, double offset, int window);
int SmoothTrackLine(int count, DPOINT** points, int level);
// At most n points a chord spacing apart, first and last kept; 0 (input kept) for no point or n
// below 1 or an exhausted heap.
int ReSampleToOriginalSpacing(int count, DPOINT** points, int n);
// 1 with *x set when segment a1-a2 (azimuth azA) crosses segment b1-b2 (azimuth azB).
int IntersectLines(DPOINT a1, DPOINT a2, double azA, DPOINT b1, DPOINT b2, double azB, DPOINT* x);
// Appends (x, y) unless it lies within 0.2 m in both axes of the last point.
void AddNewTrackPoint(double x, double y, DPOINT* points, int* count);
