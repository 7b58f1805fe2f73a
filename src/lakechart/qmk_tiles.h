#pragma once
// Decoded lake chart tiles and the image tile buffer. Only the tile record and the image tile
// buffer so far; the tile files, their index walk and decompression are not built yet.

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"

constexpr int QMK_IMAGE_TILE_BYTES = 67756;  // one decoded 256 x 256 tile record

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

// The sub-file bounds of this level are loaded (-1: none).
extern int CurSubFileLev;
extern U8* ImageTileBuffer;

// n entries of QMK_IMAGE_TILE_BYTES, zeroed; nothing when a buffer exists. MAXBUFFEREDIMAGETILES
// becomes n, or 0 when the heap cannot hold them.
void AllocateImageTileBuffer(int n);
// Marks every entry free.
void ClearImageTileBuffer(void);
// Gives the buffer back to the library heap.
void FreeImageTileBuffer(void);
