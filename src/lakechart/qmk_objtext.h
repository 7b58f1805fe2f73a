#pragma once
// Object texts and contour depth labels of the lake chart library: the long text of an object in
// the card's "text.bin" (a cell-indexed file keyed by object number instead of cell number), the
// in-memory object record, the crowding filter of the depth labels placed in one sub-file, the
// depth label itself (value in the user's unit, colour, upright angle) and the depth under a tile
// pixel.

#include "lakechart/qmk_objects.h"
#include "lakechart/qmk_tiles.h"

constexpr int QMK_MAX_TEXT_IN_IMAGE = 2048;

// An object record in memory.
struct QMKObjectRec {
    S32 objectNumber;
    S16 value;    // negated back for a shield
    S16 extFlag;  // a long text exists in "text.bin"; 1: a chart text
    S16 type;     // 3 symbol, 4 chart text, 13 shield
    S16 xOffset;
    S16 yOffset;
    char name[65];
};

// A depth label placed so far.
struct QMKTextInImage {
    int x, y, depth;
};

struct QMKPostRotationContext;

extern int WantExtendedText;
extern int DoFilter;
extern int FlipText;
extern QMKTextInImage* TextInImageBuffer;  // QMK_MAX_TEXT_IN_IMAGE entries while a sub-file is labelled
extern int nTextInImage;

// The object's text in a new library heap buffer that the caller frees with cl_free: its inline
// name, else its long text when extended texts are wanted. 0 and *text NULL when there is none.
// A null object closes "text.bin".
int GetObjectText(const QMKObjectRec* object, char** text);
void DecodePointRec(QMKObjectRec* to, const POINTREC* from);
void DecodeNameRec(NAMEREC* to, const NAMEREC* from);
void DecodeTextRec(IDLength* to, const IDLength* from);

// 1 when a label of depth at (x, y) crowds one placed before, 0 when accepted (and remembered).
int FilterNearbyText(int depth, int x, int y);
// Draws a contour depth label of length characters (the depth in the card's unit) at the UTM
// position; noFilter keeps it whatever it crowds.
void DisplayTextChar(QMKPostRotationContext* context, const char* text, int length, int x, int y, int angle,
                     int size, int noFilter);
// With FlipText set, a label angle (tenths of a degree) that would read upside down, turned half
// round.
int QMKUprightLabelAngle(int angle);
// The label text of depth d (card unit, offset applied) in the user's unit.
void FormatDepthLabel(int d, char* text, int size);

// The depth under tile pixel (tx, ty), row 0 the south row: 0 nothing, 1 an area (a range when its
// two depths differ), 2 a contour line. *colour receives the raw palette entry; text (at least
// 64 bytes) the depth text or "".
int GetTileElevAtPoint(int tx, int ty, const QMKImageTile* tile, CL_RGBQUAD* colour, char* text);
