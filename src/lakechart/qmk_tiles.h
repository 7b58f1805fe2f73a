#pragma once
// Lake chart tile files: the per-level sub-file bounds ("%iX.bin"), the grid walk over the cells
// that meet the image, each cell's record found through the file's multi-level index, the
// two-stage decompression (LZO1X, then byte runs) into a decoded tile record, the small cache of
// tiles fetched by cell number, and the image tile buffer.
//
// Card files are trusted for nothing: a trailer out of range, a record or index location outside
// the file, an unsorted index block or a walk that would go backward ends the sub-file, and a
// decoded image that is not the 8-bit BMP of the trailer's size is a decompression error.

#include <stdio.h>

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"

constexpr int QMK_IMAGE_TILE_BYTES = 67756;  // one decoded 256 x 256 tile record
constexpr int QMK_BMP_PIXEL_OFFSET = 1078;   // 14 + 40 header bytes and 256 palette quads
constexpr int QMK_BMP_PALETTE_OFFSET = 54;
constexpr int QMK_MAX_TILE_SIZE = 1024;
constexpr int QMK_MAX_PER_INDEX_REC = 64;
constexpr int QMK_MAX_INDEX_LEVELS = 16;
constexpr int QMK_MAX_SUBFILES = 32;
constexpr int QMK_TILE_CACHE_SLOTS = 5;

// One decoded tile; the decoded BMP image follows the record in the same allocation.
struct QMKImageTile {
    int TileWidth;
    int TileHeight;
    int srcLeft, srcTop, srcWidth, srcHeight;  // tiles are square: width and height both TileHeight
    int dstX, dstY, dstWidth, dstHeight;       // in the work bitmap, y growing southward
    int cell;
    int level;
    char subFile;
    int lastUse;
    int xmn, ymn, xmx, ymx;          // cell bounds, UTM metres
    int xmn64, ymn64, xmx64, ymx64;  // the same in 1/64 metre
    CL_POINT walk;                   // grid walk position at which the tile was found
    int nConvert;                    // palette entries to convert
    int freeEntry[2];
    CL_RGBQUAD palette[256];
    U8* pixels;
};

// File records, little-endian on the card.
struct IDLength {
    int ID;
    int Length;
};
struct GRIDINDEXREC {
    int GridCellID;
    int loc;
};
struct GRIDFILEHEADER {
    int TileWidth;
    int TileHeight;
    int NumPerIndexRec;
    int NumIndexLevs;
    int FirstIndexLoc;
    int NumRecs;
};

// A trolling-motor selection drawn into tiles; opaque here.
struct TorvaneRequest;

// Walk state.
extern FILE* FidIndex;
extern GRIDFILEHEADER FileHeader;
extern GRIDINDEXREC IndexRecordBlock[QMK_MAX_PER_INDEX_REC + 1];
extern IDLength ID_Length;
extern CL_POINT TilePoint;
extern int LevUsed;
extern char currentSubFileID;

// The sub-file bounds of this level are loaded (-1: none).
extern int CurSubFileLev;
extern int nSubFiles;
extern MNMXCORL SubFileBounds[QMK_MAX_SUBFILES];

extern U8* ImageTileBuffer;
extern QMKImageTile* pQMKTileBuffer[QMK_TILE_CACHE_SLOTS];
extern int lastUse;
extern int HaveLZOInit;
extern int LZOerror;
extern long totdecomptime;

// A cell-indexed file (tile files, object and name files, contour-text files) as a lookup reads it.
struct QMKCellIndex {
    FILE* f;  // a db_fopen or db_fopen2 file
    long length;
    int numPerIndexRec;  // 1 to QMK_MAX_PER_INDEX_REC: a block holds one entry more
    int numIndexLevs;
    int firstIndexLoc;
    int minLength;  // the shortest record group the file may hold; shorter ones are damage
    int indexTag;   // read sites of the index blocks and of the group heads, for the statistics
    int headTag;
};
enum class QMKCellSearch { Found, Missing, Jump, End };
// Finds cell n through the index and its chain. Found: *recordAt is the group's payload and
// ID_Length its head. Jump: *jumpCell is the next cell with a group. Missing: the cell has none and
// the index names no later one. End: the file is damaged or cannot be read.
QMKCellSearch QMKFindCell(const QMKCellIndex& index, int n, long* recordAt, int* jumpCell);

// The walk over the cells of the grid in use that meet rect, row by row from the south-west.
CL_POINT QMKWalkStart(const MNMXCORL& rect);
// Advances to the next cell to look up; false when the walk is over.
bool QMKWalkNext(CL_POINT* walk, const MNMXCORL& rect, int* cell);
// Moves the walk so that its next step lands on the later cell jump (found from cell from);
// false for a jump that would not go forward.
bool QMKWalkJump(CL_POINT* walk, const MNMXCORL& rect, int from, int jump);

// The level a render at scale metres per pixel draws: 0 with fewer than two levels, else the first
// level from 1 on whose metres per pixel do not exceed scale, or the finest.
int QMKLevelForScale(double scale);

// Whether the sub-file letter of level meets ZvlImageBounds; a letter past the X file's records
// becomes MaxSubFileID (ending the caller's loop). Level -2: the chart-text files.
bool ImageBoundsInFileBounds(int level, char* letter);
// Prepares the walk of one level and sub-file; false when its tile file is missing or damaged.
// A negative level is the level for the scale.
bool GetQMKImageInit(int w, int h, int E, int N, double scale, int level, char letter, int rotation,
                     int depthColors, int contourLines, int highlightDepth, int highlightRange,
                     CL_POINT* walkPosition);
// The next tile of the sub-file meeting the image, to be freed with cl_free; NULL when the
// sub-file is finished or damaged, with *decompressError set when a record could not be decoded.
QMKImageTile* GetQMKImageTile(CL_POINT* walkPosition, int level, TorvaneRequest* request, int* decompressError);
void GetQMKImageTerminate(void);
// error: 0 found, 1 no sub-file holds the cell or its record could not be decoded, 2 no grid.
QMKImageTile* GetQMKImageTileFromScaleAndID(int level, int cell, TorvaneRequest* request, int* error,
                                            int useCache);

// LZO1X then byte runs into out; true when at least one byte came out.
bool DecompressTile(U8* out, int outMax, const U8* in, int inLength);
// Byte runs: the bytes written, 0 when they would exceed outMax or a run is cut short.
int DeCompressByteArray(const U8* in, int inLength, U8* out, int outMax);
// LZO1X alone: the decompressed length, or 0.
int DecompressBinaryRecord(const U8* in, int inLength, U8* out, int outMax);
bool InitLZO(void);

// Tiles fetched by cell number.
// While set, the tile in the first slot is never the one a new tile replaces.
extern int QMKKeepFirstTileSlot;
void AddTileToBuffer(QMKImageTile* tile);
QMKImageTile* GetTileFromBuffer(int level, int cell);
void ClearTorvaneTileBuffer(void);

// n entries of QMK_IMAGE_TILE_BYTES, zeroed; nothing when a buffer exists. MAXBUFFEREDIMAGETILES
// becomes n, or 0 when the heap cannot hold them.
void AllocateImageTileBuffer(int n);
// Marks every entry free.
void ClearImageTileBuffer(void);
// Gives the buffer back to the library heap.
void FreeImageTileBuffer(void);
// The buffer stores nothing: it only holds its memory.
void AddImageTileToBuffer(QMKImageTile* tile);
QMKImageTile* GetImageTileFromBuffer(int level, int cell);
void AddCTextTileToBuffer(QMKImageTile* tile);
QMKImageTile* GetCTextTileFromBuffer(int level, int cell);
