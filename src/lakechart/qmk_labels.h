#pragma once
// Labelling after rotation: on the rotated chart picture the library draws, upright, the contour
// depth labels, navigation-aid symbols, chart texts, lake and city names and highway shields that
// lie around the centre, and in debug mode a statistics overlay. Texts and shields first compete
// for room in a names table and are drawn only when all have been offered, so that a more
// important name can take the place of one offered before it.

#include "lakechart/chartlib.h"

// What one labelling pass works on.
struct QMKPostRotationContext {
    ClChartInstance* instance;
    ClPaletteBitmap output;  // the caller's pixels with a copy of the work palette
    int centreEasting;
    int centreNorthing;
    int rotation;  // degrees
    char symbolPath[128];
    ClPaletteBitmap symbol;
    ClError textResult;
    ClError symbolResult;
};

// One entry of the names table.
struct QMKNameSlot {
    MNMXCORL box;  // UTM metres
    int priority;
    int size;
    int colour;  // 0x00BBGGRR
    int halo;    // 0: none
    int shield;  // style number; 0 for plain texts
    char text[68];
};

extern int MinDistBetweenShields;
extern QMKNameSlot* NamesOnScreenBuffer;
extern int MaxNamesOnScreen;
extern int nNamesOnScreen;
extern long TotPRTime;
extern long nPRTAborts;

// 1 when every pass ran, 0 when the abort callback stopped them. The render parameters between
// metresPerPixel and wantContourLines and after it are not used here.
int QMKPostRotationProcessing(QMKPostRotationContext* context, int imageWidth, int imageHeight, int centreX,
                              int centreY, double metresPerPixel, int lakeLevelOffset, int highlightXQ,
                              int depthColors, int wantContourLines, int highlightDepth, int highlightRange,
                              int safety, int safetyDepth, ClAbortCallback abortCallback, void* callbackArg);

// The output pixel (row 0 at the top) of a UTM position after the context's rotation; false when
// the instance's scale gives no pixel size.
bool QMKOutputPixel(const QMKPostRotationContext* context, int x, int y, long long* px, long long* py);
// Draws the 8-bit BMP file at percent % centred on the UTM position, white transparent.
void ZvlDisplayBitmap(QMKPostRotationContext* context, const char* path, int percent, int x, int y);
// Draws length characters centred on the UTM position; angle in tenths of a degree, 0 keeps the
// text level on the screen. 0, or the font failure (also stored in the context).
ClError ZvlDisplayTextChar(QMKPostRotationContext* context, const char* text, int length, int x, int y, int angle,
                           int size, int colour, int halo);
// The whole degrees TextRender turns a text of angle (tenths of a degree, 0: level on the
// screen) by on a chart turned by rotation degrees; never upside down.
int QMKScreenTextAngle(int angle, int rotation);
// Offers a text to the names table (see the rules in the source).
void RoomForNameOnScreen(const MNMXCORL& box, int priority, int size, int colour, int halo, int shield,
                         const char* text);
// The box a text of length characters at size takes around (x, y) at metresPerPixel.
MNMXCORL QMKNameBox(int x, int y, int length, int size, double metresPerPixel);
