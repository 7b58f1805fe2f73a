#pragma once
// The image toolkit's JPEG 2000 adapter: one decoder at a time, opened on a file or on the file
// read into the end of the load buffer, asked for the picture's information and for regions at a
// reduced resolution. All return 1 or 0 unless said. No locks: the toolkit's mutex 44.

#include <stdio.h>

#include "terrain/itl_image.h"
#include "terrain/jp2_kit.h"

struct LwImageInfo {
    S32 width;       // property 1
    S32 height;      // 2
    S32 components;  // 3
    S32 prop4;       // bits per sample
    S32 prop5;       // signed samples
    S32 prop20;      // colour space
    S32 tiled;       // 8; an untiled picture counts as one tile
    S32 tileWidth;   // 6
    S32 tileHeight;  // 7
};

struct LwMemInput {
    U32 size;
    const U8* start;
};

// Where the write callback puts samples: the destination image of a decode.
struct LwOutput {
    S32 width;
    S32 height;
    S32 depth;
    U8* pixels;
};

extern JP2_Decomp_Handle gLwHandle;
extern FILE* gDecompInput;
extern LwMemInput gDecompMemInput;

int LwFileOpen(const char* path);
// The file close result, 0 without a file; ends the decoder.
int LwFileClose(void);
// 0 also when the file is larger than the load buffer.
int LwMemOpen(const char* path);
void LwMemClose(void);
// A failed query ends the decoder.
int LwGetInfo(LwImageInfo* info);
// 8-bit unsigned grey or RGB samples.
int LwCompatible(const LwImageInfo* info);
// The region (pixels of the resolution reduced by factor) into the top-left of out; 1 with the
// decoder still open, 0 (decoder ended) on any failure, also for an image without its pixels.
int LwDecompress(ItlImage* out, const ItlRect* region, int factor);

void* Lw_Malloc(size_t size, void* param);
int Lw_Free(void* block, void* param);
// source: the FILE*.
unsigned long Lw_Decomp_Read(unsigned char* buffer, unsigned long offset, unsigned long length, void* source);
// source: an LwMemInput; a read across the end clears the whole buffer and copies what is left.
unsigned long Lw_Decomp_MemRead(unsigned char* buffer, unsigned long offset, unsigned long length, void* source);
// record: an LwOutput; samples outside it are dropped; -3 without a record.
long Lw_Decomp_Write(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                     unsigned long count, void* record);
