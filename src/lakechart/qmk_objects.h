#pragma once
// Point objects and names of a lake card: "pnts.bin" (navigation-aid symbols, chart texts and
// highway shields), "cities.bin", "lnames.bin" and the shield file of each grid level
// ("<prefix><grid id>S.bin"). Each is a cell-indexed file: record groups per grid cell found
// through the multi-level index at its end (see QMKFindCell), little-endian. An enumeration walks
// the cells that meet a square around a position and yields the items of one kind lying in it.
// Only one enumeration runs at a time: the grid globals belong to the last one begun.

#include <stdio.h>

#include "lakechart/cl_types.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/types.h"

// The last 20 bytes of a cell-indexed file.
struct OBJFILEHEADER {
    int GridID;  // the GRIDDEF level whose cells the file's numbers count
    int NumPerIndexRec;
    int NumIndexLevs;
    int FirstIndexLoc;
    int reserved;
};

constexpr int QMK_POINTREC_BYTES = 76;
constexpr int QMK_NAMEREC_BYTES = 84;
constexpr int QMK_NAME_TEXT = 68;  // a name's field: at most 67 characters and a NUL

// Item kinds.
constexpr int QMK_KIND_NAVAID = 3;
constexpr int QMK_KIND_CHARTTEXT = 4;
constexpr int QMK_KIND_CITY = 11;
constexpr int QMK_KIND_LAKE = 12;
constexpr int QMK_KIND_SHIELD = 13;

// "pnts.bin" and shield files, as stored.
struct POINTREC {
    S32 ObjectID;  // key of the long text in "text.bin"
    S16 Value;     // symbol number; negative: a shield of style -Value
    S16 TextFlag;  // non-zero: a long text exists; 1: a chart text
    S16 XOffset;   // 1/10000 of the cell from its west edge
    S16 YOffset;   // 1/10000 of the cell from its south edge
    char Text[64];
};

// "cities.bin" and "lnames.bin", as stored.
struct NAMEREC {
    S32 Population;  // descending within a group
    S16 NameType;    // 1 city, 2 lake
    S16 TextLen;
    S16 XOffset;
    S16 YOffset;
    char Code[2];
    char reserved[2];
    char Text[QMK_NAME_TEXT];
};

// One yielded item, on the library heap: freed by the caller with cl_free.
struct QMKObject {
    int kind;
    int value;     // symbol or shield style; NameType for names
    int priority;  // 16 for points, Population for names
    int code;      // 1; for lake names their two-digit code
    int x, y;      // UTM metres
    int textLen;
    char text[1];  // textLen characters and a NUL
};

// The cell of an enumeration in memory.
struct QMKCellBuffer {
    int cell;
    int count;
    int next;
    int namesYielded;
    MNMXCORL bounds;
    U8 records[1];  // count records as read
};

struct QMKObjectEnum {
    int x, y;
    FILE* file;
    long length;
    MNMXCORL rect;
    CL_POINT walk;
    int level;
    int cell;  // -1: none
    int kind;  // as requested, signed
    OBJFILEHEADER header;
    QMKCellBuffer* buffer;
    bool over;
};

extern int MinPopulation;
extern int MaxNamesPerTile;
extern MNMXCORL GridCellBounds;

// The trailer of an open cell-indexed file and the level its GridID names: false when the file is
// too short, its index does not fit the 65-entry scratch or no level has that id.
bool QMKReadObjHeader(FILE* file, long* length, OBJFILEHEADER* header, int* level, int tag);

// 1 with *handle set, else 0 and no handle. |kind| picks the file and the items; a negative kind
// fetches no texts. scale chooses the shield file's level.
int QMKBeginEnumObjects(int x, int y, double halfSize, double scale, int kind, QMKObjectEnum** handle);
// Non-zero when an item of the requested kind lying in the square was stored in *object.
int QMKEnumNextObject(QMKObjectEnum* handle, QMKObject** object);
int QMKEnumNextName(QMKObjectEnum* handle, QMKObject** object);
void QMKEndEnumObjects(QMKObjectEnum* handle);

int QMKGetNavaidData(const QMKObject* object, int* x, int* y, int* value);
int QMKGetChartText(const QMKObject* object, int kind, int* x, int* y, char* buffer, int maxLen);
int QMKGetHighwayShieldData(void);

// The walk of an open cell-indexed file over rect: the next group whose cell meets rect, loaded
// into a new cell buffer of records of recordBytes (NULL at the end of the walk or on a read or
// heap failure, with *over set). Used by the object, name and contour-text readers.
QMKCellBuffer* QMKNextCellGroup(FILE* file, long length, const OBJFILEHEADER& header, const MNMXCORL& rect,
                                CL_POINT* walk, int recordBytes, int tags[3], bool* over);

// A record's position: the cell's west and south edges plus its offsets in 1/10000 of the cell.
void QMKRecordPosition(const MNMXCORL& cell, int xOffset, int yOffset, int* x, int* y);
