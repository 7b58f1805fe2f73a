#pragma once
// The tiled image format ("tpg"): a picture stored as a grid of square JPEG tiles that share one
// JPEG header, with a tile table for random access. One file is open at a time (gTpgDecomp); any
// rectangle decodes at 1, 1/2, 1/4 or 1/8 resolution through the JPEG library's own scaling.
// All numbers in the file are little-endian 32-bit; offsets are absolute.
//
// A file is refused at open (-9) unless its grid is consistent: tile size 1 or more, tile counts
// that cover the picture by the grid, every entry inside its cell, a built-in shared header of
// exactly 10 bytes, and tables and buffers within the pools' largest request.
// No locks: the image toolkit's mutex 44.

#include <stdio.h>

#include "terrain/itl_image.h"

constexpr U32 TPG_HEADER_SIZE = 52;
constexpr U32 TPG_ENTRY_SIZE = 24;
// Header fields, byte offsets.
enum {
    TPG_AT_TILE_SIZE = 8,
    TPG_AT_WIDTH = 20,
    TPG_AT_HEIGHT = 24,
    TPG_AT_ACROSS = 28,
    TPG_AT_DOWN = 32,
    TPG_AT_TABLE = 36,
    TPG_AT_SHARED_OFFSET = 40,
    TPG_AT_SHARED_SIZE = 44,
    TPG_AT_METADATA = 48
};
// The built-in shared header: start of image and the beginning of a JFIF segment.
extern const U8 gCommonHeader[10];

// Decoder codes.
enum {
    TPG_NO_MEMORY = -1,
    TPG_NO_FILE = -2,
    TPG_NOT_OPEN = -6,
    TPG_OUTSIDE = -8,
    TPG_BAD_FORMAT = -9,
    TPG_SHORT_FILE = -11,
    TPG_NO_KEY = -14,
    TPG_DECODE_FAILED = -20,
    TPG_READ_FAILED = -26
};

struct TpgTileEntry {
    U32 left, top, width, height, offset, size;
};

struct TpgDecoderState {
    FILE* file;
    S32 width, height;
    S32 tilesAcross, tilesDown;
    S32 tileSize;
    TpgTileEntry* tiles;  // tilesAcross x tilesDown, row by row
    U8* tileBuffer;       // tileSize^2 x 3: shared header and one tile's data
    U32 sharedSize;
    U8* shared;
    U32 base;  // added to every offset read from the file
};

struct TpgImageInfo {
    S32 width, height, depth, tileSize, tilesAcross, tilesDown;
};

extern TpgDecoderState gTpgDecomp;

int TpgOpen(const char* path);
int TpgClose(void);
int TpgGetInfo(TpgImageInfo* info);
// rect in full-resolution picture pixels; out receives 1/factor of it (out->width x factor must be
// rect->width, the same for the height). 1 when the region decoded.
int TpgDecompress(ItlImage* out, ItlRect* rect, int factor, int* hasData);

int Tpg_Decompress_Start(TpgDecoderState* state);
void Tpg_Decompress_End(TpgDecoderState* state);
// pixels hold pixelBytes; the tile at 1/factor (each side rounded up) goes to their start.
int Tpg_DecodeTile(TpgDecoderState* state, S32 column, S32 row, U8* pixels, U32 pixelBytes, int factor,
                   int* hasData);
int Tpg_GetTileRect(TpgDecoderState* state, S32 column, S32 row, ItlRect* rect);
int Tpg_DecodeRegion(TpgDecoderState* state, ItlRect* rect, ItlImage* out, int factor, int* hasData);
int Tpg_TileContainsData(TpgDecoderState* state, S32 column, S32 row);

U32 iitReadLong(const U8** cursor);
// The header only, whatever its tag: 0, -2 when the file cannot be opened, -26 when it is short.
int Tpg_GetImageInfo(const char* path, S32* width, S32* height, S32* tileSize);
int TpgMetadata_GetImageInfo(const char* path, S32* width, S32* height, S32* tileSize);
