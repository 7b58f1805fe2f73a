#pragma once
// The render pipeline below ClRenderChart: the grid level for the scale, contour lines and texts
// switched by scale, and the walk over the sub-files and tiles that meet the image, each tile's
// palette recoloured by depth and stretched unrotated into the instance's square work bitmap.
// Coarser levels fill in what the chosen level leaves uncovered, from level 6 on only. The abort
// callback is asked after every tile.

#include "lakechart/chartlib.h"

extern int DisplayContourText;  // contour texts wanted for the last render
extern int PixelsPerScreen;
extern int currentCellID;
extern long NumRenderAborts;

// w x h: the work bitmap; (E, N): its centre in UTM metres; *scale: metres per pixel, replaced by
// the nearest level scale when snap is set. Non-NULL when done, NULL when aborted; *dbError is set
// when a tile record could not be decompressed (its sub-file ends there, the rest is drawn).
ClPaletteBitmap* TarnmarkToVlaneImage(ClChartInstance* instance, int w, int h, int E, int N, double* scale,
                                      int lakeLevelOffset, int highlightXQ, int seamless, int rotation,
                                      int depthColors, int contourLines, int highlightDepth, int highlightRange,
                                      int safety, int safetyDepth, int snap, ClAbortCallback abortCallback,
                                      void* cookie, int* dbError);
ClPaletteBitmap* TarnmarkToVlaneImage_internal(ClChartInstance* instance, int w, int h, int E, int N,
                                               double* scale, int lakeLevelOffset, int highlightXQ, int seamless,
                                               int rotation, int depthColors, int contourLines,
                                               int highlightDepth, int highlightRange, int safety,
                                               int safetyDepth, int snap, TorvaneRequest* request,
                                               ClAbortCallback abortCallback, void* cookie, int* dbError);
// One level; *covered grows by the work bitmap pixels its tiles cover. False when aborted.
bool TarnmarkToVlaneImage2(ClChartInstance* instance, int w, int h, int E, int N, double* scale, int level,
                           int rotation, int depthColors, int contourLines, int highlightDepth,
                           int highlightRange, long long* covered, TorvaneRequest* request,
                           ClAbortCallback abortCallback, void* cookie, int* dbError);
