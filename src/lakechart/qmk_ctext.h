#pragma once
// Contour depth labels of a lake card: "<prefix>ctext<letter>.bin", one cell-indexed file per
// sub-file, holds the characters of the labels already placed and angled along the contours. The
// reader yields the cells that meet ZvlImageBounds; the contour-label pass of the labelling joins
// each cell's character records into labels and draws them with DisplayTextChar.

#include "lakechart/chartlib.h"
#include "lakechart/qmk_objects.h"

constexpr int QMK_CTEXTREC_BYTES = 12;

// One character record, as stored.
struct CTEXTREC {
    S16 CharIndex;  // 0 starts a new label
    U8 Char;        // '!': the label is kept whatever it crowds
    U8 reserved;
    S16 XOffset;  // 1/10000 of the cell from its west edge
    S16 YOffset;  // 1/10000 of the cell from its north edge
    S16 Size;
    S16 Angle;  // tenths of a degree
};

// One cell as yielded, on the library heap: freed by the caller with cl_free.
struct QMKCTextTile {
    int cell;
    char subFile;
    int count;
    CL_POINT walk;
    int xmn, ymn, xmx, ymx;
    CTEXTREC records[1];
};

struct QMKPostRotationContext;

extern FILE* FidIndexCT;
extern OBJFILEHEADER CTextFileHeader;  // after set-up GridID holds the level's index

// Sets up the reader of one sub-file; afterwards nGridCol is 0 when the file cannot be used.
void GetQMKCTextInit(int imageWidth, int imageHeight, int centreX, int centreY, double metresPerPixel,
                     CL_POINT* walkPosition, char letter);
// The next cell meeting ZvlImageBounds, NULL at the end.
QMKCTextTile* GetQMKCTextTile(CL_POINT* walkPosition);
void GetQMKCTextTerminate(void);

// Joins a cell's records into labels and draws them, in file order.
void QMKDrawCTextTile(QMKPostRotationContext* context, const QMKCTextTile* tile);
// The contour-label pass over every sub-file meeting the image: 0 when the abort callback
// stopped it.
int QMKContourLabelPass(QMKPostRotationContext* context, int imageWidth, int imageHeight, int centreX, int centreY,
                        double metresPerPixel, ClAbortCallback abortCallback, void* callbackArg);
